#include "DamagedFile.h"
#include "ModalCatcher.h"
#include "TestProgramFolder.h"
#include "TestRegistry.h"
#include "app/Globals.h"
#include "app/KelmoraApplication.h"
#include "app/Session.h"
#include "canon/ConnectionSettings.h"
#include "canon/VinayaDM.h"
#include "shared/HtmlView.h"

#include <QRandomGenerator>
#include <QTest>

namespace {

// A settings file the user left: Pali content, English interface, last unit 3.
const QByteArray StoredOptions = "[Software\\Brekkan\\Kelmora\\Options]\n"
                                 "\"OpenSutta\"=int:1\n\"LastVinaya\"=int:3\n\"PopupActive\"=int:1\n"
                                 "\"PopupTime\"=int:30\n\"InterfaceLang\"=int:1\n\"FontName\"=\"DejaVu Sans\"\n"
                                 "\"BgColor\"=int:16777215\n\"SeachHighlightColor\"=int:65535\n"
                                 "\"LastWord\"=\"dhamma\"\n\"LanguageSutta\"=int:0\n\"MarginWidth\"=int:2\n";

enum class SettingsFile { CurrentUser, LocalMachine };

} // namespace

Q_DECLARE_METATYPE(SettingsFile)

// Damaged settings never stop the program: the defaults apply, the user is told
// once, and the damaged bytes are kept rather than written over.
class TestDamagedSettings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QApplication::setApplicationDisplayName("Kelmora 1.0"); }

    void parseFile_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("badLine");
        QTest::newRow("stored options") << StoredOptions << 0;
        QTest::newRow("empty") << QByteArray() << 0;
        QTest::newRow("comments and blank lines") << QByteArray("; a\n\n  ; b\r\n") << 0;
        QTest::newRow("cut inside a value") << StoredOptions.left(StoredOptions.indexOf("DejaVu")) << 7;
        QTest::newRow("value before any key") << QByteArray("\n\"A\"=int:1") << 2;
        QTest::newRow("not UTF-8") << QByteArray("[K]\n\"A\"=\"\xc3\x28\"\n") << 1;
        QTest::newRow("NUL bytes") << QByteArray("[K]\n\0\0\0", 7) << 2;
        QTest::newRow("control character in a key") << QByteArray("[K\x01]\n") << 1;
    }
    void parseFile()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, badLine);
        QCOMPARE(RegistryStore::parseFile(bytes), badLine);
    }

    void damagedRegistry_data()
    {
        QTest::addColumn<SettingsFile>("file");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("damaged");
        QByteArray random(4096, Qt::Uninitialized);
        QRandomGenerator(7).fillRange(reinterpret_cast<quint32 *>(random.data()), random.size() / 4);
        for (const auto &[file, name] : {std::pair{SettingsFile::CurrentUser, "user"},
                                         std::pair{SettingsFile::LocalMachine, "machine"}}) {
            QTest::addRow("%s, cut inside a value", name) << file << StoredOptions.left(StoredOptions.indexOf("DejaVu"))
                                                         << true;
            QTest::addRow("%s, cut at a line end", name)
                << file << StoredOptions.left(StoredOptions.indexOf("\"FontName")) << false;
            QTest::addRow("%s, zero bytes", name) << file << QByteArray() << false;
            QTest::addRow("%s, random bytes", name) << file << random << true;
        }
    }
    void damagedRegistry()
    {
        QFETCH(SettingsFile, file);
        QFETCH(QByteArray, content);
        QFETCH(bool, damaged);
        TestRegistry registry;
        TestProgramFolder folder;
        folder.writeConnectionSettings();
        folder.buildCanon();
        const QString path = RegistryStore::filePath(file == SettingsFile::CurrentUser ? RegistryRoot::CurrentUser
                                                                                        : RegistryRoot::LocalMachine);
        WriteAll(path, content);
        ModalCatcher catcher;
        {
            Session session;
            QVERIFY(session.start(folder.filePath("Kelmora")));
            // The stored group never reads whole here, so every default applies.
            QCOMPARE(gInterfaceLang, 0);
            QCOMPARE(gFontName, QStringLiteral("Segoe UI"));
            QCOMPARE(frmVinayaDM->vLanguageSutta, 1);
            QCOMPARE(frmVinayaDM->vLastVinaya, 1);
            QVERIFY(!frmVinayaDM->vStartWin);
        }
        QCOMPARE(catcher.texts().size(), damaged ? 1 : 0);
        if (!damaged)
            return;
        QVERIFY(catcher.texts().first().contains("is damaged"));
        // Kept as it was, or set aside when a setting was saved over it.
        const QByteArray kept = QFile::exists(path + ".damaged") ? ReadAll(path + ".damaged") : ReadAll(path);
        QCOMPARE(kept, content);
    }

    void damagedConnectionSettings_data()
    {
        QTest::addColumn<Damage>("damage");
        QTest::newRow("truncated") << Damage::Truncated;
        QTest::newRow("zero bytes") << Damage::ZeroBytes;
        QTest::newRow("random bytes") << Damage::RandomBytes;
    }
    void damagedConnectionSettings()
    {
        QFETCH(Damage, damage);
        TestRegistry registry;
        TestProgramFolder folder;
        folder.writeConnectionSettings();
        folder.buildCanon();
        const QString path = folder.filePath(ConnectionSettings::FileName);
        const FileState before{QCryptographicHash::hash(DamageFile(path, damage), QCryptographicHash::Sha1),
                               QFileInfo(path).size()};
        ModalCatcher catcher;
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

int main(int argc, char *argv[])
{
    HtmlView::prepareEngine();
    KelmoraApplication app(argc, argv);
    TestDamagedSettings test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_damagedsettings.moc"
