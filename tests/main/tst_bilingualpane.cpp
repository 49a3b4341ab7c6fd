/*
 * Opens the main window on a copy of the program folder's canon and measures the rendered
 * bilingual table with scripts run in the page. initTestCase does the costly work once: it copies
 * the database, points the settings at temporary files, opens the canon module and then the
 * window, and zooms in. The data rows reuse that window one after another, so a row starts from
 * the page the previous one left.
 */
#include "PageAnswers.h"
#include "ModalCatcher.h"
#include "TestContext.h"
#include "TestProgramFolder.h"
#include "canon/VinayaDM.h"
#include "main/MainWindow.h"
#include "shared/Context.h"
#include "settings/SettingsStore.h"
#include "shared/Colors.h"
#include "webview/HtmlPage.h"
#include "webview/HtmlView.h"

#include <QAction>
#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

// The bilingual layout of real units in the program folder's canon, in a
// narrow window at the largest zoom a reader is likely to use.
class TestBilingualPane : public QObject
{
    Q_OBJECT

    TestProgramFolder m_folder;
    QTemporaryDir m_registry;
    // Initialised from the path of m_folder, which therefore has to be declared above it.
    Context m_context = ContextIn(m_folder.path());
    std::unique_ptr<TfrmVinayaDM> m_dm;
    std::unique_ptr<TfrmMain> m_main;

    QVariant inPane(const QString &script)
    {
        // Without the wait the script could measure a page that is still being replaced.
        PageAnswers::waitForDocument(*m_main->ebContent);
        return PageAnswers::evaluate(*m_main->ebContent, script);
    }

private slots:
    void initTestCase()
    {
        const QString built = QStringLiteral(KELMORA_PROGRAM_DIR "/VINAYA.FDB");
        // A skip in initTestCase skips the test functions too, so a checkout without the canon
        // does not fail.
        if (!QFile::exists(built))
            QSKIP("the program folder holds no canon");
        QVERIFY(QFile::copy(built, m_folder.filePath(QStringLiteral("VINAYA.FDB"))));
        RegistryStore::setFilePath(RegistryRoot::CurrentUser, m_registry.filePath("hkcu.reg"));
        m_folder.writeConnectionSettings();
        m_dm = std::make_unique<TfrmVinayaDM>(m_context);
        m_context.frmVinayaDM = m_dm.get();
        ModalCatcher catcher;
        QVERIFY2(m_dm->open(m_folder.path() + "Kelmora"), qPrintable(catcher.texts().join('\n')));
        m_dm->vLanguageSutta = 10;
        m_dm->vBgColor = 0x00FFFFFF;
        m_dm->vHighlightColor = Colors::Yellow;
        m_main = std::make_unique<TfrmMain>(m_context);
        m_main->resize(800, 600);
        m_main->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_main.get()));
        auto *zoomIn = m_main->findChild<QAction *>("acZoomIn");
        QVERIFY(zoomIn);
        // Ten steps bring the zoom to 2.0, which rowsFitTheWindow checks before it measures.
        for (int step = 0; step < 10; ++step)
            zoomIn->trigger();
    }

    void cleanupTestCase()
    {
        // The window goes first, while the canon module that m_context points to still exists.
        m_main.reset();
        m_dm.reset();
    }

    void rowsFitTheWindow_data()
    {
        QTest::addColumn<int>("unit");
        QTest::newRow("a long Pali heading") << 6102;
        QTest::newRow("a long unit") << 2101;
        QTest::newRow("a unit ending in verse") << 9911;
    }
    // The last script counts the rows that break the layout, so 0 is the good result. One pixel of
    // difference is allowed for rounding, and the tops are compared where both cells hold a
    // paragraph.
    void rowsFitTheWindow()
    {
        QFETCH(int, unit);
        QVERIFY(m_main->LocateVinaya(unit));
        // Polled, since the new unit may take a while to appear. Asking for more than ten rows
        // also keeps the checks below from passing on an empty page.
        QTRY_VERIFY(inPane("document.querySelectorAll('table.parallel tr').length").toInt() > 10);
        QCOMPARE(m_main->ebContent->htmlPage()->zoomFactor(), 2.0);
        // No horizontal scroll bar: nothing is wider than the view.
        QCOMPARE(inPane("document.scrollingElement.scrollWidth - document.scrollingElement.clientWidth").toInt(), 0);
        // Both halves of every row equally wide, their first lines level.
        QCOMPARE(inPane("Array.from(document.querySelectorAll('table.parallel tr')).filter(function (r) {"
                        " var top = function (c) { var p = c.querySelector('p'); return p ? p.getBoundingClientRect().top : null; };"
                        " var a = top(r.cells[0]), b = top(r.cells[1]);"
                        " return Math.abs(r.cells[0].offsetWidth - r.cells[1].offsetWidth) > 1"
                        "     || (a !== null && b !== null && Math.abs(a - b) > 1); }).length")
                     .toInt(),
                 0);
    }
};

int main(int argc, char **argv)
{
    // Stays ahead of QApplication: Qt WebEngine expects set-up such as custom URL schemes to be
    // done before the application object exists.
    HtmlView::prepareEngine();
    QApplication app(argc, argv);
    TestBilingualPane test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_bilingualpane.moc"
