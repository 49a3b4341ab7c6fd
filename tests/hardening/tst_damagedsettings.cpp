/*
 * Runs whole sessions over settings files damaged beforehand, and checks which values are read,
 * what the reader is told and what is left on disk. The registry cases write the output of
 * damaged() to the file of one registry root, start a Session in an inner block, compare the
 * loaded values there, and look at the files once the block has ended the session. Whether a
 * notice and a kept copy are expected is worked out with RegistryStore::unreadableLines, which has
 * its own test against fixed line numbers. The remaining cases block the settings path itself or
 * damage the connection settings. A ModalCatcher made before the session records the dialogs of
 * start-up as well.
 */
#include "DamagedFile.h"
#include "ModalCatcher.h"
#include "TestProgramFolder.h"
#include "TestRegistry.h"
#include "shared/Context.h"
#include "app/KelmoraApplication.h"
#include "app/Session.h"
#include "canon/ConnectionSettings.h"
#include "canon/VinayaDM.h"
#include "main/MainWindow.h"
#include "settings/DamagedSettingsNotice.h"
#include "webview/HtmlView.h"

#include <QMessageBox>

#include <QRandomGenerator>
#include <QTest>

namespace {

// A settings file the user left: Pali content, English interface, last unit 3.
const QByteArray StoredOptions = "[Software\\Brekkan\\Kelmora\\Options]\n"
                                 "\"OpenSutta\"=int:1\n\"LastVinaya\"=int:3\n\"PopupActive\"=int:1\n"
                                 "\"PopupTime\"=int:30\n\"InterfaceLang\"=int:1\n\"FontName\"=\"DejaVu Sans\"\n"
                                 "\"BgColor\"=int:16777215\n\"SeachHighlightColor\"=int:65535\n"
                                 "\"LastWord\"=\"dhamma\"\n\"LanguageSutta\"=int:0\n\"MarginWidth\"=int:2\n";

// The registry root whose file is damaged in a row; the test writes no file for the other one.
enum class SettingsFile { CurrentUser, LocalMachine };

// The stored value holds the path inside quotes of its own, so the line reads
// "Kelmora"="\"/x/Kelmora\"" for the path /x/Kelmora. The path goes in without escaping.
QByteArray runEntryFile(const QString &programFilePath)
{
    return "[SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run]\n\"Kelmora\"=\"\\\""
           + programFilePath.toUtf8() + "\\\"\"\n";
}

// The fixed seed gives the same bytes on every run, so a failing row can be repeated. The buffer
// is filled in words of four bytes: 512 bytes take 128 words and 4096 take 1024. A size that is no
// multiple of four would leave its last bytes uninitialised.
QByteArray randomBytes(qsizetype size)
{
    QByteArray random(size, Qt::Uninitialized);
    QRandomGenerator(7).fillRange(reinterpret_cast<quint32 *>(random.data()), random.size() / 4);
    return random;
}

// The damage put into a file of good lines.
enum class SettingsDamage { CutInsideAValue, GarbageInTheMiddle, RandomBytes, ZeroBytes };

// Expects good to end in a line feed, as both callers' contents do, so that what is appended
// starts a line of its own.
QByteArray damaged(const QByteArray &good, SettingsDamage damage)
{
    // The position just after the first line feed found from the half-way point on, so the garbage
    // lands between two whole lines or after the last one and splits no good line. Without such a
    // line feed, -1 + 1 gives 0 and the garbage would come first.
    const qsizetype middle = good.indexOf('\n', good.size() / 2) + 1;
    switch (damage) {
    // The good lines stay whole and an extra line breaks off inside its quotes. In the user's file
    // it names LastWord a second time, so reading it must not replace the "dhamma" above it.
    case SettingsDamage::CutInsideAValue: return good + "\"LastWord\"=\"dham";
    // Line feeds in the garbage are replaced, so it forms a single line, closed by the one added
    // here.
    case SettingsDamage::GarbageInTheMiddle: return good.left(middle) + randomBytes(512).replace('\n', '?') + "\n" + good.mid(middle);
    case SettingsDamage::RandomBytes: return randomBytes(4096);
    case SettingsDamage::ZeroBytes: return {};
    }
    // Reached only by a value outside the enumeration, since each case above returns.
    return good;
}

} // namespace

// QFETCH and addColumn need the enumerations as metatypes. The macro specialises a Qt template, so
// it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(SettingsFile)
Q_DECLARE_METATYPE(SettingsDamage)

// Damaged settings never stop the program and never cost a readable value:
// the reader is told in one line that does not wait for an answer, and the
// damaged bytes are kept rather than written over.
class TestDamagedSettings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QApplication::setApplicationDisplayName("Kelmora 1.0"); }

    // Line numbers count from 1 and include blank lines and comments. An empty file has no
    // unreadable line, which is why the zero-byte case further down expects neither a notice nor a
    // kept copy.
    void unreadableLines_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QList<int>>("lines");
        QTest::newRow("stored options") << StoredOptions << QList<int>();
        QTest::newRow("empty") << QByteArray() << QList<int>();
        QTest::newRow("comments and blank lines") << QByteArray("; a\n\n  ; b\r\n") << QList<int>();
        // The cut falls right after the opening quote of FontName, which is the seventh line when
        // the key line is counted as the first.
        QTest::newRow("cut inside a value") << StoredOptions.left(StoredOptions.indexOf("DejaVu")) << QList<int>{7};
        QTest::newRow("value before any key") << QByteArray("\n\"A\"=int:1") << QList<int>{2};
        // 0xC3 opens a two-byte sequence, but 0x28 cannot continue one.
        QTest::newRow("not UTF-8") << QByteArray("[K]\n\"A\"=\"\xc3\x28\"\n") << QList<int>{2};
        // The length is given because the constructor would otherwise stop at the first NUL: four
        // bytes of key line and three NULs make 7.
        QTest::newRow("NUL bytes") << QByteArray("[K]\n\0\0\0", 7) << QList<int>{2};
        QTest::newRow("control character in a key") << QByteArray("[K\x01]\n\"A\"=int:1\n") << QList<int>{1, 2};
    }
    void unreadableLines()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QList<int>, lines);
        QCOMPARE(RegistryStore::unreadableLines(bytes), lines);
    }

    void damagedRegistry_data()
    {
        QTest::addColumn<SettingsFile>("file");
        QTest::addColumn<SettingsDamage>("damage");
        QTest::addColumn<bool>("readable");  // whether the good lines are still there to read
        for (const auto &[file, name] : {std::pair{SettingsFile::CurrentUser, "user"},
                                         std::pair{SettingsFile::LocalMachine, "machine"}}) {
            QTest::addRow("%s, cut inside a value", name) << file << SettingsDamage::CutInsideAValue << true;
            QTest::addRow("%s, garbage in the middle", name) << file << SettingsDamage::GarbageInTheMiddle << true;
            QTest::addRow("%s, random bytes", name) << file << SettingsDamage::RandomBytes << false;
            QTest::addRow("%s, zero bytes", name) << file << SettingsDamage::ZeroBytes << false;
        }
    }
    // The expected values come from three facts: which file was damaged, whether its good lines
    // survived, and whether it has lines that cannot be read.
    void damagedRegistry()
    {
        QFETCH(SettingsFile, file);
        QFETCH(SettingsDamage, damage);
        QFETCH(bool, readable);
        TestRegistry registry;
        TestProgramFolder folder;
        folder.writeConnectionSettings();
        folder.buildCanon();
        QVERIFY(QFile::copy(TestProgramFolder::sourceDir() + "/resources/lang/English.lng",
                            folder.filePath("English.lng")));
        const QString program = folder.filePath("Kelmora");
        const bool user = file == SettingsFile::CurrentUser;
        const QString path = RegistryStore::filePath(user ? RegistryRoot::CurrentUser : RegistryRoot::LocalMachine);
        const QByteArray content = damaged(user ? StoredOptions : runEntryFile(program), damage);
        WriteAll(path, content);
        const bool hasUnreadableLines = !RegistryStore::unreadableLines(content).isEmpty();
        ModalCatcher catcher;
        {
            Session session;
            QVERIFY(session.start(program));
            TfrmMain &main = *session.mainWindow();
            Context &context = session.context();
            // With the machine file damaged no user file was written, so the options are at their
            // defaults just as when the user's file is beyond reading.
            const bool readsOptions = user && readable;
            QCOMPARE(EntryOf(context.gInterfaceLang), readsOptions ? 1 : 0);
            QCOMPARE(context.options.gFontName,
                     readsOptions ? QStringLiteral("DejaVu Sans") : QStringLiteral("Segoe UI"));
            QCOMPARE(context.frmVinayaDM->vLanguageSutta, readsOptions ? 0 : 1);
            QCOMPARE(context.frmVinayaDM->vLastVinaya, readsOptions ? 3 : 1);
            QCOMPARE(context.frmVinayaDM->vMarginWidth, readsOptions ? 2 : 0);
            // Start with the system is read from the Run entry, which only the machine rows write,
            // and which must survive the damage around it.
            QCOMPARE(context.frmVinayaDM->vStartWin, !user && readable);
            QCOMPARE(main.CurrentTreeIdVic(), readsOptions ? 3 : 1);

            // Told in one line over the main window, for the user's own file only.
            auto *notice = main.findChild<QMessageBox *>("msgDamagedSettings");
            // A damaged machine file gives no notice, though its bytes are still kept, as the
            // check after the session shows.
            QCOMPARE(notice != nullptr, user && hasUnreadableLines);
            if (notice) {
                QVERIFY(notice->isVisible() && !notice->isModal());
                QCOMPARE(notice->text(), DamagedSettingsText(context.gInterfaceLang, {path, path + ".damaged"}));
                QVERIFY(!notice->text().contains('\n'));
                QCOMPARE(notice->detailedText(), path + ".damaged");
            }
        }
        // Nothing waited for an answer.
        QCOMPARE(catcher.texts(), QStringList());
        // Holds for both files: the copy must equal the damaged content byte for byte, not just
        // its unreadable part.
        if (hasUnreadableLines)
            QCOMPARE(ReadAll(path + ".damaged"), content);
        if (user && readable) {
            // The skin choice was stored at start-up over every value read.
            const QByteArray kept = ReadAll(path);
            QCOMPARE(RegistryStore::unreadableLines(kept), QList<int>());
            // StoredOptions ends in a line feed, so the last piece is empty and matches trivially;
            // the others must each be found whole.
            for (const QByteArray &line : StoredOptions.split('\n'))
                QVERIFY2(kept.contains(line), line.constData());
            QVERIFY(kept.contains("\"GlobalActiveStyle\"=int:25\n"));
        }
    }

    // A settings path that is no writable file: the defaults, and the reader
    // told once, in the interface language, that changes are not kept.
    void settingsPathThatIsNoFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("a folder") << "folder";
        // Reading /dev/zero reaches no end of file, so a start that tried to read the settings to
        // their end would not return.
        QTest::newRow("a link to /dev/zero") << "zero";
    }
    void settingsPathThatIsNoFile()
    {
        QFETCH(QString, kind);
        TestRegistry registry;
        TestProgramFolder folder;
        folder.writeConnectionSettings();
        folder.buildCanon();
        const QString path = RegistryStore::filePath(RegistryRoot::CurrentUser);
        QVERIFY(kind == "folder" ? QDir().mkpath(path) : QFile::link("/dev/zero", path));
        ModalCatcher catcher;
        {
            Session session;
            QVERIFY(session.start(folder.filePath("Kelmora")));
            QCOMPARE(session.context().gInterfaceLang, InterfaceLanguage::Vietnamese);
            // Two changes in a row, each with something to store, must lead to a single message.
            // The wait afterwards gives a second one time to appear, and the count is taken again
            // after the session has closed.
            session.mainWindow()->SetMarginWidth(2);
            session.mainWindow()->SetMarginWidth(1);
            QTRY_COMPARE(catcher.texts().size(), 1);
            QTest::qWait(100);
        }
        QCOMPARE(catcher.texts().size(), 1);
        QVERIFY2(catcher.texts().first().startsWith("Kelmora không lưu được thiết lập"),
                 qPrintable(catcher.texts().first()));
        QVERIFY(catcher.texts().first().contains(QDir::toNativeSeparators(path)));
    }

    void damagedConnectionSettings_data()
    {
        QTest::addColumn<Damage>("damage");
        QTest::newRow("truncated") << Damage::Truncated;
        QTest::newRow("zero bytes") << Damage::ZeroBytes;
        QTest::newRow("random bytes") << Damage::RandomBytes;
    }
    // The damaged file must neither keep the program from starting nor be repaired or rewritten by
    // it.
    void damagedConnectionSettings()
    {
        QFETCH(Damage, damage);
        TestRegistry registry;
        TestProgramFolder folder;
        folder.writeConnectionSettings();
        folder.buildCanon();
        const QString path = folder.filePath(ConnectionSettings::FileName);
        // Initialisers in braces are evaluated from left to right, so the size is taken after
        // DamageFile has changed the file.
        const FileState before{QCryptographicHash::hash(DamageFile(path, damage), QCryptographicHash::Sha1),
                               QFileInfo(path).size()};
        ModalCatcher catcher;
        // Declared outside the block so that the checks run after the session has ended, when a
        // write made on closing would show as well.
        bool started = false;
        {
            Session session;
            started = session.start(folder.filePath("Kelmora"));
        }
        // The embedded engine trusts the local user, so the account does not matter.
        QVERIFY(started);
        QCOMPARE(catcher.texts(), QStringList());
        QCOMPARE(FileState::of(path), before);
    }
};

// QTEST_MAIN would create the application first and leave no place for prepareEngine before it.
int main(int argc, char *argv[])
{
    HtmlView::prepareEngine();
    KelmoraApplication app(argc, argv);
    TestDamagedSettings test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_damagedsettings.moc"
