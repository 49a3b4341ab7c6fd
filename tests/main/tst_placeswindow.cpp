/*
 * Drives the real main window and checks where the reader ends up after moving, switching layout
 * or restarting. One canon database is built for the whole run, while init gives each case an
 * emptied registry file, a new context and an open canon module. A case opens the window through
 * openMain, acts on its child widgets and then asks the loaded page for its position by script.
 * Loading, scrolling and copying finish later than the call that starts them, so a wait has to
 * stand between an action and the check on it.
 */
#include "CanonBuilder.h"
#include "PageAnswers.h"
#include "RuleCorpus.h"
#include "TestContext.h"
#include "TestProgramFolder.h"
#include "canon/VinayaDM.h"
#include "main/MainWindow.h"
#include "main/PlaceStore.h"
#include "settings/RegistryStore.h"
#include "shared/Context.h"
#include "webview/HtmlPage.h"
#include "webview/HtmlView.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCompleter>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

// The reader's places through the real main window over a canon of long units:
// back across a switch of layout, a restart at another width, go to, copy
// with reference, and the tool bar at a narrow width.
class TestPlacesWindow : public QObject
{
    Q_OBJECT

    TestProgramFolder m_folder;
    // Holds the file that stands in for the current user's registry. It lives as long as the test
    // object, so a second window in the same case can read what the first one wrote.
    QTemporaryDir m_registry;
    // Declared ahead of the module and the window, which are both constructed from it: members are
    // destroyed in reverse order, so the context goes last.
    Context m_context;
    std::unique_ptr<TfrmVinayaDM> m_dm;
    std::unique_ptr<TfrmMain> m_main;

    // A window still held is destroyed only after the new one has been constructed. A case that
    // means a restart must therefore call closeMain first, or the two would exist side by side.
    TfrmMain &openMain(int width = 1000)
    {
        m_main = std::make_unique<TfrmMain>(m_context);
        m_main->resize(width, 700);
        m_main->show();
        // Only warns, because QVERIFY returns without a value on failure and cannot be used in a
        // function that returns a reference.
        if (!QTest::qWaitForWindowExposed(m_main.get()))
            qWarning("the main window was not exposed");
        waitForPage();
        return *m_main;
    }

    // Destroying the window stands for quitting. The restart case reads the stored placement right
    // after this call, so it must have been written by the time reset returns.
    void closeMain() { m_main.reset(); }

    void waitForPage()
    {
        // Polls while events are processed, which is what lets the load finish. A timeout marks
        // the case as failed but returns from this helper only.
        QTRY_VERIFY(m_main->ebContent->isDocumentComplete());
    }

    QVariant evaluate(const QString &script)
    {
        waitForPage();
        return PageAnswers::evaluate(*m_main->ebContent, script);
    }

    // The paragraph at the pane's top, as the page itself measures it.
    int topParagraph() { return evaluate("kelmoraPlace.top()[0]").toInt(); }
    // The index counts the p elements in document order from 0, the same count that topParagraph
    // and paragraphStarting give.
    QString paragraphText(int index)
    {
        return evaluate(QStringLiteral("document.getElementsByTagName('p')[%1].innerText").arg(index)).toString();
    }
    // Searches the parsed text the window holds, not the page, and returns the first match or -1.
    // The result serves as a page index only because parser and page count paragraphs alike.
    int paragraphStarting(const QString &prefix)
    {
        const TextParagraphs &text = m_main->ShownText();
        for (int index = 0; index < text.size(); ++index) {
            if (text.paragraphs().at(index).text.startsWith(prefix))
                return index;
        }
        return -1;
    }
    // Scrolls as the reader does, and waits until the window has heard of it.
    void scrollTo(int paragraph)
    {
        // The rectangle's top is relative to the viewport, so the scroll offset is added. The
        // extra pixel puts the pane's top edge inside the paragraph: with an offset of 200 and a
        // top of 350 the page goes to 551, not to the border at 550.
        evaluate(QStringLiteral("(function () { var p = document.getElementsByTagName('p')[%1];"
                                " window.scrollTo(0, window.scrollY + p.getBoundingClientRect().top + 1); return true; })()")
                     .arg(paragraph));
        // Without this wait a following move could record the place from before the scroll.
        QTRY_COMPARE(m_main->ShownPlace()->at.paragraph, paragraph);
    }

    // Finds widgets and actions by type and object name and gives null when none matches, so
    // renaming an object in the window breaks the cases that look it up.
    template <typename T> T *child(const char *name) const { return m_main->findChild<T *>(name); }

private slots:
    void initTestCase()
    {
        RegistryStore::setFilePath(RegistryRoot::CurrentUser, m_registry.filePath("hkcu.reg"));
        CanonBuilder::build(m_folder.client(), RuleCorpus::corpus(), m_folder.filePath("VINAYA.FDB"));
        m_folder.writeConnectionSettings();
    }

    // Each case starts from a context of its own, with the canon module on it.
    void init()
    {
        // Drops the places and window size left by the case before. On the first case there is no
        // file yet, and the failed removal does no harm.
        QFile::remove(m_registry.filePath("hkcu.reg"));
        m_context = ContextIn(m_folder.path());
        m_dm = std::make_unique<TfrmVinayaDM>(m_context);
        // The window receives nothing but the context, so the module has to be on it before
        // openMain runs.
        m_context.frmVinayaDM = m_dm.get();
        QVERIFY(m_dm->open(m_folder.path() + "Kelmora"));
        // These settings make the window open at Musavada in Vietnamese, which the prefixes
        // searched for in the cases depend on. A case that wants another start changes them before
        // openMain.
        m_dm->vOpenSutta = 1;
        m_dm->vLastVinaya = RuleCorpus::Musavada;
        m_dm->vLanguageSutta = 1;
        m_dm->vMarginWidth = 0;
    }

    // The window goes first because it works with the module through the pointer in the context.
    void cleanup()
    {
        closeMain();
        m_dm.reset();
    }

    // The place is left in Vietnamese and returned to in Pali, so the rule has to carry over, not
    // the paragraph's index or the layout it was read in.
    void backAcrossASwitchOfLayout()
    {
        TfrmMain &main = openMain();
        QCOMPARE(main.ShownPlace()->unit, RuleCorpus::Musavada);
        const int rule4 = paragraphStarting("4. ĐIỀU HỌC");
        scrollTo(rule4);
        QVERIFY(main.LocateVinaya(RuleCorpus::Bhutagama));
        waitForPage();
        child<QAbstractButton>("btnContentPali")->click();
        waitForPage();
        QCOMPARE(main.ShownPlace()->layout, ContentLanguage::Pali);

        QAction *back = child<QAction>("acBack");
        QCOMPARE(back->shortcut(), QKeySequence(Qt::ALT | Qt::Key_Left));
        QVERIFY(back->isEnabled());
        back->trigger();
        waitForPage();
        QCOMPARE(main.ShownPlace()->unit, RuleCorpus::Musavada);
        QCOMPARE(main.ShownPlace()->layout, ContentLanguage::Pali);
        // Rule 4 again, now in Pali, at the top of the pane.
        QTRY_VERIFY(paragraphText(topParagraph()).startsWith("4. Sikkhāpadaṃ4"));

        QAction *forward = child<QAction>("acForward");
        QVERIFY(forward->isEnabled());
        forward->trigger();
        waitForPage();
        QCOMPARE(main.ShownPlace()->unit, RuleCorpus::Bhutagama);
        QVERIFY(!forward->isEnabled());
        // The menu names the place behind.
        QMenu *menu = child<QMenu>("ppBack");
        // Emitting the signal by name has the menu filled without a popup opening. One entry is
        // expected: the switch to Pali within Bhutagama is not a step of its own.
        QMetaObject::invokeMethod(menu, "aboutToShow");
        QCOMPARE(menu->actions().size(), 1);
        QVERIFY(menu->actions().first()->text().startsWith(QStringLiteral("Phẩm nói dối — §")));
    }

    // The target lies two paragraphs below the rule's title, so a window that returned only to the
    // rule would fail.
    void resumeAfterARestartAtAnotherWidth()
    {
        {
            openMain(1200);
            scrollTo(paragraphStarting("6. ĐIỀU HỌC") + 2);
            closeMain();
        }
        const int expected = [] {
            const TextParagraphs text = TextParagraphs::parse(RuleCorpus::text(RuleCorpus::corpus(), RuleCorpus::Musavada, ContentLanguage::Vietnamese));
            for (int index = 0; index < text.size(); ++index) {
                if (text.paragraphs().at(index).text.startsWith("6. ĐIỀU HỌC"))
                    return index + 2;
            }
            return -1;
        }();
        // The next start is narrower, so every paragraph above stands taller.
        std::optional<WindowPlacement> placement = PlaceStore::ReadWindow();
        QVERIFY(placement);
        QCOMPARE(placement->normalGeometry.width(), 1200);
        placement->normalGeometry.setWidth(800);
        PlaceStore::WriteWindow(*placement);

        // Built directly and not through openMain, whose resize would cover up the restored width
        // checked next.
        m_main = std::make_unique<TfrmMain>(m_context);
        QCOMPARE(m_main->width(), 800);
        m_main->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_main.get()));
        waitForPage();
        QTRY_COMPARE(topParagraph(), expected);
        // Made wider while reading, it keeps the paragraph at the top.
        m_main->resize(1300, 700);
        // Gives the new width time to reflow the page. Without it the comparison could succeed at
        // once on the old layout.
        QTest::qWait(300);
        QTRY_COMPARE(topParagraph(), expected);
    }

    void goToFromTheField()
    {
        TfrmMain &main = openMain();
        auto *field = child<QLineEdit>("edGoTo");
        QTest::keySequence(&main, QKeySequence(Qt::CTRL | Qt::Key_G));
        QTRY_VERIFY(field->hasFocus());
        // Rules are counted through the chapter: the first unit holds ten, so 13 is the third rule
        // of Bhutagama, titled 3 in the text.
        QTest::keyClicks(field, "pc 13");
        auto *suggestions = child<QCompleter>("goToSuggestions");
        QTRY_VERIFY(suggestions->popup()->isVisible());
        QVERIFY(suggestions->popup()->model()->rowCount() >= 1);
        // The list has the keyboard while it is open, as it does for the reader.
        QTest::keyClick(suggestions->popup(), Qt::Key_Return);
        waitForPage();
        QCOMPARE(main.ShownPlace()->unit, RuleCorpus::Bhutagama);
        QTRY_VERIFY(paragraphText(topParagraph()).startsWith("3. ĐIỀU HỌC"));
        QVERIFY(field->text().isEmpty());

        // A reference that names nothing says so beside the field.
        QVERIFY(!main.GoTo("xyzzy"));
        auto *status = child<QLabel>("lbGoToStatus");
        QVERIFY(status->isVisible());
        QCOMPARE(status->text(), QStringLiteral("Không tìm thấy “xyzzy”"));
        // A failed lookup leaves the reader where the last successful one led.
        QCOMPARE(main.ShownPlace()->unit, RuleCorpus::Bhutagama);
    }

    void copyWithReferenceOfTwoParagraphs()
    {
        // Has to be set before the window opens. The search below needs Pali, where paragraphs
        // begin with their numbers.
        m_dm->vLanguageSutta = 0;
        TfrmMain &main = openMain();
        const int first = paragraphStarting("11. ");
        QVERIFY(first > 0);
        // From the middle of §11 to the middle of §12, two paragraphs on.
        evaluate(QStringLiteral("(function () { var all = document.getElementsByTagName('p');"
                                " var range = document.createRange();"
                                " range.setStart(all[%1].lastChild, 10); range.setEnd(all[%2].lastChild, 10);"
                                " var s = window.getSelection(); s.removeAllRanges(); s.addRange(range); return true; })()")
                     .arg(first)
                     .arg(first + 2));
        QApplication::clipboard()->clear();
        bool copied = false;
        bool answered = false;
        // The answer comes through a callback, so two flags are kept: one tells that it came, the
        // other whether anything was copied.
        main.CopyWithReference([&](bool done) {
            copied = done;
            answered = true;
        });
        QTRY_VERIFY(answered);
        QVERIFY(copied);
        const QMimeData *mime = QApplication::clipboard()->mimeData();
        QVERIFY(mime->text().endsWith(
            QStringLiteral("\n— Bộ Pācittiya › Chương Pācittiya › Phẩm nói dối, §11–12, Pāli, Kelmora")));
        QVERIFY(mime->html().contains(QStringLiteral("<i>— Bộ Pācittiya")));
        QCOMPARE(child<QAction>("acCopyWithReference")->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    }

    void everyCommandStaysWithinReachWhenNarrow_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("overflows");
        QTest::newRow("800") << 800 << true;
        QTest::newRow("860") << 860 << true;
        QTest::newRow("1600") << 1600 << false;
    }
    // Gathers the names of the visible buttons and of the overflow menu's entries into one list,
    // then requires each command to be in it, wherever the width has put it.
    void everyCommandStaysWithinReachWhenNarrow()
    {
        QFETCH(int, width);
        QFETCH(bool, overflows);
        TfrmMain &main = openMain(width);
        auto *more = child<QToolButton>("bbContentMoreButton");
        QTRY_COMPARE(more->isVisible(), overflows);
        QStringList reachable;
        for (const QToolButton *button : child<QToolBar>("bbContent")->findChildren<QToolButton *>()) {
            if (!button->isVisible() || button == more)
                continue;
            // Nothing shown is cut off at the bar's end.
            QVERIFY2(button->mapTo(&main, QPoint(button->width(), 0)).x() <= main.width(), qPrintable(button->text()));
            // A button made from an action goes by the action's name, so it matches the same
            // command when that has moved into the menu.
            reachable << (button->defaultAction() ? button->defaultAction()->objectName() : button->objectName());
        }
        QMenu *menu = more->menu();
        QMetaObject::invokeMethod(menu, "aboutToShow");
        for (const QAction *command : menu->actions())
            reachable << (command->menu() ? command->menu()->objectName() : command->objectName());
        for (const char *name : {"acBack", "acForward", "acFindDialog", "acCopy", "acSelectAll", "acPrint",
                                 "acPrintPreview", "acSave", "acSavePdf", "acZoomIn", "acZoomOut"})
            QVERIFY2(reachable.contains(QLatin1String(name)), name);
        // These three go by one name as a button and another as a menu entry, so either counts.
        QVERIFY(reachable.contains("btnContentPali") || reachable.contains("acContentPali"));
        QVERIFY(reachable.contains("btnContentPaliViet") || reachable.contains("acContentPaliViet"));
        QVERIFY(reachable.contains("btnMargin") || reachable.contains("ppMargin"));
        QVERIFY(child<QLineEdit>("edGoTo")->isVisible());
    }
};

int main(int argc, char **argv)
{
    HtmlView::prepareEngine();
    QApplication app(argc, argv);
    TestPlacesWindow test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_placeswindow.moc"
