/*
 * Drives the real main window over a small generated canon and checks the tree, the filter box,
 * the reading pane, the commands and what ends up in the settings store. initTestCase builds the
 * canon once; init then gives a case a fresh context, a fresh canon module and an empty store, and
 * openMain() creates the window from them, so start-up options have to be set before that call.
 * Page contents are read by scripts through evaluate(), which waits for the document first, and
 * settings through stored(). cleanup() takes the window down before the canon module.
 */
#include "PageAnswers.h"
#include "ModalCatcher.h"
#include "TestContext.h"
#include "TestProgramFolder.h"
#include "shared/Context.h"
#include "canon/VinayaDM.h"
#include "db/DataSet.h"
#include "main/MainWindow.h"
#include "main/ReadingPage.h"
#include "settings/SettingsStore.h"
#include "shared/Functions.h"
#include "webview/HtmlPage.h"
#include "webview/HtmlView.h"
#include "shared/WordLookup.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFont>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

// Stands in for the dictionary window: what it was handed.
class FakeDictionary : public QWidget, public WordLookup
{
    Q_OBJECT

public:
    // `direction` starts with what the factory passes in, so a later value shows what the main
    // window asked for.
    explicit FakeDictionary(QWidget *owner, int direction) : QWidget(owner), direction(direction) {}

    // Fills the search box without adding to `searched`, so a test can tell a word that was shown
    // from a word that was looked up.
    void ShowWord(int newDirection, const QString &word) override
    {
        direction = newDirection;
        searchBox = word;
    }
    void SearchingText(const QString &word) override { searched << word; }
    void SearchingTextInContext(const QString &word, const WordPlace &place) override
    {
        // Logged in `searched` as well, like a search without context. `context` joins the
        // neighbours round a bar: nothing before and three words after gives "|pārājika thứ nhì".
        searched << word;
        context << place.before.join(' ') + '|' + place.after.join(' ');
        places << place;
    }

    int direction;
    QString searchBox;
    QStringList searched;
    QStringList context;
    QVector<WordPlace> places;
};

// The main window over the sample corpus: tree, reading pane, commands, close.
class TestMainWindow : public QObject
{
    Q_OBJECT

    TestProgramFolder m_folder;
    QTemporaryDir m_registry;
    Context m_context;
    std::unique_ptr<TfrmVinayaDM> m_dm;
    std::unique_ptr<TfrmMain> m_main;

    // Creates the window from the context as it stands at that moment. With `show` false the work
    // of the first show is left out, such as setting the interface language from the language
    // list, so a value the test put in the context stays.
    TfrmMain &openMain(bool show = true)
    {
        m_main = std::make_unique<TfrmMain>(m_context);
        if (show) {
            m_main->show();
            // A warning and not QVERIFY, because that macro returns without a value and this
            // function has to return a reference.
            if (!QTest::qWaitForWindowExposed(m_main.get()))
                qWarning("the main window was not exposed");
        }
        PageAnswers::waitForDocument(*m_main->ebContent);
        return *m_main;
    }

    QVariant evaluate(const QString &script)
    {
        // LocateVinaya may return before the page has changed, so a script sent at once could
        // still read the old unit.
        PageAnswers::waitForDocument(*m_main->ebContent);
        return PageAnswers::evaluate(*m_main->ebContent, script);
    }
    QString bodyText() { return evaluate("document.body ? document.body.innerText : ''").toString(); }

    // Reads an option straight from the store and not from the canon module, which shows that it
    // was really written. A missing key or value raises RegistryError and comes back as -999, a
    // number that no test stores.
    static qint32 stored(const QString &name)
    {
        try {
            return RegistryStore::openKey(RegistryRoot::CurrentUser, OptionsKeyPath, RegistryAccess::ReadOnly)
                .readInteger(name);
        } catch (const RegistryError &) {
            return -999;
        }
    }

    QSet<int> unitIds() const
    {
        QSet<int> units;
        const data::DataSet &tree = *m_main->qryTreeSutas;
        for (int row = 0; row < tree.rowCount(); ++row) {
            const int id = tree.value(row, tree.fieldIndex("ID_VIC")).toInt();
            // In the sample canon ids below 1000 are units and the others, such as 1003, are
            // headings.
            if (id < 1000)
                units << id;
        }
        return units;
    }
    // Derived by subtraction from the set of unit ids, so a unit listed twice would be counted as
    // a heading.
    int headingCount() const { return m_main->qryTreeSutas->rowCount() - static_cast<int>(unitIds().size()); }

    // Finds a widget or action by its object name, which makes those names part of what these
    // tests rely on. An unknown name or a wrong type gives null.
    template <typename T> T *child(const char *name) const { return m_main->findChild<T *>(name); }
    QAction *action(const char *name) const { return child<QAction>(name); }

private slots:
    void initTestCase()
    {
        // Points the current-user root at a temporary file, so the tests do not touch the settings
        // of whoever runs them. It has to come before anything reads or writes an option.
        RegistryStore::setFilePath(RegistryRoot::CurrentUser, m_registry.filePath("hkcu.reg"));
        m_folder.buildCanon();
        m_folder.writeConnectionSettings();
    }

    // Each case starts from a context of its own, with the canon module on it.
    void init()
    {
        // Deletes what the previous case stored. For the first case there may be no file yet, and
        // the result is ignored for that reason.
        QFile::remove(m_registry.filePath("hkcu.reg"));
        m_context = ContextIn(m_folder.path());
        m_dm = std::make_unique<TfrmVinayaDM>(m_context);
        // The context holds a plain pointer and m_dm keeps the ownership, so the two have to be
        // set together for each case.
        m_context.frmVinayaDM = m_dm.get();
        QVERIFY(m_dm->open(m_folder.path() + "Kelmora"));
        // Start-up choice 3 opens no particular unit, so a case begins on the first row unless it
        // sets another choice before openMain().
        m_dm->vOpenSutta = 3;
        m_dm->vLastVinaya = 1;
        m_dm->vLanguageSutta = 1;
        m_dm->vMarginWidth = 0;
        m_dm->vBgColor = 0x00FFFFFF;
        m_dm->vHighlightColor = Colors::Yellow;
        m_context.options.gDictionaryType = 1;
    }

    void cleanup()
    {
        // The order matters: the window is destroyed while the module behind m_context.frmVinayaDM
        // is still alive.
        m_main.reset();
        m_dm.reset();
    }

    void startupUnit_data()
    {
        QTest::addColumn<int>("openSutta");
        QTest::addColumn<int>("lastVinaya");
        QTest::addColumn<int>("expected"); // 0: the first row
        QTest::newRow("last unit") << 1 << 3 << 3;
        // A first start, or a last unit that is gone, opens the first unit to read.
        QTest::newRow("last unit gone") << 1 << 999 << 1;
        // 0 is what closing on a heading stores, as closeAsksFirst shows, so this row covers the
        // start that follows such a close.
        QTest::newRow("last was a heading") << 1 << 0 << 1;
        QTest::newRow("none") << 3 << 3 << 0;
        // The draw cannot be predicted, so -1 leads to the last branch of startupUnit, which
        // accepts a range of results.
        QTest::newRow("random in a small collection") << 2 << 3 << -1;
    }
    void startupUnit()
    {
        QFETCH(int, openSutta);
        QFETCH(int, lastVinaya);
        QFETCH(int, expected);
        // Both values have to be in place before openMain(), which makes the start-up choice when
        // the window is first shown.
        m_dm->vOpenSutta = openSutta;
        m_dm->vLastVinaya = lastVinaya;
        TfrmMain &main = openMain();
        if (expected > 0) {
            QCOMPARE(main.CurrentTreeIdVic(), expected);
            QCOMPARE(main.qryVinayaContent->value("ID_VIC").toInt(), expected);
        } else if (expected == 0) {
            QCOMPARE(main.qryTreeSutas->currentRow(), 0);
        } else {
            // Units 1..4 by NUMBER_VIC; any other draw leaves the first row.
            QVERIFY(main.qryTreeSutas->currentRow() == 0 || main.CurrentTreeIdVic() <= 4);
        }
        // After the first show the start-up choice no longer applies.
        QVERIFY(!main.vIsInit);
        // Loading again goes to the first row even where the start-up choice had picked unit 3.
        main.LoadContentData();
        QCOMPARE(main.qryTreeSutas->currentRow(), 0);
    }

    void treeFilter_data()
    {
        // `titleLang` is 0 for Pali titles and 1 for Vietnamese ones. The same word, "Dutiya",
        // finds unit 3 in the first and nothing in the second, because the filter looks at the
        // titles being shown.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("titleLang");
        QTest::addColumn<QList<int>>("units");
        QTest::newRow("empty") << "" << 1 << QList<int>{1, 2, 3, 4};
        QTest::newRow("blanks") << "   " << 1 << QList<int>{1, 2, 3, 4};
        QTest::newRow("vietnamese, inside the title") << "thứ" << 1 << QList<int>{2, 3, 4};
        QTest::newRow("pali, any case") << "PĀRĀJIKA" << 0 << QList<int>{2, 3};
        QTest::newRow("pali, upper case") << "Dutiya" << 0 << QList<int>{3};
        QTest::newRow("shown language only") << "Dutiya" << 1 << QList<int>{};
        // The underscore stands for any one character, as in SQL LIKE, so "d_tiya" matches
        // "Dutiya".
        QTest::newRow("wildcard") << "d_tiya" << 0 << QList<int>{3};
        // Were the text pasted into the query, "or 1=1" would bring back all four units. As a
        // parameter it is an ordinary string that no title contains.
        QTest::newRow("quote stays a parameter") << "%' or 1=1 --" << 1 << QList<int>{};
    }
    void treeFilter()
    {
        QFETCH(QString, typed);
        QFETCH(int, titleLang);
        QFETCH(QList<int>, units);
        TfrmMain &main = openMain();
        main.ViewSuttaName(ContentLanguageOf(titleLang));
        auto *filter = child<QLineEdit>("edFilter");
        filter->setFocus();
        // setText() sends no key event, so the tree is still unfiltered here. The key press on the
        // next line is what starts the rebuild.
        filter->setText(typed);
        QTest::keyClick(filter, Qt::Key_End); // every key but Enter, Up and Down rebuilds
        // Compared as sets, since the order of the rows is not the point here.
        QCOMPARE(unitIds(), QSet<int>(units.begin(), units.end()));
        // The headings stay whatever is typed, even when no unit matches.
        QCOMPARE(headingCount(), 5);
        QCOMPARE(main.qryTreeSutas->currentRow(), 0);
    }

    // ID_VIC of every row from top to bottom as the tree draws them.
    QList<int> visibleOrder() const
    {
        // Walks the whole model with a list of parents still to visit and notes where the view
        // draws each row. The order of the walk does not matter, since the rows are sorted by
        // their top edge at the end.
        auto *tree = child<QTreeView>("tlTreeSutas");
        QList<QPair<int, int>> rows; // (top, ID_VIC)
        QList<QModelIndex> pending{QModelIndex()};
        const int idColumn = 0;
        int shownColumn = 0;
        // A cell in a hidden column has an empty rectangle, which would give every row the same
        // top. The position is therefore taken from the first visible column, while the id still
        // comes from column 0.
        while (tree->isColumnHidden(shownColumn))
            ++shownColumn;
        while (!pending.isEmpty()) {
            const QModelIndex parent = pending.takeLast();
            for (int row = 0; row < tree->model()->rowCount(parent); ++row) {
                const QModelIndex index = tree->model()->index(row, idColumn, parent);
                rows.append({tree->visualRect(tree->model()->index(row, shownColumn, parent)).top(), index.data().toInt()});
                // In the usual Qt tree models children hang from the index in column 0, so that
                // index goes on the list and not the visible one.
                pending.append(index);
            }
        }
        std::sort(rows.begin(), rows.end());
        QList<int> ids;
        for (const auto &row : rows)
            ids << row.second;
        return ids;
    }

    void upAndDownFollowTheShownRowsWithoutReload()
    {
        // The filter leaves unit 3 and the five headings. Up and Down in the filter box must then
        // follow the order on the screen, which differs from the order of the query's rows.
        TfrmMain &main = openMain();
        main.ViewSuttaName(ContentLanguage::Pali);
        auto *filter = child<QLineEdit>("edFilter");
        auto *tree = child<QTreeView>("tlTreeSutas");
        filter->setText("Dutiya");
        QTest::keyClick(filter, Qt::Key_End);
        const QList<int> shown = visibleOrder();
        QVERIFY(shown.contains(3));
        QVERIFY(shown.indexOf(3) < shown.size() - 1); // the query lists it last, the tree does not

        // Attached after the filter has done its rebuild, so the count covers just the arrow keys
        // and Return.
        QSignalSpy reloads(main.qryTreeSutas, &data::DataSet::reset);
        // As many presses as there are rows reach the top from any starting row, and the surplus
        // ones must leave the selection there.
        for (int i = 0; i < shown.size(); ++i)
            QTest::keyClick(filter, Qt::Key_Up);
        QCOMPARE(main.CurrentTreeIdVic(), shown.first());
        // Starting from the first row, six shown rows and six presses give seven entries: the six
        // rows in order and the last one again.
        QList<int> visited{main.CurrentTreeIdVic()};
        for (int i = 0; i < shown.size(); ++i) {
            QTest::keyClick(filter, Qt::Key_Down);
            visited << main.CurrentTreeIdVic();
        }
        QCOMPARE(visited, shown + QList<int>{shown.last()}); // the last Down stays
        QCOMPARE(reloads.count(), 0);
        // The current row is the bold one, in the tree too, and its unit is shown.
        QVERIFY(tree->currentIndex().data(Qt::FontRole).value<QFont>().bold());
        // One step up from the bottom lands on the last row but one, so the surplus Down before it
        // was not saved up.
        QTest::keyClick(filter, Qt::Key_Up);
        QCOMPARE(main.CurrentTreeIdVic(), shown.at(shown.size() - 2));
        for (int i = 0; i < shown.size(); ++i)
            QTest::keyClick(filter, Qt::Key_Up);
        QCOMPARE(main.CurrentTreeIdVic(), shown.first());
        QTest::keyClick(filter, Qt::Key_Return);
        QCOMPARE(reloads.count(), 0);

        // The unit is located by id after all the moving about, to show that tree and reading pane
        // still follow each other.
        main.LocateVinaya(3);
        QVERIFY(bodyText().contains("Rājagaha"));
        QCOMPARE(main.qryVinayaContent->value("ID_VIC").toInt(), 3);
    }

    void filterKeysRebuildWithoutShowingTheSamePageAgain()
    {
        TfrmMain &main = openMain();
        auto *filter = child<QLineEdit>("edFilter");
        // The first key press and the waits after it let the start-up page and the first rebuild
        // settle. The spies come after them and so record the second key alone.
        filter->setText("t");
        QTest::keyClick(filter, Qt::Key_T);
        PageAnswers::waitForDocument(*main.ebContent);
        QTest::qWait(100);
        QSignalSpy reloads(main.qryTreeSutas, &data::DataSet::reset);
        QSignalSpy navigations(main.ebContent->htmlPage(), &QWebEnginePage::loadStarted);
        QSignalSpy shown(main.ebContent, &HtmlView::documentComplete);
        filter->setText("th");
        QTest::keyClick(filter, Qt::Key_H);
        // Something that must not happen cannot be waited for by a condition, so the test allows a
        // fixed time for a late page to turn up.
        QTest::qWait(300);
        // The tree did rebuild, which gives the two zeros below their meaning: the current row
        // came out the same, so its page was left alone.
        QVERIFY(reloads.count() > 0);
        QCOMPARE(shown.count(), 0);
        QCOMPARE(navigations.count(), 0);
    }

    void unitSwitchReplacesThePageInPlace()
    {
        TfrmMain &main = openMain();
        main.LocateVinaya(2);
        // Created before the wait and cleared after it, so that the completion of unit 2 is not
        // counted. The counts of 1 and 2 below stand for unit 3 and heading 1003.
        QSignalSpy shown(main.ebContent, &HtmlView::documentComplete);
        QTRY_VERIFY(main.ebContent->isDocumentComplete());
        QSignalSpy navigations(main.ebContent->htmlPage(), &QWebEnginePage::loadStarted);
        shown.clear();
        // Set before LocateVinaya(), because the search text is applied when the unit has loaded.
        main.vFindSuttaStr = "rājagaha";
        main.LocateVinaya(3);
        QTRY_COMPARE(shown.count(), 1);
        // loadStarted would mean a real navigation. None is reported although a new document was
        // completed, so the text was exchanged inside the loaded page.
        QCOMPARE(navigations.count(), 0);
        QVERIFY(bodyText().contains("Rājagaha"));
        // The host style sheet leads the document, and the highlight came after the paint.
        QVERIFY(main.ebContent->hostStyleSheet().startsWith(ReadingPage::HostStyleSheet("#ffffff")));
        QCOMPARE(evaluate("document.documentElement.firstElementChild.textContent").toString(),
                 main.ebContent->hostStyleSheet());
        // A single style element after two units shows that the sheet is replaced with the
        // document and does not pile up.
        QCOMPARE(evaluate("document.querySelectorAll('style').length").toInt(), 1);
        QTRY_COMPARE(evaluate("document.querySelectorAll('span[data-kelmora-highlight]').length").toInt(), 1);
        main.LocateVinaya(1003);
        QTRY_COMPARE(shown.count(), 2);
        QCOMPARE(bodyText().trimmed(), QStringLiteral("Chương Verañja"));
        QCOMPARE(navigations.count(), 0);
    }

    void viewSuttaComposesThePage()
    {
        m_context.options.gFontName = "DejaVu Sans";
        // A margin of 2 becomes two blockquotes, one inside the other, which the selector below
        // finds as a single match.
        m_dm->vMarginWidth = 2;
        TfrmMain &main = openMain(false);
        main.LocateVinaya(3);
        QVERIFY(bodyText().contains("Rājagaha"));
        QCOMPARE(evaluate("document.querySelectorAll('body > blockquote > blockquote').length").toInt(), 1);
        QCOMPARE(evaluate("document.querySelectorAll('font[face=\"DejaVu Sans\"]').length").toInt(), 1);
        QCOMPARE(evaluate("document.querySelectorAll('p[style*=\"200%\"]').length").toInt(), 2);
        // The designed sheet first; the skin's page colours and font stacks follow it.
        QVERIFY(main.ebContent->hostStyleSheet().startsWith(ReadingPage::HostStyleSheet("#ffffff")));
        QCOMPARE(evaluate("getComputedStyle(document.body).backgroundColor").toString(),
                 QStringLiteral("rgb(255, 255, 255)"));
        // A link to the web leaves the page where it is.
        QString opened;
        main.ebContent->openExternally = [&opened](const QUrl &url) { opened = url.toString(); };
        // The request travels from the page to the window on its own time, so the result is
        // polled. The replaced handler records the address and keeps a browser from starting.
        evaluate("document.querySelector('a[href^=\"https\"]').click()");
        QTRY_COMPARE(opened, QStringLiteral("https://example.org/vinaya"));
        QVERIFY(bodyText().contains("Rājagaha"));
    }

    void emptyPage_data()
    {
        QTest::addColumn<int>("idVic");
        QTest::addColumn<int>("contentLang");
        QTest::addColumn<int>("interfaceLang");
        QTest::addColumn<QString>("line");
        // A heading has no text and shows its name in the interface language. The last two rows
        // use a unit without Pali text, which shows a notice instead.
        QTest::newRow("heading, vietnamese") << 1003 << 1 << 0 << QStringLiteral("Chương Verañja");
        QTest::newRow("heading, english") << 1003 << 1 << 1 << QStringLiteral("The Verañjā chapter");
        QTest::newRow("no pali text") << 4 << 0 << 0 << QStringLiteral("Chưa có dữ liệu...");
        QTest::newRow("no pali text, english") << 4 << 0 << 1 << QStringLiteral("No data to display...");
    }
    void emptyPage()
    {
        QFETCH(int, idVic);
        QFETCH(int, contentLang);
        QFETCH(int, interfaceLang);
        QFETCH(QString, line);
        m_dm->vLanguageSutta = contentLang;
        m_context.gInterfaceLang = InterfaceLanguageAt(interfaceLang);
        // Opened without showing, since the first show would overwrite the interface language set
        // just above.
        TfrmMain &main = openMain(false);
        QVERIFY(main.LocateVinaya(idVic));
        QCOMPARE(bodyText().trimmed(), line);
        QCOMPARE(evaluate("getComputedStyle(document.querySelector('font[color]')).color").toString(),
                 QStringLiteral("rgb(128, 0, 0)"));
    }

    void contentLanguageIsStoredAtOnce()
    {
        TfrmMain &main = openMain();
        main.LocateVinaya(1);
        auto *margin = child<QToolButton>("btnMargin");
        // The stored numbers are 0 for Pali and 10 for Pali beside Vietnamese. The module's value
        // and the store both have to change on the click, without waiting for the window to close.
        child<QAbstractButton>("btnContentPali")->click();
        QCOMPARE(m_dm->vLanguageSutta, 0);
        QCOMPARE(stored(SettingName::LanguageSutta), 0);
        QVERIFY(margin->isEnabled());
        child<QAbstractButton>("btnContentPaliViet")->click();
        QCOMPARE(stored(SettingName::LanguageSutta), 10);
        // The bilingual layout turns off the button and the menu together, and choosing Pali names
        // turns both on again.
        QVERIFY(!margin->isEnabled());
        QVERIFY(!child<QMenu>("bsiMarginWidth")->isEnabled());
        action("acNamePAL")->trigger();
        QVERIFY(margin->isEnabled());
        QVERIFY(child<QMenu>("bsiMarginWidth")->isEnabled());
    }

    void bilingualStartDisablesTheMargin()
    {
        // Set before the window exists, so the button is pressed by the start-up code and not by a
        // click. The margin has to be off in that case too.
        m_dm->vLanguageSutta = 10;
        TfrmMain &main = openMain();
        QVERIFY(!child<QToolButton>("btnMargin")->isEnabled());
        QVERIFY(child<QAbstractButton>("btnContentPaliViet")->isChecked());
        // The start-up press reloaded nothing and stored nothing.
        QCOMPARE(stored(SettingName::LanguageSutta), -999);
        QVERIFY(action("acNameVIE")->isChecked());
        Q_UNUSED(main);
    }

    void marginIsStoredAtOnce()
    {
        TfrmMain &main = openMain();
        main.LocateVinaya(1);
        // The choice has to reach four places: the store, the canon module, the button's text and
        // the page itself.
        action("acMarginWidth2")->trigger();
        QCOMPARE(stored(SettingName::MarginWidth), 2);
        QCOMPARE(m_dm->vMarginWidth, 2);
        QCOMPARE(child<QToolButton>("btnMargin")->text(), QStringLiteral("2"));
        QCOMPARE(evaluate("document.querySelectorAll('body > blockquote > blockquote').length").toInt(), 1);
        // A click on the button moves to the next width. After 2 it comes round to 0, which leaves
        // no blockquote in the page.
        child<QToolButton>("btnMargin")->click();
        QCOMPARE(stored(SettingName::MarginWidth), 0);
        QCOMPARE(evaluate("document.querySelectorAll('blockquote').length").toInt(), 0);
    }

    void applyOptionsRendersAgain()
    {
        TfrmMain &main = openMain();
        main.LocateVinaya(3);
        m_context.options.gFontName = "DejaVu Serif";
        // The colour keeps red in its lowest byte, so 0x00123456 is red 56, green 34, blue 12 and
        // turns into "#563412" for the style sheet.
        m_dm->vBgColor = 0x00123456;
        // The options are changed behind the window's back, and this call alone has to bring them
        // into the page while keeping the current unit.
        main.ApplyOptions();
        QCOMPARE(main.CurrentTreeIdVic(), 3);
        QCOMPARE(evaluate("document.querySelectorAll('font[face=\"DejaVu Serif\"]').length").toInt(), 1);
        QVERIFY(main.ebContent->hostStyleSheet().startsWith(ReadingPage::HostStyleSheet("#563412")));
    }

    void findTextIsHighlightedAfterEveryLoad()
    {
        TfrmMain &main = openMain(false);
        // Typed in capitals while the text has "Rājagaha", so the match has to ignore case for
        // letters with a macron as well.
        main.vFindSuttaStr = "RĀJAGAHA";
        main.LocateVinaya(3);
        QTRY_COMPARE(evaluate("document.querySelectorAll('span[data-kelmora-highlight]').length").toInt(), 1);
        QCOMPARE(evaluate("document.querySelector('span[data-kelmora-highlight]').style.backgroundColor").toString(),
                 QStringLiteral("rgb(255, 255, 0)"));
    }

    void beforeNavigate_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("cancelled");
        QTest::addColumn<bool>("opened");
        QTest::newRow("web") << "https://example.org/" << true << true;
        QTest::newRow("plain web") << "http://example.org/" << true << true;
        // This row and the next contain "http" in the address without having it as their scheme.
        // They are cancelled and not opened outside, so the decision rests on the scheme.
        QTest::newRow("script naming http") << "javascript:location='http://x'" << true << false;
        QTest::newRow("file naming http") << "file:///tmp/http.html" << true << false;
        // An anchor within the shown page is the one kind of address here that goes through.
        QTest::newRow("anchor") << "kelmora://page/1#end" << false << false;
    }
    void beforeNavigate()
    {
        QFETCH(QString, url);
        QFETCH(bool, cancelled);
        QFETCH(bool, opened);
        TfrmMain &main = openMain(false);
        bool wasOpened = false;
        main.ebContent->openExternally = [&wasOpened](const QUrl &) { wasOpened = true; };
        bool cancel = false;
        // The answer comes back through the reference, so the slot has to run before emit returns.
        // A queued connection would leave `cancel` false.
        emit main.ebContent->htmlPage()->beforeNavigate(QUrl(url), cancel);
        QCOMPARE(cancel, cancelled);
        QCOMPARE(wasOpened, opened);
    }

    // F5, the reload command and the page's own reload each come back as a
    // refresh request, and the document shown is the same one.
    void refreshKeepsThePage()
    {
        TfrmMain &main = openMain();
        main.LocateVinaya(3);
        const QString before = bodyText();
        // A mark on the window object belongs to the loaded document. A real reload would drop it,
        // while the text alone would look the same either way.
        evaluate("window.kelmoraShown = 'unit 3'");
        QSignalSpy refreshes(main.ebContent, &HtmlView::refreshRequested);
        main.ebContent->setFocus();
        // A web view hands its key events to an inner widget through the focus proxy, so the key
        // is sent there when there is one.
        QTest::keyClick(main.ebContent->focusProxy() ? main.ebContent->focusProxy() : main.ebContent, Qt::Key_F5);
        main.ebContent->triggerPageAction(QWebEnginePage::Reload);
        evaluate("location.reload()");
        QTRY_COMPARE(refreshes.count(), 3);
        // The page's own reload is refused after the engine has reported its start.
        QTRY_VERIFY(main.ebContent->isDocumentComplete());
        QCOMPARE(evaluate("window.kelmoraShown").toString(), QStringLiteral("unit 3"));
        QCOMPARE(bodyText(), before);
    }

    void enablingRules()
    {
        TfrmMain &main = openMain();
        main.LocateVinaya(3);
        // The state is recalculated by this call, so it is repeated after the selection and the
        // two readiness checks have changed.
        main.UpdateActions();
        QVERIFY(!action("acCopy")->isEnabled());
        QVERIFY(!action("acDictionary")->isEnabled());
        QVERIFY(!action("acGetWord")->isEnabled());
        QVERIFY(!action("acOrganization")->isEnabled());
        QVERIFY(action("acSearchSutas")->isEnabled());
        // The order counts as well: the first shortcut is the primary one, which Qt shows in
        // menus.
        QCOMPARE(action("acSearchSutas")->shortcuts(),
                 (QList<QKeySequence>{QKeySequence(Qt::Key_F2), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F)}));
        action("acSelectAll")->trigger();
        // The selection is made in the page and reported back later. Without this wait acCopy
        // could still be judged by the old state.
        QTRY_VERIFY(main.ebContent->hasSelection());
        main.isDictionaryReady = [] { return true; };
        main.isClientsReady = [] { return true; };
        main.UpdateActions();
        QVERIFY(action("acCopy")->isEnabled());
        QVERIFY(action("acDictionary")->isEnabled());
        QVERIFY(action("acFocusHighlight")->isEnabled());
        QVERIFY(child<QToolButton>("btnFocusHighlight")->isEnabled());
    }

    void dictionaryHandOff()
    {
        m_dm->vLanguageSutta = 1;
        TfrmMain &main = openMain();
        FakeDictionary *made = nullptr;
        // The factory replaces the real dictionary window and records what it made, so `made`
        // stays null for as long as no window was asked for.
        main.windows().setFactory("frmDictionary", [this, &made](QWidget *owner) {
            made = new FakeDictionary(owner, m_context.options.gDictionaryType);
            return made;
        });
        // The main window holds the dictionary as a plain QWidget, and this hook gives it the
        // WordLookup side of the fake.
        main.dictionaryLookup = [](QWidget *window) -> WordLookup * { return qobject_cast<FakeDictionary *>(window); };
        main.LocateVinaya(3);
        // Ctrl + right click does nothing without the dictionary database.
        const QVariantList centre =
            evaluate("(function(){var r=document.querySelector('b').getBoundingClientRect();"
                     "return [r.left + 5, r.top + r.height / 2];})()").toList();
        // Five pixels into the first bold text and halfway down its line, which lies on its first
        // word, "Điều".
        const QPoint point(centre.value(0).toInt(), centre.value(1).toInt());
        emit main.ebContent->clicked(Qt::RightButton, point, true);
        QVERIFY(!made);
        main.isDictionaryReady = [] { return true; };
        // The dictionary is ready now but the last argument, the Ctrl key, is false, so a plain
        // right click must still do nothing. The third click is the first to meet both conditions.
        emit main.ebContent->clicked(Qt::RightButton, point, false);
        QVERIFY(!made);
        emit main.ebContent->clicked(Qt::RightButton, point, true);
        QTRY_VERIFY(made);
        QCOMPARE(made->objectName(), QStringLiteral("frmDictionary"));
        // init set the dictionary type to 1, so 6 is the main window's own choice for Vietnamese
        // content.
        QCOMPARE(made->direction, 6);
        QVERIFY(made->searchBox.isEmpty());
        // The word is passed on in lower case, though the page has it with a capital.
        QCOMPARE(made->searched, QStringList{"điều"});
        // The words beside it go along, lower-cased, for a word of several syllables.
        QCOMPARE(made->context, QStringList{"|pārājika thứ nhì"});
        // ... with the sentence and paragraph it stands in, and where it is on the screen.
        QVERIFY(made->places.first().sentence.startsWith(QStringLiteral("Điều Pārājika thứ nhì")));
        QVERIFY(made->places.first().paragraph >= 1);
        QVERIFY(made->places.first().screenRect.contains(main.ebContent->mapToGlobal(point)));
        // Bilingual content keeps the direction; the open window is reused.
        m_dm->vLanguageSutta = 10;
        // Reset to 0, so that the 6 below has to come from this second lookup and not from the
        // first.
        made->direction = 0;
        main.LookupWord("Dhamma");
        QCOMPARE(made->direction, 6);
        QCOMPARE(made->searchBox, QStringLiteral("Dhamma"));
        QCOMPARE(made->searched.last(), QStringLiteral("Dhamma"));
        action("acDictionary")->trigger();
        // One dictionary among the children means that the lookup and the command both used the
        // window that was already open.
        QCOMPARE(main.findChildren<FakeDictionary *>().size(), 1);
    }

    void closeAsksFirst_data()
    {
        QTest::addColumn<int>("interfaceLang");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<int>("select");
        QTest::addColumn<int>("storedLast");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("question");
        const QString vi = QStringLiteral("Đồng ý thoát khỏi Kelmora?");
        const QString en = QStringLiteral("Are you sure you wish to quit Kelmora?");
        QTest::newRow("no keeps all") << 0 << false << 3 << 77 << "Thông báo" << vi;
        QTest::newRow("yes stores the unit") << 0 << true << 3 << 3 << "Thông báo" << vi;
        QTest::newRow("yes on a heading stores 0") << 1 << true << 1003 << 0 << "Information" << en;
    }
    void closeAsksFirst()
    {
        QFETCH(int, interfaceLang);
        QFETCH(bool, yes);
        QFETCH(int, select);
        QFETCH(int, storedLast);
        QFETCH(QString, title);
        QFETCH(QString, question);
        // 77 is no unit of the sample canon, so finding it afterwards proves that nothing was
        // written. The rows expect 77 after No, 3 after Yes on unit 3 and 0 after Yes on a
        // heading.
        WriteLastVinaya(77, InterfaceLanguage::Vietnamese);
        TfrmMain &main = openMain();
        // The first show sets the interface language from the language list.
        m_context.gInterfaceLang = InterfaceLanguageAt(interfaceLang);
        main.LocateVinaya(select);
        // Has to exist before close(), which does not return until its question has been answered.
        ModalCatcher answer(yes ? QMessageBox::Yes : QMessageBox::No);
        QCOMPARE(main.close(), yes);
        QCOMPARE(answer.titles(), QStringList{title});
        QCOMPARE(answer.texts(), QStringList{question});
        QCOMPARE(main.isVisible(), !yes);
        QCOMPARE(stored(SettingName::LastVinaya), storedLast);
    }

    void trayExitDoesNotStoreTheLastUnit()
    {
        WriteLastVinaya(77, InterfaceLanguage::Vietnamese);
        TfrmMain &main = openMain();
        main.LocateVinaya(3);
        // The answer is Yes, so the 77 that remains is not due to a refusal: acExit asks the same
        // question as close() but leaves the last unit alone.
        ModalCatcher answer(QMessageBox::Yes);
        action("acExit")->trigger();
        QCOMPARE(answer.texts(), QStringList{QStringLiteral("Đồng ý thoát khỏi Kelmora?")});
        QCOMPARE(stored(SettingName::LastVinaya), 77);
        QCOMPARE(child<QMenu>("ppTray")->actions().last(), action("acExit"));
    }
};

int main(int argc, char **argv)
{
    // Comes before the application object for the same reason as in the bilingual test: web engine
    // set-up done later may have no effect.
    HtmlView::prepareEngine();
    QApplication app(argc, argv);
    TestMainWindow test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_mainwindow.moc"
