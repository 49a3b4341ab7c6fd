/*
 * Starts a whole session from a program folder built for the case, and checks either the main
 * window and settings that come up or the message box shown when something needed is absent. A
 * test fills its TestProgramFolder first and then creates the Session in an inner block, so the
 * session is torn down while the folder still exists. Message boxes are read through a
 * ModalCatcher made before the step that may raise one. main runs the tests under a
 * KelmoraApplication rather than a plain QApplication, because the last test casts to that class.
 */
#include "ModalCatcher.h"
#include "TestProgramFolder.h"
#include "TestRegistry.h"
#include "shared/Context.h"
#include "app/KelmoraApplication.h"
#include "app/Session.h"
#include "canon/VinayaDM.h"
#include "dictionary/DictionaryDM.h"
#include "fb/FbTransaction.h"
#include "main/MainWindow.h"
#include "shared/ErrorReport.h"
#include "webview/HtmlView.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QTimer>

class TestStartup : public QObject
{
    Q_OBJECT

    TestRegistry m_registry;

private slots:
    // The message boxes carry the application title themselves: Qt's display
    // name stays unset, or Qt would append it to every window's caption.
    void initTestCase() { QVERIFY(!QApplication::applicationDisplayName().contains("Kelmora")); }

    // Each row takes away one thing only, so the text of the box can be tied to that cause.
    void failsWithTheVietnameseMessage_data()
    {
        QTest::addColumn<bool>("withDatabase");
        QTest::addColumn<bool>("withClient");
        QTest::newRow("no database") << false << true;
        QTest::newRow("no client library") << true << false;
    }
    void failsWithTheVietnameseMessage()
    {
        QFETCH(bool, withDatabase);
        QFETCH(bool, withClient);
        TestProgramFolder folder;
        folder.writeConnectionSettings();
        if (withDatabase)
            folder.buildCanon();
        if (!withClient)
            QFile::remove(folder.filePath(fb::FbClient::LibraryFileName));
        ModalCatcher catcher;
        {
            Session session;
            QVERIFY(!session.start(folder.filePath("Kelmora")));
            QVERIFY(session.mainWindow() == nullptr);
        }
        QCOMPARE(catcher.texts().size(), 1);
        QCOMPARE(catcher.titles(), QStringList{"Kelmora 1.0"});
        // The headline, then the cause naming the file (or the library) and what to do.
        const QString text = catcher.texts().first();
        QVERIFY(text.startsWith("Kết nối dữ liệu không thành công!\n\n"));
        // Exactly one of the two is absent in a row, so withDatabase alone tells which cause to
        // expect: true means the client library is gone.
        QVERIFY(text.contains(withDatabase ? "libfbclient.so.2" : "Không tìm thấy tệp dữ liệu kinh văn"));
        // The path of the database file is expected in both rows, even when it is the library that
        // cannot be loaded.
        QVERIFY(text.contains(QDir::toNativeSeparators(folder.filePath("VINAYA.FDB"))));
        QVERIFY(text.contains("Hãy cài đặt lại Kelmora."));
        QVERIFY(!text.contains("Control Panel"));
    }

    void startsWithDefaultsAndTearsDown()
    {
        TestProgramFolder folder;
        folder.writeConnectionSettings();
        folder.buildCanon();
        // No dictionary is built here; the last check of this test depends on that.
        folder.buildUser();
        {
            Session session;
            QVERIFY(session.start(folder.filePath("Kelmora")));
            TfrmMain &main = *session.mainWindow();
            Context &context = session.context();
            QCOMPARE(context.gAppPath, folder.path());
            QVERIFY(context.gAppPath.endsWith('/'));
            QVERIFY(context.frmVinayaDM);
            QCOMPARE(main.windowTitle(), QStringLiteral("Kelmora 1.1"));
            QVERIFY(context.frmVinayaDM->trVinaya->isActive());
            QCOMPARE(EntryOf(context.gInterfaceLang), 0);
            QCOMPARE(context.options.gFontName, QStringLiteral("Segoe UI"));
            QCOMPARE(context.frmVinayaDM->vLanguageSutta, 1);
            QCOMPARE(context.frmVinayaDM->vMarginWidth, 0);
            QCOMPARE(context.frmVinayaDM->vLastVinaya, 1);
            QCOMPARE(context.frmVinayaDM->vBgColor, Colors::WindowBackground);
            // Without a dictionary database the program still starts.
            QVERIFY(context.frmDictionaryDM && !context.frmDictionaryDM->vIsOKDictionary);
        }
    }

    void escapingErrorsReachTheErrorReport()
    {
        KelmoraApplication *app = qobject_cast<KelmoraApplication *>(QCoreApplication::instance());
        QVERIFY(app);
        ModalCatcher catcher;
        QObject target;
        bool silentRan = false;
        // Both callbacks throw from a timer, so the exceptions leave through Qt's event delivery
        // and not through this function.
        QTimer::singleShot(0, &target, [] { throw std::runtime_error("boom"); });
        QTimer::singleShot(0, &target, [&silentRan] {
            silentRan = true;
            throw SilentAbort();
        });
        // Waiting for the flag first shows that the second callback ran. A list holding just
        // "boom" then means SilentAbort raised no box.
        QTRY_VERIFY(silentRan);
        QTRY_COMPARE(catcher.texts(), QStringList{"boom"});
    }
};

int main(int argc, char *argv[])
{
    HtmlView::prepareEngine();
    KelmoraApplication app(argc, argv);
    TestStartup test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_startup.moc"
