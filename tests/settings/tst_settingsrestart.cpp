/*
 * Runs the program's main window twice against the same stored settings and checks that the second
 * run shows what the first one left. The first session changes the content language, the options
 * dialog or both, goes to unit 3 and is closed. The second session only reads, and the things the
 * reader did not touch must show their defaults. The canon and user data are built once and shared
 * by the rows.
 */
#include "ModalCatcher.h"
#include "TestProgramFolder.h"
#include "TestRegistry.h"
#include "shared/Context.h"
#include "app/KelmoraApplication.h"
#include "app/Session.h"
#include "canon/VinayaDM.h"
#include "main/MainWindow.h"
#include "settings/OptionsDialog.h"
#include "webview/HtmlView.h"

#include <QAbstractButton>
#include <QFontComboBox>
#include <QTest>

// On a fresh install the reader never confirmed the options dialog, or never
// pressed a content-language button: whatever they did change comes back.
class TestSettingsRestart : public QObject
{
    Q_OBJECT

    TestProgramFolder m_folder;

private slots:
    void initTestCase()
    {
        QApplication::setApplicationDisplayName("Kelmora 1.0");
        m_folder.writeConnectionSettings();
        m_folder.buildCanon();
        m_folder.buildUser();
    }

    void restartRestoresWhatTheReaderLeft_data()
    {
        QTest::addColumn<bool>("pali");
        QTest::addColumn<bool>("options");
        QTest::newRow("content language and unit") << true << false;
        QTest::newRow("font, colours and unit") << false << true;
        QTest::newRow("all of them") << true << true;
    }

    void restartRestoresWhatTheReaderLeft()
    {
        QFETCH(bool, pali);
        QFETCH(bool, options);
        // Declared outside the inner block so that it outlives both sessions, and made anew for
        // each row so that no row sees another's settings.
        const TestRegistry freshInstall;
        const QString program = m_folder.filePath("Kelmora");
        {
            // The inner block destroys the first session before the second one starts, as at a
            // real restart.
            Session session;
            QVERIFY(session.start(program));
            TfrmMain &main = *session.mainWindow();
            Context &context = session.context();
            if (pali)
                main.findChild<QAbstractButton *>("btnContentPali")->click();
            if (options) {
                TfrmOptions dialog(*context.frmVinayaDM, context, &main);
                dialog.cbFontName->setCurrentText("DejaVu Serif");
                dialog.ccbBgColor->setColorValue(0x00E0F0FF);
                dialog.ccbSeachHighlightColor->setColorValue(0x0000FF00);
                dialog.acOK->trigger();
            }
            QVERIFY(main.LocateVinaya(3));
            // Has to be in place before close(), because a modal box opened in there would hold up
            // the test.
            ModalCatcher yes(QMessageBox::Yes);
            QVERIFY(main.close());
        }
        Session session;
        QVERIFY(session.start(program));
        TfrmMain &main = *session.mainWindow();
        Context &context = session.context();
        QCOMPARE(main.CurrentTreeIdVic(), 3);
        // The Pali button gives 0; an untouched install gives 1. The button below must agree with
        // the number.
        QCOMPARE(context.frmVinayaDM->vLanguageSutta, pali ? 0 : 1);
        QCOMPARE(main.findChild<QAbstractButton *>("btnContentPali")->isChecked(), pali);
        QCOMPARE(context.options.gFontName, options ? QStringLiteral("DejaVu Serif") : QStringLiteral("Segoe UI"));
        QCOMPARE(context.frmVinayaDM->vBgColor, options ? ColorValue(0x00E0F0FF) : Colors::WindowBackground);
        QCOMPARE(context.frmVinayaDM->vHighlightColor, options ? ColorValue(0x0000FF00) : Colors::Yellow);
    }
};

int main(int argc, char *argv[])
{
    // This has to come before the application object, and the application is a KelmoraApplication,
    // so the test has a main() of its own in place of QTEST_MAIN.
    HtmlView::prepareEngine();
    KelmoraApplication app(argc, argv);
    TestSettingsRestart test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_settingsrestart.moc"
