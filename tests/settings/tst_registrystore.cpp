#include "settings/RegistryStore.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

Q_DECLARE_METATYPE(RegistryErrorKind)

namespace {

const QString OptionsPath = QStringLiteral("\\Software\\Brekkan\\Kelmora\\Options\\");

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

RegistryKey openWritable(RegistryRoot root, const QString &path)
{
    return RegistryStore::openKey(root, path, RegistryAccess::ReadWrite, RegistryOpen::CreateIfMissing);
}

RegistryKey openReadOnly(const QString &path)
{
    return RegistryStore::openKey(RegistryRoot::CurrentUser, path, RegistryAccess::ReadOnly);
}

} // namespace

class TestRegistryStore : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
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
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_userFile = m_dir->filePath(QStringLiteral("config/HKEY_CURRENT_USER.reg"));
        RegistryStore::setFilePath(RegistryRoot::CurrentUser, m_userFile);
        RegistryStore::setFilePath(RegistryRoot::LocalMachine, m_dir->filePath(QStringLiteral("etc/HKLM.reg")));
    }

    void cleanup()
    {
        RegistryStore::setFilePath(RegistryRoot::CurrentUser, {});
        RegistryStore::setFilePath(RegistryRoot::LocalMachine, {});
        m_dir.reset();
    }

    void defaultFilesLieInTheConfigurationPlaces()
    {
        RegistryStore::setFilePath(RegistryRoot::CurrentUser, {});
        RegistryStore::setFilePath(RegistryRoot::LocalMachine, {});
        QVERIFY(RegistryStore::filePath(RegistryRoot::CurrentUser).endsWith("/Brekkan/Kelmora/HKEY_CURRENT_USER.reg"));
        QVERIFY(RegistryStore::filePath(RegistryRoot::LocalMachine).endsWith("/Brekkan/Kelmora/HKEY_LOCAL_MACHINE.reg"));
        QVERIFY(RegistryStore::filePath(RegistryRoot::CurrentUser) != RegistryStore::filePath(RegistryRoot::LocalMachine));
    }

    void valuesKeepTheirTypes()
    {
        RegistryKey key = openWritable(RegistryRoot::CurrentUser, OptionsPath);
        key.writeString("Text", "Segoe UI");
        key.writeExpandString("Path", "%HOME%\\bin");
        key.writeInteger("Colour", qint32(0xFF000005));
        key.writeFlag("Flag", true);

        const RegistryKey reopened = openReadOnly(OptionsPath);
        QCOMPARE(reopened.value("Text"), RegistryValue::fromString("Segoe UI"));
        QCOMPARE(reopened.value("Path"), RegistryValue::fromExpandString("%HOME%\\bin"));
        QCOMPARE(reopened.readInteger("Colour"), -16777211);
        QVERIFY(reopened.readFlag("Flag"));
        QCOMPARE(reopened.readString("Path"), QString("%HOME%\\bin"));
        QCOMPARE(reopened.valueType("Nothing"), RegistryValueType::None);
        QVERIFY(readFile(m_userFile).contains("\"Colour\"=int:-16777211"));
    }

    void readFailures_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("asInteger");
        QTest::addColumn<RegistryErrorKind>("kind");
        QTest::newRow("missing integer") << "Missing" << true << RegistryErrorKind::ValueNotFound;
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
        QCOMPARE(errorOf([&] { asInteger ? reopened.readInteger(name) : qint32(reopened.readString(name).size()); }),
                 kind);
    }

    void missingTextReadsEmpty()
    {
        openWritable(RegistryRoot::CurrentUser, OptionsPath);
        QCOMPARE(openReadOnly(OptionsPath).readString("FontName"), QString());
    }

    void keysAndNamesIgnoreLetterCase()
    {
        RegistryKey key = openWritable(RegistryRoot::CurrentUser, OptionsPath);
        key.writeInteger("FontSize", 1);
        RegistryKey other = openWritable(RegistryRoot::CurrentUser, "software\\BREKKAN\\kelmora\\options");
        other.writeInteger("FONTSIZE", 2);
        const RegistryKey reopened = openReadOnly("\\SOFTWARE\\Brekkan\\Kelmora\\Options");
        QCOMPARE(reopened.readInteger("fontsize"), 2);
        QCOMPARE(reopened.path(), QString("Software\\Brekkan\\Kelmora\\Options"));
        QCOMPARE(readFile(m_userFile).count("\"FontSize\"=int:2"), 1);
        QCOMPARE(readFile(m_userFile).count("FONTSIZE"), 0);
    }

    void openingMissingKeys()
    {
        QCOMPARE(errorOf([] { openReadOnly(OptionsPath); }), RegistryErrorKind::KeyNotFound);
        QVERIFY(!QFile::exists(m_userFile));

        openWritable(RegistryRoot::CurrentUser, OptionsPath);
        QVERIFY(QFile::exists(m_userFile));
        QCOMPARE(errorOf([] { openReadOnly(OptionsPath); }), std::nullopt);
        QCOMPARE(errorOf([] { openReadOnly("\\Software\\Brekkan"); }), std::nullopt);  // parent of a key
        QCOMPARE(errorOf([] { openReadOnly("\\Software\\Brek"); }), RegistryErrorKind::KeyNotFound);
        QCOMPARE(errorOf([] { openReadOnly("\\Software\\Brekkan\\Kelmora\\Options\\Deeper"); }),
                 RegistryErrorKind::KeyNotFound);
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
        QCOMPARE(errorOf([] {
                     RegistryStore::openKey(RegistryRoot::LocalMachine, "\\SOFTWARE", RegistryAccess::ReadWrite);
                 }),
                 RegistryErrorKind::AccessDenied);
        QCOMPARE(errorOf([] {
                     RegistryStore::openKey(RegistryRoot::LocalMachine, "\\SOFTWARE", RegistryAccess::ReadOnly);
                 }),
                 RegistryErrorKind::KeyNotFound);

        // A folder where the file should be cannot be read.
        QVERIFY(QDir().mkpath(m_dir->filePath("folder.reg")));
        RegistryStore::setFilePath(RegistryRoot::LocalMachine, m_dir->filePath("folder.reg"));
        QCOMPARE(errorOf([] {
                     RegistryStore::openKey(RegistryRoot::LocalMachine, "\\SOFTWARE", RegistryAccess::ReadOnly);
                 }),
                 RegistryErrorKind::AccessDenied);

        openWritable(RegistryRoot::CurrentUser, OptionsPath);
        RegistryKey readOnly = openReadOnly(OptionsPath);
        QCOMPARE(errorOf([&] { readOnly.writeInteger("A", 1); }), RegistryErrorKind::AccessDenied);
    }

    void errorsCarryTheirText()
    {
        try {
            openReadOnly(OptionsPath);
            QFAIL("no error");
        } catch (const RegistryError &error) {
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
        QTest::newRow("layout characters") << "[Options]" << "\"x\"=int:5\n[Other]\n; not a comment";
        QTest::newRow("escape lookalikes") << "\\u0041" << "\\n is not a line break";
        QTest::newRow("Vietnamese") << "Phông chữ" << "Bài kinh sau cùng";
        QTest::newRow("outside the basic plane") << "𝔸" << "🙏 ☸";
        QTest::newRow("broken surrogates") << QString(QChar(0xD800)) << QString(QChar(0xDC00)) + "x";
        QTest::newRow("blanks and empty") << "  " << "";
        QTest::newRow("empty name") << "" << "  padded  ";
    }

    void oddTextsRoundTrip()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        openWritable(RegistryRoot::CurrentUser, OptionsPath).writeString(name, text);
        openWritable(RegistryRoot::CurrentUser, OptionsPath).writeExpandString(name + "x", text);
        const RegistryKey reopened = openReadOnly(OptionsPath);
        QCOMPARE(reopened.value(name), RegistryValue::fromString(text));
        QCOMPARE(reopened.value(name + "x"), RegistryValue::fromExpandString(text));
        QCOMPARE(readFile(m_userFile).count('\n'), 7);  // three legend lines, a blank, the key, two values
    }

    void fileIsReadableText()
    {
        openWritable(RegistryRoot::CurrentUser, OptionsPath).writeString("FontName", "Phông chữ");
        const QString text = QString::fromUtf8(readFile(m_userFile));
        QVERIFY(text.contains("[Software\\Brekkan\\Kelmora\\Options]\n\"FontName\"=\"Phông chữ\"\n"));
        QVERIFY(text.startsWith("; Kelmora registry, HKEY_CURRENT_USER."));
    }

    void handWrittenFileIsRead()
    {
        QVERIFY(QDir().mkpath(QFileInfo(m_userFile).absolutePath()));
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
        second.writeInteger("B", 2);
        RegistryKey machine = openWritable(RegistryRoot::LocalMachine, OptionsPath);
        machine.writeInteger("C", 3);
        const RegistryKey reopened = openReadOnly(OptionsPath);
        QCOMPARE(reopened.readInteger("A"), 1);
        QCOMPARE(reopened.readInteger("B"), 2);
        QCOMPARE(reopened.valueType("C"), RegistryValueType::None);
    }

    void damagedFile_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("line");
        QTest::newRow("value before any key") << QByteArray("\"A\"=int:1\n") << 1;
        QTest::newRow("unclosed quote") << QByteArray("[K]\n\"A\"=\"text\n") << 2;
        QTest::newRow("unknown type") << QByteArray("[K]\n\n\"A\"=hex:01\n") << 3;
        QTest::newRow("integer out of range") << QByteArray("[K]\n\"A\"=int:4294967295\n") << 2;
        QTest::newRow("bad escape") << QByteArray("[K]\n\"A\"=\"\\q\"\n") << 2;
        QTest::newRow("short escape") << QByteArray("[K]\n\"A\"=\"\\u12\"\n") << 2;
        QTest::newRow("not UTF-8") << QByteArray("[K]\n\"A\"=\"\xff\xfe\"\n") << 1;
    }

    void damagedFile()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, line);
        QVERIFY(QDir().mkpath(QFileInfo(m_userFile).absolutePath()));
        writeFile(m_userFile, content);

        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("damaged \\(line %1\\)").arg(line)));
        QTest::failOnWarning(QRegularExpression("damaged"));
        QCOMPARE(errorOf([] { openReadOnly("K"); }), RegistryErrorKind::KeyNotFound);
        QCOMPARE(errorOf([] { openReadOnly("K"); }), RegistryErrorKind::KeyNotFound);  // reported once

        openWritable(RegistryRoot::CurrentUser, OptionsPath).writeInteger("New", 7);
        QCOMPARE(readFile(m_userFile + ".damaged"), content);
        QCOMPARE(openReadOnly(OptionsPath).readInteger("New"), 7);
    }

    void damagedCopiesAreNeverOverwritten()
    {
        QVERIFY(QDir().mkpath(QFileInfo(m_userFile).absolutePath()));
        writeFile(m_userFile + ".damaged", "older copy");
        writeFile(m_userFile, "garbage");
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("damaged"));
        openWritable(RegistryRoot::CurrentUser, OptionsPath);
        QCOMPARE(readFile(m_userFile + ".damaged"), QByteArray("older copy"));
        QCOMPARE(readFile(m_userFile + ".damaged.2"), QByteArray("garbage"));
    }
};

QTEST_GUILESS_MAIN(TestRegistryStore)
#include "tst_registrystore.moc"
