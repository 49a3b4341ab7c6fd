#include "FileSizeLimit.h"
#include "settings/RegistryStore.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// Lets QTest carry both types through its data columns and QFETCH.
Q_DECLARE_METATYPE(RegistryErrorKind)
Q_DECLARE_METATYPE(std::optional<qint32>)

namespace {

// The outer backslashes are not part of the key: the store reports and writes the path without
// them.
const QString OptionsPath = QStringLiteral("\\Software\\Brekkan\\Kelmora\\Options\\");

// Opening for writing creates the file but not its folder, so tests that write the user's file by
// hand call mkpath first.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A missing file reads as empty, the same as an empty one; tests that care about the difference
// ask QFile::exists.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Creating a missing key writes the file at once, even before any value is set; openingMissingKeys
// relies on that.
RegistryKey openWritable(RegistryRoot root, const QString &path)
{
    return RegistryStore::openKey(root, path, RegistryAccess::ReadWrite, RegistryOpen::CreateIfMissing);
}

// Creates nothing: a missing key throws RegistryError with KeyNotFound.
RegistryKey openReadOnly(const QString &path)
{
    return RegistryStore::openKey(RegistryRoot::CurrentUser, path, RegistryAccess::ReadOnly);
}

} // namespace

class TestRegistryStore : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // Lies in a folder that init does not make, so the first write also checks that the store
    // creates it.
    QString m_userFile;

    // Runs fn and gives the kind of the RegistryError it throws.
    template<typename Fn>
    static std::optional<RegistryErrorKind> errorOf(Fn fn)
    {
        try {
            fn();
        } catch (const RegistryError &error) {
            return error.kind();
        }
        return std::nullopt;
    }

private slots:
    void init()
    {
        // Takes away a notice left by an earlier test, which would otherwise be counted in this
        // one.
        RegistryStore::takeDamagedFileNotice();
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_userFile = m_dir->filePath(QStringLiteral("config/HKEY_CURRENT_USER.reg"));
        RegistryStore::setFilePath(RegistryRoot::CurrentUser, m_userFile);
        RegistryStore::setFilePath(RegistryRoot::LocalMachine, m_dir->filePath(QStringLiteral("etc/HKLM.reg")));
    }

    void cleanup()
    {
        // An empty path brings back the default place. This comes before the folder is removed, so
        // the store does not keep paths into a deleted folder.
        RegistryStore::setFilePath(RegistryRoot::CurrentUser, {});
        RegistryStore::setFilePath(RegistryRoot::LocalMachine, {});
        RegistryStore::setMachineFallbackPath({});
        m_dir.reset();
    }

    void defaultFilesLieInTheConfigurationPlaces()
    {
        // Undoes what init has set. The test only asks for the paths and opens no key, so the real
        // files of whoever runs it stay untouched.
        RegistryStore::setFilePath(RegistryRoot::CurrentUser, {});
        RegistryStore::setFilePath(RegistryRoot::LocalMachine, {});
        // Only the end is compared, because the folder in front depends on the user and the
        // system.
        QVERIFY(RegistryStore::filePath(RegistryRoot::CurrentUser).endsWith("/Brekkan/Kelmora/HKEY_CURRENT_USER.reg"));
        QVERIFY(RegistryStore::filePath(RegistryRoot::LocalMachine).endsWith("/Brekkan/Kelmora/HKEY_LOCAL_MACHINE.reg"));
        QVERIFY(RegistryStore::filePath(RegistryRoot::CurrentUser) != RegistryStore::filePath(RegistryRoot::LocalMachine));
    }

    void valuesKeepTheirTypes()
    {
        RegistryKey key = openWritable(RegistryRoot::CurrentUser, OptionsPath);
        key.writeString("Text", "Segoe UI");
        key.writeExpandString("Path", "%HOME%\\bin");
        // As unsigned this is 4278190085, beyond qint32; less 4294967296 it is -16777211, the
        // number read back below and found in the file.
        key.writeInteger("Colour", qint32(0xFF000005));
        key.writeFlag("Flag", true);

        const RegistryKey reopened = openReadOnly(OptionsPath);
        QCOMPARE(reopened.value("Text"), RegistryValue::fromString("Segoe UI"));
        QCOMPARE(reopened.value("Path"), RegistryValue::fromExpandString("%HOME%\\bin"));
        QCOMPARE(reopened.readInteger("Colour"), -16777211);
        QVERIFY(reopened.readFlag("Flag"));
        // The text comes back as written: reading does not replace %HOME%.
        QCOMPARE(reopened.readString("Path"), QString("%HOME%\\bin"));
        // Asking for the type of a missing value gives None and does not throw.
        QCOMPARE(reopened.valueType("Nothing"), RegistryValueType::None);
        QVERIFY(readFile(m_userFile).contains("\"Colour\"=int:-16777211"));
    }

    void readFailures_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("asInteger");
        QTest::addColumn<RegistryErrorKind>("kind");
        QTest::newRow("missing integer") << "Missing" << true << RegistryErrorKind::ValueNotFound;
        // The text is "1", so the type decides and not whether the content would pass for a
        // number.
        QTest::newRow("text read as integer") << "Text" << true << RegistryErrorKind::WrongType;
        QTest::newRow("expandable read as integer") << "Path" << true << RegistryErrorKind::WrongType;
        QTest::newRow("integer read as text") << "Number" << false << RegistryErrorKind::WrongType;
    }

    void readFailures()
    {
        QFETCH(QString, name);
        QFETCH(bool, asInteger);
        QFETCH(RegistryErrorKind, kind);
        RegistryKey key = openWritable(RegistryRoot::CurrentUser, OptionsPath);
        key.writeString("Text", "1");
        key.writeExpandString("Path", "1");
        key.writeInteger("Number", 1);
        const RegistryKey reopened = openReadOnly(OptionsPath);
        // Both branches give a qint32 so that one expression covers both readers; the number
        // itself is dropped, as only the exception counts.
        QCOMPARE(errorOf([&] { asInteger ? reopened.readInteger(name) : qint32(reopened.readString(name).size()); }),
                 kind);
    }

    void missingTextReadsEmpty()
    {
        openWritable(RegistryRoot::CurrentUser, OptionsPath);
        // Text and integers differ here: a missing text is empty, while a missing integer throws
        // ValueNotFound.
        QCOMPARE(openReadOnly(OptionsPath).readString("FontName"), QString());
    }

    void keysAndNamesIgnoreLetterCase()
    {
        RegistryKey key = openWritable(RegistryRoot::CurrentUser, OptionsPath);
        key.writeInteger("FontSize", 1);
        // Finds the key made above despite the other case and the missing outer backslashes, so no
        // second key arises.
        RegistryKey other = openWritable(RegistryRoot::CurrentUser, "software\\BREKKAN\\kelmora\\options");
        other.writeInteger("FONTSIZE", 2);
        const RegistryKey reopened = openReadOnly("\\SOFTWARE\\Brekkan\\Kelmora\\Options");
        QCOMPARE(reopened.readInteger("fontsize"), 2);
        QCOMPARE(reopened.path(), QString("Software\\Brekkan\\Kelmora\\Options"));
        // The second write changes the value but keeps the name as first written. Neither a second
        // line nor the spelling FONTSIZE may appear.
        QCOMPARE(readFile(m_userFile).count("\"FontSize\"=int:2"), 1);
        QCOMPARE(readFile(m_userFile).count("FONTSIZE"), 0);
    }

    void openingMissingKeys()
    {
        QCOMPARE(errorOf([] { openReadOnly(OptionsPath); }), RegistryErrorKind::KeyNotFound);
        // A failed open for reading must not leave a file behind.
        QVERIFY(!QFile::exists(m_userFile));

        openWritable(RegistryRoot::CurrentUser, OptionsPath);
        QVERIFY(QFile::exists(m_userFile));
        QCOMPARE(errorOf([] { openReadOnly(OptionsPath); }), std::nullopt);
        QCOMPARE(errorOf([] { openReadOnly("\\Software\\Brekkan"); }), std::nullopt);  // parent of a key
        // Paths are compared by whole parts, so the beginning of a part's name is not its parent.
        QCOMPARE(errorOf([] { openReadOnly("\\Software\\Brek"); }), RegistryErrorKind::KeyNotFound);
        QCOMPARE(errorOf([] { openReadOnly("\\Software\\Brekkan\\Kelmora\\Options\\Deeper"); }),
                 RegistryErrorKind::KeyNotFound);
        // A line break would split the key's line in the file, so such a name is refused.
        QCOMPARE(errorOf([] { openWritable(RegistryRoot::CurrentUser, "Bad\nName"); }),
                 RegistryErrorKind::InvalidKeyName);
    }

    void noAccess()
    {
        // A plain file where the folder should be: nobody, not even root, can make it.
        writeFile(m_dir->filePath("blocked"), "x");
        RegistryStore::setFilePath(RegistryRoot::LocalMachine, m_dir->filePath("blocked/HKLM.reg"));
        QCOMPARE(errorOf([] { openWritable(RegistryRoot::LocalMachine, "\\SOFTWARE\\Run"); }),
                 RegistryErrorKind::AccessDenied);
        // Without CreateIfMissing the answer is still AccessDenied: write access is judged before
        // the lack of the key.
        QCOMPARE(errorOf([] {
                     RegistryStore::openKey(RegistryRoot::LocalMachine, "\\SOFTWARE", RegistryAccess::ReadWrite);
                 }),
                 RegistryErrorKind::AccessDenied);
        // For reading, a file that cannot exist is the same as one not there, so only the key is
        // missing.
        QCOMPARE(errorOf([] {
                     RegistryStore::openKey(RegistryRoot::LocalMachine, "\\SOFTWARE", RegistryAccess::ReadOnly);
                 }),
                 RegistryErrorKind::KeyNotFound);

        // A folder where the file should be cannot be read.
        QVERIFY(QDir().mkpath(m_dir->filePath("folder.reg")));
        // Here something does exist at the path but cannot be read, and the error must say so
        // instead of reporting a missing key.
        RegistryStore::setFilePath(RegistryRoot::LocalMachine, m_dir->filePath("folder.reg"));
        QCOMPARE(errorOf([] {
                     RegistryStore::openKey(RegistryRoot::LocalMachine, "\\SOFTWARE", RegistryAccess::ReadOnly);
                 }),
                 RegistryErrorKind::AccessDenied);

        openWritable(RegistryRoot::CurrentUser, OptionsPath);
        RegistryKey readOnly = openReadOnly(OptionsPath);
        // The file itself can be written; the key refuses because it was opened for reading.
        QCOMPARE(errorOf([&] { readOnly.writeInteger("A", 1); }), RegistryErrorKind::AccessDenied);
    }

    void errorsCarryTheirText()
    {
        try {
            openReadOnly(OptionsPath);
            QFAIL("no error");
        } catch (const RegistryError &error) {
            // Only the start is compared, so the text may go on with details after the message for
            // the kind.
            QVERIFY(error.text().startsWith(RegistryErrorText(RegistryErrorKind::KeyNotFound)));
            QCOMPARE(QString::fromStdString(error.what()), error.text());
        }
    }

    void oddTextsRoundTrip_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::newRow("quotes and backslashes") << "a \"quoted\" \\name\\" << "C:\\Program Files\\\"x\"\\";
        QTest::newRow("line breaks and tabs") << "line\nbreak" << "one\r\ntwo\tthree\n";
        QTest::newRow("control characters") << QString(QChar(1)) + "\x7f" << QString(QChar(0)) + "\x1b[0m";
        // Written raw, this name would read as a key line, and the text would add a value, a key
        // and a comment.
        QTest::newRow("layout characters") << "[Options]" << "\"x\"=int:5\n[Other]\n; not a comment";
        // The backslash itself has to be escaped, or the name would come back as the letter A.
        QTest::newRow("escape lookalikes") << "\\u0041" << "\\n is not a line break";
        QTest::newRow("Vietnamese") << "Phông chữ" << "Bài kinh sau cùng";
        QTest::newRow("outside the basic plane") << "𝔸" << "🙏 ☸";
        // Half a surrogate pair has no UTF-8 form, so it survives only as an escape.
        QTest::newRow("broken surrogates") << QString(QChar(0xD800)) << QString(QChar(0xDC00)) + "x";
        QTest::newRow("blanks and empty") << "  " << "";
        QTest::newRow("empty name") << "" << "  padded  ";
    }

    void oddTextsRoundTrip()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        openWritable(RegistryRoot::CurrentUser, OptionsPath).writeString(name, text);
        // The appended x keeps the two names apart, and with the empty name it gives a plain "x".
        openWritable(RegistryRoot::CurrentUser, OptionsPath).writeExpandString(name + "x", text);
        const RegistryKey reopened = openReadOnly(OptionsPath);
        QCOMPARE(reopened.value(name), RegistryValue::fromString(text));
        QCOMPARE(reopened.value(name + "x"), RegistryValue::fromExpandString(text));
        // Seven line ends for any row prove that line breaks within names and texts were escaped,
        // as a raw one would raise the count.
        QCOMPARE(readFile(m_userFile).count('\n'), 7);  // three legend lines, a blank, the key, two values
    }

    void fileIsReadableText()
    {
        openWritable(RegistryRoot::CurrentUser, OptionsPath).writeString("FontName", "Phông chữ");
        const QString text = QString::fromUtf8(readFile(m_userFile));
        // Letters outside ASCII stand in the file as themselves, not as escapes.
        QVERIFY(text.contains("[Software\\Brekkan\\Kelmora\\Options]\n\"FontName\"=\"Phông chữ\"\n"));
        QVERIFY(text.startsWith("; Kelmora registry, HKEY_CURRENT_USER."));
    }

    void handWrittenFileIsRead()
    {
        QVERIFY(QDir().mkpath(QFileInfo(m_userFile).absolutePath()));
        // Gathers what an editor may leave: a byte order mark, CRLF beside LF, blanks around lines
        // and signs, and the same key twice in different case. The values below both key lines
        // must end up in one key.
        writeFile(m_userFile, "\xEF\xBB\xBF; written by hand\r\n"
                              "  [Software\\Brekkan\\Kelmora\\Options]  \r\n"
                              "\r\n"
                              "  \"A\" = int: -5 \r\n"
                              "\"B\"=expand:\"%x%\"\r\n"
                              "[software\\brekkan\\kelmora\\options]\n"
                              "\"C\"=\"\\u00e9\"\n");
        const RegistryKey key = openReadOnly(OptionsPath);
        QCOMPARE(key.readInteger("A"), -5);
        QCOMPARE(key.value("B"), RegistryValue::fromExpandString("%x%"));
        QCOMPARE(key.readString("C"), QString("é"));
    }

    void writesThroughSeveralKeysAreAllKept()
    {
        RegistryKey first = openWritable(RegistryRoot::CurrentUser, OptionsPath);
        RegistryKey second = openWritable(RegistryRoot::CurrentUser, OptionsPath);
        first.writeInteger("A", 1);
        // The second key was opened before A was written. Its write must keep A, so it cannot put
        // back the state it saw when opened.
        second.writeInteger("B", 2);
        RegistryKey machine = openWritable(RegistryRoot::LocalMachine, OptionsPath);
        machine.writeInteger("C", 3);
        const RegistryKey reopened = openReadOnly(OptionsPath);
        QCOMPARE(reopened.readInteger("A"), 1);
        QCOMPARE(reopened.readInteger("B"), 2);
        // The same path under the other root is a separate key, so C does not show here.
        QCOMPARE(reopened.valueType("C"), RegistryValueType::None);
    }

    void integersBeyond32BitsAreClamped_data()
    {
        // Cells must have exactly the type of their column, hence the QByteArray and optional
        // written out in every row. An empty optional means that the line gives no integer.
        QTest::addColumn<QByteArray>("written");
        QTest::addColumn<std::optional<qint32>>("read");
        QTest::newRow("signed") << QByteArray("-5") << std::optional<qint32>(-5);
        QTest::newRow("plus sign") << QByteArray("+7") << std::optional<qint32>(7);
        QTest::newRow("largest") << QByteArray("2147483647") << std::optional<qint32>(2147483647);
        // This is 2 to the power of 33, less 1. Keeping only the low 32 bits would give -1;
        // clamping gives the largest qint32.
        QTest::newRow("33 bits") << QByteArray("8589934591") << std::optional<qint32>(2147483647);
        // The same colour as in valuesKeepTheirTypes, but written unsigned: it is clamped, not
        // wrapped to -16777211.
        QTest::newRow("unsigned colour") << QByteArray("4278190085") << std::optional<qint32>(2147483647);
        QTest::newRow("below the smallest") << QByteArray("-2147483649") << std::optional(qint32(-2147483648LL));
        // Even a number too long for 64 bits is clamped on the side of its sign.
        QTest::newRow("beyond 64 bits") << QByteArray("-99999999999999999999999") << std::optional(qint32(-2147483648LL));
        QTest::newRow("fraction") << QByteArray("1.5") << std::optional<qint32>();
        QTest::newRow("hexadecimal") << QByteArray("0x10") << std::optional<qint32>();
        QTest::newRow("sign only") << QByteArray("-") << std::optional<qint32>();
        QTest::newRow("nothing") << QByteArray("") << std::optional<qint32>();
    }

    void integersBeyond32BitsAreClamped()
    {
        QFETCH(QByteArray, written);
        QFETCH(std::optional<qint32>, read);
        QVERIFY(QDir().mkpath(QFileInfo(m_userFile).absolutePath()));
        writeFile(m_userFile, "[K]\n\"A\"=int:" + written + "\n");
        const RegistryKey key = openReadOnly("K");
        // An unreadable number leaves no integer value behind, so the type alone tells the two
        // groups of rows apart.
        QCOMPARE(key.valueType("A") == RegistryValueType::Integer, bool(read));
        if (read)
            QCOMPARE(key.readInteger("A"), *read);
    }

    // Every damaged row holds "A"=int:1 and "B"="b" on lines that can be read.
    void unreadableLinesCostOnlyThemselves_data()
    {
        QTest::addColumn<QByteArray>("content");
        // Line numbers start at 1.
        QTest::addColumn<QList<int>>("lines");
        const QByteArray a = "\"A\"=int:1\n";
        const QByteArray b = "\"B\"=\"b\"\n";
        QTest::newRow("value before any key") << "\"X\"=int:9\n[K]\n" + a + b << QList<int>{1};
        QTest::newRow("unclosed quote") << "[K]\n" + a + "\"X\"=\"text\n" + b << QList<int>{3};
        // The blank line is no damage but still counts, which puts the bad line at 4 instead of 3.
        QTest::newRow("unknown type") << "[K]\n" + a + "\n\"X\"=hex:01\n" + b << QList<int>{4};
        QTest::newRow("bad escape") << "[K]\n" + a + "\"X\"=\"\\q\"\n" + b << QList<int>{3};
        QTest::newRow("short escape") << "[K]\n" + a + "\"X\"=\"\\u12\"\n" + b << QList<int>{3};
        QTest::newRow("not UTF-8") << "[K]\n" + a + "\"X\"=\"\xff\xfe\"\n" + b << QList<int>{3};
        // The length is given because a literal would otherwise end at its first NUL.
        QTest::newRow("NUL bytes") << "[K]\n" + a + QByteArray("\0\0\0\n", 4) + b << QList<int>{3};
        QTest::newRow("garbage key line and its values")
            << "[K]\n" + a + "[K\x01]\n\"X\"=int:2\n[K]\n" + b << QList<int>{3, 4};
        QTest::newRow("unclosed key line") << "[K]\n" + a + "[K\n\"X\"=int:2\n[K]\n" + b << QList<int>{3, 4};
        // The last line has no line end, as in a file that was cut off.
        QTest::newRow("cut in the last line") << "[K]\n" + a + b + "\"X\"=\"cu" << QList<int>{4};
    }

    void unreadableLinesCostOnlyThemselves()
    {
        QFETCH(QByteArray, content);
        QFETCH(QList<int>, lines);
        QCOMPARE(RegistryStore::unreadableLines(content), lines);
        QVERIFY(QDir().mkpath(QFileInfo(m_userFile).absolutePath()));
        writeFile(m_userFile, content);

        // The damaged file is opened three times here, yet below there is one copy and one notice.
        QCOMPARE(openReadOnly("K").readInteger("A"), 1);
        QCOMPARE(openReadOnly("K").readString("B"), QString("b"));
        QCOMPARE(openReadOnly("K").valueType("X"), RegistryValueType::None);
        // The file as found is kept, and the reader is told once.
        QCOMPARE(readFile(m_userFile + ".damaged"), content);
        const std::optional<DamagedFileNotice> notice = RegistryStore::takeDamagedFileNotice();
        QVERIFY(notice);
        QCOMPARE(notice->filePath, m_userFile);
        QCOMPARE(notice->copyPath, m_userFile + ".damaged");
        // Taking the notice clears it, so a second call has nothing to give.
        QVERIFY(!RegistryStore::takeDamagedFileNotice());

        // A write keeps every readable value and drops only the unreadable lines.
        openWritable(RegistryRoot::CurrentUser, "K").writeInteger("C", 3);
        QCOMPARE(RegistryStore::unreadableLines(readFile(m_userFile)), QList<int>());
        const RegistryKey key = openReadOnly("K");
        QCOMPARE(key.readInteger("A"), 1);
        QCOMPARE(key.readString("B"), QString("b"));
        QCOMPARE(key.readInteger("C"), 3);
        QCOMPARE(readFile(m_userFile + ".damaged"), content);
        // The copy from the first reading already holds these bytes, so the write makes no second
        // one.
        QVERIFY(!QFile::exists(m_userFile + ".damaged.2"));
        QVERIFY(!RegistryStore::takeDamagedFileNotice());
    }

    void machineFileIsReadSilently()
    {
        const QString machineFile = m_dir->filePath("etc/HKLM.reg");
        QVERIFY(QDir().mkpath(QFileInfo(machineFile).absolutePath()));
        writeFile(machineFile, "[Run]\ngarbage\n\"Kelmora\"=\"x\"\n");
        // The second line is garbage. It is skipped as in the user's file, but for the machine
        // file no notice is left.
        const RegistryKey key = RegistryStore::openKey(RegistryRoot::LocalMachine, "Run", RegistryAccess::ReadOnly);
        QCOMPARE(key.readString("Kelmora"), QString("x"));
        QVERIFY(!RegistryStore::takeDamagedFileNotice());
    }

    void machineValuesGoToTheUsersCopyWhenTheSystemFileIsClosed()
    {
        // A plain file where the system folder should be: the system file cannot be written.
        writeFile(m_dir->filePath("blocked"), "x");
        RegistryStore::setFilePath(RegistryRoot::LocalMachine, m_dir->filePath("blocked/HKLM.reg"));
        const QString own = m_dir->filePath("config/HKEY_LOCAL_MACHINE.reg");
        RegistryStore::setMachineFallbackPath(own);

        // Neither the system file nor the user's copy exists yet, so the key is missing in both.
        QCOMPARE(errorOf([] { RegistryStore::openKey(RegistryRoot::LocalMachine, "\\SOFTWARE\\Run", RegistryAccess::ReadOnly); }),
                 RegistryErrorKind::KeyNotFound);
        // Without a fallback path the same call throws AccessDenied, as in noAccess. With one, the
        // value goes into the user's copy, and the next read finds it there.
        openWritable(RegistryRoot::LocalMachine, "\\SOFTWARE\\Run").writeString("Kelmora", "\"/usr/bin/kelmora\"");
        QCOMPARE(RegistryStore::openKey(RegistryRoot::LocalMachine, "\\SOFTWARE\\Run", RegistryAccess::ReadOnly).readString("Kelmora"),
                 QString("\"/usr/bin/kelmora\""));
        // Looks for the bare path, because the quotes around it are escaped in the file.
        QVERIFY(readFile(own).contains("/usr/bin/kelmora"));
    }

    void usersMachineCopyComesBeforeTheSystemFile()
    {
        const QString system = m_dir->filePath("etc/HKLM.reg");
        const QString own = m_dir->filePath("config/HKEY_LOCAL_MACHINE.reg");
        QVERIFY(QDir().mkpath(m_dir->filePath("etc")) && QDir().mkpath(m_dir->filePath("config")));
        writeFile(system, "[Run]\n\"Kelmora\"=\"system\"\n");
        RegistryStore::setMachineFallbackPath(own);
        // The fallback path is set but has no file yet, so the system file answers.
        QCOMPARE(RegistryStore::openKey(RegistryRoot::LocalMachine, "Run", RegistryAccess::ReadOnly).readString("Kelmora"), QString("system"));
        writeFile(own, "[Run]\n\"Kelmora\"=\"own\"\n");
        // The copy appeared after the first read and counts at once, so opening a key looks at the
        // files again.
        QCOMPARE(RegistryStore::openKey(RegistryRoot::LocalMachine, "Run", RegistryAccess::ReadOnly).readString("Kelmora"), QString("own"));
        QCOMPARE(readFile(system), QByteArray("[Run]\n\"Kelmora\"=\"system\"\n"));
    }

    void damagedFileIsNotWrittenOverWithoutItsCopy()
    {
        QVERIFY(QDir().mkpath(QFileInfo(m_userFile).absolutePath()));
        // The long line is no comment, key or value, so the file counts as damaged. In all it has
        // 4 + 10 + 8193 = 8207 bytes.
        const QByteArray content = "[K]\n\"A\"=int:1\n" + QByteArray(8192, '#') + "\n";
        writeFile(m_userFile, content);
        RegistryKey key = openWritable(RegistryRoot::CurrentUser, "K");
        // Opening the key has already made the copy. With it gone, the next write has to make it
        // again before it may replace the file.
        QVERIFY(QFile::remove(m_userFile + ".damaged"));
        {
            // Room for the new file, none for the copy of the damaged one.
            const FileSizeLimit full(4096);
            // The new file with A and B fits into 4096 bytes, the copy of 8207 does not. The write
            // must fail here, or the damaged original would be lost.
            QCOMPARE(errorOf([&] { key.writeInteger("B", 2); }), RegistryErrorKind::CannotWrite);
        }
        QCOMPARE(readFile(m_userFile), content);
        // The same key works again once the limit is gone; the failed write has not spoiled it.
        key.writeInteger("B", 2);
        QCOMPARE(readFile(m_userFile + ".damaged"), content);
    }

    void damagedCopiesAreNeverOverwritten()
    {
        QVERIFY(QDir().mkpath(QFileInfo(m_userFile).absolutePath()));
        writeFile(m_userFile + ".damaged", "older copy");
        writeFile(m_userFile, "garbage");
        // The key is missing, so opening it writes the file, and the garbage has to be saved
        // before that.
        openWritable(RegistryRoot::CurrentUser, OptionsPath);
        QCOMPARE(readFile(m_userFile + ".damaged"), QByteArray("older copy"));
        // The name without a number is taken by a different content, so the copy gets the next one
        // and the notice names that.
        QCOMPARE(readFile(m_userFile + ".damaged.2"), QByteArray("garbage"));
        QCOMPARE(RegistryStore::takeDamagedFileNotice()->copyPath, m_userFile + ".damaged.2");
    }

    // A crash between the new file and its rename: the old file is still whole.
    void interruptedWriteLeavesTheOldFile()
    {
        openWritable(RegistryRoot::CurrentUser, OptionsPath).writeString("A", "old");
        const QByteArray before = readFile(m_userFile);
        // The write has to die in a process of its own, as the signal would end the test program
        // too.
        const pid_t writer = fork();
        if (writer == 0) {
            // The kernel ends the writer once its new file passes 64 KiB.
            const rlimit noCore{0, 0};
            // 64 << 10 is 65536 bytes. The text below has 1 << 20 = 1048576 characters, so the
            // file cannot be finished.
            const rlimit limit{64 << 10, 64 << 10};
            // Being killed by this signal would normally dump core; a limit of zero prevents the
            // file.
            setrlimit(RLIMIT_CORE, &noCore);
            setrlimit(RLIMIT_FSIZE, &limit);
            // The signal must have its default effect. Were it ignored, the write would only
            // return an error, and the store could tidy up as after any failed write.
            std::signal(SIGXFSZ, SIG_DFL);
            try {
                openWritable(RegistryRoot::CurrentUser, OptionsPath).writeString("A", QString(1 << 20, 'x'));
            } catch (const RegistryError &) {
            }
            // Reached only when the signal did not come; the parent then sees a normal exit and
            // fails. _exit skips destructors and exit handlers, so the child neither removes the
            // folder it shares with the parent nor goes on with further tests.
            _exit(0);
        }
        QVERIFY(writer > 0);
        int status = 0;
        QCOMPARE(waitpid(writer, &status, 0), writer);
        // Makes sure the writer was killed by the size limit and did not end in some other way, or
        // the checks below would prove nothing.
        QVERIFY(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ);

        QCOMPARE(readFile(m_userFile), before);
        QCOMPARE(openReadOnly(OptionsPath).readString("A"), QString("old"));
        // Whatever the killed writer left behind must not get in the way of the next write.
        openWritable(RegistryRoot::CurrentUser, OptionsPath).writeString("B", "new");
        QCOMPARE(openReadOnly(OptionsPath).readString("A"), QString("old"));
        QVERIFY(!RegistryStore::takeDamagedFileNotice());
    }
};

// As the class is defined in this source file, its moc output is included below it; the tests need
// no GUI application.
QTEST_GUILESS_MAIN(TestRegistryStore)
#include "tst_registrystore.moc"
