/*
 * Drives the search window against a canon database in a temporary folder and checks what it
 * lists, what it remembers and what it asks of the main window. search() types a text, presses
 * Enter and waits for the results; the checks then read the result model and RecordingHost, which
 * keeps the calls made through the host callbacks. The database is opened once for the whole run,
 * while init() gives each test an empty record and a new window. Tests choose the searched text
 * through vLanguageSutta of the shared data module. Settings such as scope and grouping outlive a
 * window, so tests that change them put them back. The test of highlighting in the page runs a
 * real main window in a session of its own.
 */
#include "PageAnswers.h"
#include "SearchCorpus.h"
#include "TestContext.h"
#include "TestRegistry.h"
#include "canon/VinayaDM.h"
#include "shared/Context.h"
#include "app/KelmoraApplication.h"
#include "app/Session.h"
#include "main/MainWindow.h"
#include "search/FoldedCanon.h"
#include "search/SearchResultGroups.h"
#include "search/SearchResultTable.h"
#include "search/SearchResultView.h"
#include "search/SearchSutas.h"
#include "webview/HtmlPage.h"
#include "webview/HtmlView.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeView>
#include <QScreen>
#include <QTest>

#include <memory>

namespace {

// Stands in for the main window and records what the window asked of it.
struct RecordingHost
{
    // Oldest first, with the empty text that clearing or closing sends.
    QStringList findTexts;
    // One entry for each opening of a unit, so a unit opened twice would appear twice.
    QList<int> located;
    QStringList highlighted;
    // The answer to chosenInTree. It is read at the time of the call, so a test can change it
    // while the window is open.
    TreeChoice chosen;
    // Keyed by the term as the window asks for it; a term not in here has no Pali equivalents.
    QHash<QString, QStringList> paliTerms;

    // The callbacks keep a pointer to this record, so it must stay at its address for as long as a
    // window made with them lives.
    SearchSutasHost host()
    {
        SearchSutasHost h;
        h.setFindText = [this](const SearchHighlight &highlight) { findTexts << highlight.text; };
        h.locateUnit = [this](int idVic) { located << idVic; };
        // Only the text is kept. The object and the hits callback that come with it are tried out
        // with the real main window in the last test.
        h.highlight = [this](const SearchHighlight &highlight, QObject *, SearchSutasHost::Hits) {
            highlighted << highlight.text;
        };
        h.chosenInTree = [this] { return chosen; };
        h.paliEquivalents = [this](const QString &term) { return paliTerms.value(term); };
        return h;
    }
};

QList<int> shownIds(const TfrmSearchSutas &window)
{
    QList<int> ids;
    for (int row = 0; row < window.mdSearchResult->rowCount(); ++row)
        ids << window.mdSearchResult->at(row).idVic;
    return ids;
}

// Types the text and presses Enter; returns once the results are shown.
void search(TfrmSearchSutas &window, const QString &text)
{
    // wait() counts only signals that arrive after it is called, so the results have to come from
    // the event loop and not during the key press. Tests of texts that start no scan press Enter
    // themselves instead of waiting here.
    QSignalSpy shown(&window, &TfrmSearchSutas::resultsShown);
    window.edSearchText->setText(text);
    QTest::keyClick(window.edSearchText, Qt::Key_Return);
    QVERIFY(shown.wait());
}

QStringList chipTexts(const TfrmSearchSutas &window)
{
    QStringList texts;
    for (const QCheckBox *chip : window.paliTermChips())
        texts << chip->text();
    return texts;
}

// Where an action of the search box stands in it.
int buttonX(const QLineEdit &edit, const QAction *action)
{
    // QLineEdit shows each of its actions as a child tool button with that action as its default,
    // which is how the action leads to a position.
    for (const QToolButton *button : edit.findChildren<QToolButton *>()) {
        if (button->defaultAction() == action)
            return button->x();
    }
    // Left of any real button, so callers check for it before they compare positions.
    return -1;
}

// Counts marked elements, not hits: a hit that runs across a tag or a paragraph has several. The
// count is of this moment, so callers poll it while the page loads or changes.
int yellowMarks(HtmlView &view)
{
    return PageAnswers::evaluate(view, QStringLiteral("Array.from(document.querySelectorAll('[data-kelmora-highlight]'))"
                                  ".filter(function (m) { return m.style.backgroundColor === 'yellow'; }).length"))
        .toInt();
}

// Whatever their colour, so that a count of zero proves that nothing at all is left highlighted.
int allMarks(HtmlView &view)
{
    return PageAnswers::evaluate(view, QStringLiteral("document.querySelectorAll('[data-kelmora-highlight]').length"))
        .toInt();
}

} // namespace

class TestSearchSutas : public QObject
{
    Q_OBJECT

    TestRegistry m_registry;
    TestProgramFolder m_folder;
    // Members are destroyed from the last to the first: the window goes before the record and the
    // data module it uses, and the data module before the folder holding its database.
    Context m_context = ContextIn(m_folder.path());
    std::unique_ptr<TfrmVinayaDM> m_dm;
    RecordingHost m_record;
    std::unique_ptr<TfrmSearchSutas> m_window;

private slots:
    void initTestCase()
    {
        // The settings and the canon have to be in the folder before open() looks for them.
        m_folder.writeConnectionSettings();
        m_folder.buildCanon();
        m_dm = std::make_unique<TfrmVinayaDM>(m_context);
        // Windows reach the data module through the context, so this is set before the first one
        // is made.
        m_context.frmVinayaDM = m_dm.get();
        QVERIFY(m_dm->open(m_folder.filePath("Kelmora")));
    }

    void init()
    {
        // Numbers of the content languages as used throughout: 0 Pali, 1 Vietnamese, 2 English, 10
        // Pali with Vietnamese.
        m_dm->vLanguageSutta = 1;
        m_context.gInterfaceLang = InterfaceLanguage::Vietnamese;
        // Assigned in place: the object that host() captures on the next line is the one the tests
        // read.
        m_record = RecordingHost();
        m_window = std::make_unique<TfrmSearchSutas>(m_context, m_record.host());
        m_window->show();
    }

    void cleanup()
    {
        // Does nothing for tests that released the window because closing it destroys it.
        m_window.reset();
        // Checked after each test, since a wait cursor left on would stay for the whole
        // application.
        QVERIFY(QApplication::overrideCursor() == nullptr);
    }

    void cleanupTestCase()
    {
        // Closes the database while the application and the folder still exist.
        m_dm.reset();
    }

    void opensBesideTheRightEdgeWithTheDesignedLook()
    {
        TfrmSearchSutas &w = *m_window;
        QCOMPARE(w.windowTitle(), QStringLiteral("Tìm kiếm bài kinh có từ ngữ..."));
        QCOMPARE(w.objectName(), QStringLiteral("frmSearchSutas"));
        QCOMPARE(w.minimumSize(), QSize(300, 200));
        QCOMPARE(w.size(), QSize(624, 340));
        const QRect desk = w.screen()->geometry();
        // 25 pixels from the right edge and 95 from the top of the screen, measured on the frame.
        // A frame 624 wide on a screen 1920 wide at the origin stands at x = 1920 - 624 - 25 =
        // 1271.
        QCOMPARE(w.frameGeometry().topLeft(),
                 QPoint(desk.x() + desk.width() - w.frameGeometry().width() - 25, desk.y() + 95));
        // Before the first search there is neither progress nor a result to report.
        QVERIFY(w.pbSearch->isHidden() && w.lbResult->isHidden());
        QCOMPARE(w.gtvSutas->emptyText(), QStringLiteral("Không có bài kinh nào !"));
        QVERIFY(w.gtvSutas->isColumnHidden(SearchResultTable::ID_VIT));
        QVERIFY(w.gtvSutas->isColumnHidden(SearchResultTable::ID_VIC));
        QVERIFY(w.gtvSutas->isColumnHidden(SearchResultTable::NAME_VIC_PAL));
        QVERIFY(!w.gtvSutas->isColumnHidden(SearchResultTable::NAME_VIC_VIE));
        QVERIFY(!w.gtvSutas->isColumnHidden(SearchResultTable::SAMPLE_TEXT));
        QCOMPARE(w.mdSearchResult->headerData(SearchResultTable::SAMPLE_TEXT, Qt::Horizontal),
                 QVariant(QStringLiteral("Đoạn văn có từ cần tìm")));
    }

    void enterScansAndOpensTheFirstResult()
    {
        TfrmSearchSutas &w = *m_window;
        m_context.frmVinayaDM->vLanguageSutta = 0;
        // Blanks around the text and its capitals do not keep it from matching.
        search(w, "  TENA samayena ");
        QCOMPARE(shownIds(w), (QList<int>{1, 2, 3}));
        // The find text is trimmed but keeps its case, unlike the highlight below, which gets the
        // text untouched.
        QCOMPARE(m_record.findTexts.last(), QStringLiteral("TENA samayena"));
        QCOMPARE(m_record.located, QList<int>{1});
        // The box's text as typed, blanks included.
        QCOMPARE(m_record.highlighted, QStringList{"  TENA samayena "});
        QCOMPARE(w.gtvSutas->currentIndex().row(), 0);
        QVERIFY(w.pbSearch->isHidden());
        QVERIFY(!w.lbResult->isHidden());
        // Units first, then hits: one hit in each of the three units.
        QCOMPARE(w.lbResult->text(), QStringLiteral("Kết quả tìm kiếm: 3 bài, 3 lần trong bản Pāli"));

        // Row 2 is the third result, unit 3. Making it current is enough to open it, without a
        // click or Enter.
        w.gtvSutas->setCurrentIndex(w.mdSearchResult->index(2, SearchResultTable::SAMPLE_TEXT));
        QCOMPARE(m_record.located, (QList<int>{1, 3}));
        QCOMPARE(m_record.highlighted.size(), 2);
    }

    // The list with the new results is on screen before the first one opens.
    void firstResultOpensAfterTheListIsPainted()
    {
        // Overrides a virtual function and has no signals, so it needs no Q_OBJECT, which a local
        // class could not have.
        struct PaintCount : QObject
        {
            TfrmSearchSutas *window = nullptr;
            int paintsWithRows = 0;
            bool eventFilter(QObject *, QEvent *event) override
            {
                // Painting the still empty list does not count; only a paint that could show
                // results does.
                if (event->type() == QEvent::Paint && window->mdSearchResult->rowCount() > 0)
                    ++paintsWithRows;
                // Lets the event go on to the list, which must really paint.
                return false;
            }
        } paints;
        QList<int> paintedBeforeLocate;
        SearchSutasHost host = m_record.host();
        // Replaces the window from init() by one whose locate callback notes how many paints came
        // before it. Callbacks not named here stay empty, so the window has to do without them.
        m_window = std::make_unique<TfrmSearchSutas>(m_context, SearchSutasHost{
            host.setFindText, [&](int) { paintedBeforeLocate << paints.paintsWithRows; }, host.highlight});
        // Set before the filter is installed, because the filter reads it at the first paint.
        paints.window = m_window.get();
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        // A scrolling view paints on its viewport, so a filter on the view itself would not see
        // the paints of the rows.
        m_window->gtvSutas->viewport()->installEventFilter(&paints);
        search(*m_window, "thế tôn");
        QCOMPARE(paintedBeforeLocate.size(), 1);
        // Zero would mean that the unit was opened while the reader still saw the old list.
        QVERIFY(paintedBeforeLocate.first() > 0);
    }

    void resultRowsCountHitsAndMarkTheHit()
    {
        TfrmSearchSutas &w = *m_window;
        m_context.frmVinayaDM->vLanguageSutta = 0;
        search(w, "BHAGAVĀ");
        QCOMPARE(shownIds(w), (QList<int>{1, 2, 3}));
        QVERIFY(!w.gtvSutas->isColumnHidden(SearchResultTable::HIT_COUNT));
        QCOMPARE(w.mdSearchResult->headerData(SearchResultTable::HIT_COUNT, Qt::Horizontal),
                 QVariant(QStringLiteral("Số lần")));
        const QModelIndex count = w.mdSearchResult->index(0, SearchResultTable::HIT_COUNT);
        const QModelIndex sample = w.mdSearchResult->index(0, SearchResultTable::SAMPLE_TEXT);
        // Row 0 is unit 1, which holds the word twice although it is listed once.
        QCOMPARE(count.data().toInt(), 2);
        const QString text = sample.data().toString();
        // The two roles give the start and length of the hit within the sample. Cutting there must
        // yield the word in the spelling of the text, not the capitals that were typed.
        QCOMPARE(text.mid(sample.data(SearchResultTable::SampleHitStartRole).toInt(),
                          sample.data(SearchResultTable::SampleHitLengthRole).toInt()),
                 QStringLiteral("bhagavā"));
        QVERIFY(text.contains(QStringLiteral("Tena samayena buddho bhagavā verañjāyaṃ")));
    }

    // Off at first; the choice is remembered for the next window.
    void ignoringDiacriticsIsRemembered()
    {
        m_context.frmVinayaDM->vLanguageSutta = 0;
        QVERIFY(!m_window->cbIgnoreDiacritics->isChecked());
        QCOMPARE(m_window->cbIgnoreDiacritics->text(), QStringLiteral("Bỏ dấu"));
        // With the box off, plain letters do not match the Pali letters with diacritics, so
        // nothing is found.
        search(*m_window, "savatthi nidanam");
        QCOMPARE(shownIds(*m_window), QList<int>{});
        // Results on show follow the box at once.
        QSignalSpy shown(m_window.get(), &TfrmSearchSutas::resultsShown);
        // Enter is not pressed: the change of the box alone has to repeat the search.
        m_window->cbIgnoreDiacritics->setChecked(true);
        QVERIFY(shown.wait());
        QCOMPARE(shownIds(*m_window), QList<int>{2});
        // The new window is made before the assignment destroys the old one, so the choice has to
        // be stored when the box changes and not when the window closes.
        m_window = std::make_unique<TfrmSearchSutas>(m_context, m_record.host());
        QVERIFY(m_window->cbIgnoreDiacritics->isChecked());
        // Also puts the stored choice back for the tests that follow.
        m_window->cbIgnoreDiacritics->setChecked(false);
        m_window = std::make_unique<TfrmSearchSutas>(m_context, m_record.host());
        QVERIFY(!m_window->cbIgnoreDiacritics->isChecked());
    }

    // The units are folded while the window waits for the reader, also after
    // a change of content language.
    void foldsTheUnitsWhileIdle()
    {
        // Nothing has been typed. The folding goes on in idle time, so the test polls while the
        // event loop runs.
        QTRY_VERIFY(m_window->foldedCanon()->held(ContentLanguage::Vietnamese));
        // The test canon has four units, and each one must be there before the folded text can
        // stand for the canon.
        QCOMPARE(m_window->foldedCanon()->held(ContentLanguage::Vietnamese)->units.size(), 4);
        m_context.frmVinayaDM->vLanguageSutta = 0;
        QTRY_VERIFY(m_window->foldedCanon()->held(ContentLanguage::Pali));
    }

    void titleColumnFollowsTheContentLanguage_data()
    {
        QTest::addColumn<int>("contentLang");
        QTest::addColumn<bool>("paliShown");
        QTest::addColumn<bool>("vietnameseShown");
        QTest::newRow("Pali") << 0 << true << false;
        QTest::newRow("Vietnamese") << 1 << false << true;
        // The two texts together go under their Vietnamese titles.
        QTest::newRow("Pali-Vietnamese") << 10 << false << true;
        // Neither of the two columns: the test expects the English one from the language number.
        QTest::newRow("English") << 2 << false << false;
    }
    // English titles for the English text, whose units are searched like the others.
    void titleColumnFollowsTheContentLanguage()
    {
        QFETCH(int, contentLang);
        QFETCH(bool, paliShown);
        QFETCH(bool, vietnameseShown);
        // Changed before the search, as the columns are checked once its results are on show.
        m_context.frmVinayaDM->vLanguageSutta = contentLang;
        search(*m_window, "buddho");
        QCOMPARE(!m_window->gtvSutas->isColumnHidden(SearchResultTable::NAME_VIC_PAL), paliShown);
        QCOMPARE(!m_window->gtvSutas->isColumnHidden(SearchResultTable::NAME_VIC_VIE), vietnameseShown);
        QCOMPARE(!m_window->gtvSutas->isColumnHidden(SearchResultTable::NAME_VIC_ENG), contentLang == 2);
        QVERIFY(!m_window->gtvSutas->isColumnHidden(SearchResultTable::SAMPLE_TEXT));
    }

    void noResultStillHighlightsAndCountsZero_data()
    {
        QTest::addColumn<int>("interfaceLang");
        QTest::addColumn<QString>("label");
        QTest::newRow("Vietnamese") << 0 << "Kết quả tìm kiếm: 0 bài, 0 lần trong bản Việt";
        QTest::newRow("English") << 1 << "Result: 0 units, 0 hits in the Vietnamese text";
        // A number beyond the two interface languages gets the English wording.
        QTest::newRow("other language") << 2 << "Result: 0 units, 0 hits in the Vietnamese text";
    }
    void noResultStillHighlightsAndCountsZero()
    {
        QFETCH(int, interfaceLang);
        QFETCH(QString, label);
        // A search with one result first, so that the empty one has something to replace.
        search(*m_window, "sāvatthī");
        // Changed with the window open: the next result line has to be in the new language.
        m_context.gInterfaceLang = InterfaceLanguageAt(interfaceLang);
        search(*m_window, "nowhere at all");
        QCOMPARE(m_window->mdSearchResult->rowCount(), 0);
        // An empty result is still a result. The list is inactive only when there is no search to
        // show, as after a blank text.
        QVERIFY(m_window->mdSearchResult->isActive());
        QCOMPARE(m_window->lbResult->text(), label);
        // Still only the unit of the first search: with no result, nothing is opened.
        QCOMPARE(m_record.located, QList<int>{2});
        // The highlight is passed on even so, in place of the one for the earlier text.
        QCOMPARE(m_record.highlighted.last(), QStringLiteral("nowhere at all"));
    }

    void blankTextClosesWithoutAScan()
    {
        TfrmSearchSutas &w = *m_window;
        search(w, "sāvatthī");
        QCOMPARE(shownIds(w), QList<int>{2});
        w.edSearchText->setText("   ");
        // Typing alone already clears the find text, before Enter is pressed.
        QCOMPARE(m_record.findTexts.last(), QString());
        // Copied after the typing, so that the comparisons below show what Enter adds, which is
        // nothing.
        const RecordingHost before = m_record;
        QTest::keyClick(w.edSearchText, Qt::Key_Return);
        QVERIFY(!w.mdSearchResult->isActive());
        QCOMPARE(w.mdSearchResult->rowCount(), 0);
        QVERIFY(w.lbResult->isHidden());
        QVERIFY(!w.isSearching());
        QCOMPARE(m_record.findTexts, before.findTexts);
        QCOMPARE(m_record.located, before.located);
        QCOMPARE(m_record.highlighted, before.highlighted);
    }

    void clearEmptiesTheBoxAndTheResults()
    {
        TfrmSearchSutas &w = *m_window;
        search(w, "sāvatthī");
        w.acClear->trigger();
        QCOMPARE(w.edSearchText->text(), QString());
        QCOMPARE(m_record.findTexts.last(), QString());
        QVERIFY(!w.mdSearchResult->isActive());
        QVERIFY(w.lbResult->isHidden());
        QVERIFY(!w.isSearching());
    }

    void closingClearsTheFindTextAndDestroysTheWindow()
    {
        // Closing destroys this window, so the unique pointer must give it up or it would be
        // deleted twice.
        QPointer<TfrmSearchSutas> w = m_window.release();
        search(*w, "sāvatthī");
        QCOMPARE(m_record.findTexts.last(), QStringLiteral("sāvatthī"));
        w->close();
        // The find text is cleared during the close; the destruction follows later from the event
        // loop, so that one is polled.
        QCOMPARE(m_record.findTexts.last(), QString());
        QTRY_VERIFY(w.isNull());
    }

    void aDamagedUnitLeavesTheWindowUsable()
    {
        // A canon of its own, because the damage would spoil the shared one for the other tests.
        TestProgramFolder folder;
        folder.writeConnectionSettings();
        folder.buildCanon();
        folder.makeCanonWritable();
        Context context = ContextIn(folder.path());
        TfrmVinayaDM dm(context);
        context.frmVinayaDM = &dm;
        QVERIFY(dm.open(folder.filePath("Kelmora")));
        // The byte FF never occurs in UTF-8. The rest of the text holds the words searched for
        // below, so unit 1 would be listed if it could be read.
        StoreRawContent(dm, 1, "CONTENT_VIC_VIE", QByteArray("<p>\xFF Vào lúc bấy giờ</p>"));
        {
            TfrmSearchSutas w(context, m_record.host());
            search(w, "vào lúc bấy giờ");
            // Unit 1 is left out of the list and of the counts, and the search goes on through the
            // units after it.
            QCOMPARE(shownIds(w), (QList<int>{2, 3, 4}));
            QCOMPARE(w.lbResult->text(), QStringLiteral("Kết quả tìm kiếm: 3 bài, 3 lần trong bản Việt"));
            QVERIFY(QApplication::overrideCursor() == nullptr);
            // A second search shows that the failure left nothing behind that would block the
            // window.
            search(w, "sāvatthī");
            QCOMPARE(shownIds(w), QList<int>{2});
        }
    }

    void searchesThePartChosenInTheTree()
    {
        TfrmSearchSutas &w = *m_window;
        m_record.chosen = TreeChoice{TreeChoice::Kind::Heading, 2, QStringLiteral("Bộ Pārājika")};
        // The list is opened and closed once after the choice in the tree is set, so that its
        // entry can take up the heading.
        w.cbScope->showPopup();
        w.cbScope->hidePopup();
        w.cbScope->setCurrentIndex(TfrmSearchSutas::ScopeTree);
        QCOMPARE(w.cbScope->currentText(), QStringLiteral("Trong: Bộ Pārājika"));
        search(w, "thế tôn");
        // Unit 4 holds these words too, as the search of the whole canon in the next test shows,
        // but it lies outside this book.
        QCOMPARE(shownIds(w), (QList<int>{1, 2, 3}));
        // The scope stays on the book while a result moves the tree elsewhere.
        m_record.chosen = TreeChoice{TreeChoice::Kind::Unit, 3, QStringLiteral("Điều Pārājika thứ nhì")};
        // The list is not opened again, so the scope must not move. Had it followed the tree to
        // unit 3, only that unit would be listed.
        search(w, "vào lúc");
        QCOMPARE(shownIds(w), (QList<int>{1, 2, 3}));
        // Kept for the next window.
        m_window = std::make_unique<TfrmSearchSutas>(m_context, m_record.host());
        QCOMPARE(m_window->cbScope->currentIndex(), int(TfrmSearchSutas::ScopeTree));
        // The scope is remembered, so it goes back to the whole canon for the tests that follow.
        m_window->cbScope->setCurrentIndex(TfrmSearchSutas::ScopeCanon);
    }

    void searchesWithinThePreviousResults()
    {
        TfrmSearchSutas &w = *m_window;
        w.cbScope->setCurrentIndex(TfrmSearchSutas::ScopeResults);
        // Nothing to narrow yet: the whole canon.
        search(w, "thế tôn");
        QCOMPARE(shownIds(w), (QList<int>{1, 2, 3, 4}));
        search(w, "rājagaha");
        // Narrows the four units just found to one, and this one is now the set for the next
        // search.
        QCOMPARE(shownIds(w), QList<int>{3});
        search(w, "thế tôn");
        // The same words found four units before. Now they find one, since each search looks only
        // in the results of the last.
        QCOMPARE(shownIds(w), QList<int>{3});
        w.cbScope->setCurrentIndex(TfrmSearchSutas::ScopeCanon);
    }

    // By book and chapter, the groups adding up to the result line.
    void groupsTheResultsByBookAndChapter()
    {
        TfrmSearchSutas &w = *m_window;
        w.cbGrouped->setChecked(true);
        // The box changes the page at once, before there is a search to show.
        QCOMPARE(w.pgResults->currentWidget(), w.tvGroups);
        search(w, "thế tôn");
        QCOMPARE(w.lbResult->text(), QStringLiteral("Kết quả tìm kiếm: 4 bài, 5 lần trong bản Việt"));
        const QAbstractItemModel &groups = *w.tvGroups->model();
        QCOMPARE(groups.rowCount(), 2);
        // The books add up to the result line: 3 + 1 units make 4, and 4 + 1 hits make 5.
        QCOMPARE(groups.index(0, 0).data().toString(), QStringLiteral("Bộ Pārājika — 3 bài, 4 lần"));
        QCOMPARE(groups.index(1, 0).data().toString(), QStringLiteral("Đại phẩm — 1 bài, 1 lần"));
        // The first chapter within the first book; chapters carry counts of their own.
        const QModelIndex verañja = groups.index(0, 0, groups.index(0, 0));
        QCOMPARE(verañja.data().toString(), QStringLiteral("Chương Verañja — 1 bài, 2 lần"));
        // The first unit is current, and opening another goes to it.
        QCOMPARE(m_record.located, QList<int>{1});
        const QModelIndex unit3 = groups.index(2, 0, groups.index(0, 0));
        // Ties the entry in the tree to its row in the flat list: unit 3 is the third result, so
        // row 2.
        QCOMPARE(unit3.data(SearchResultGroups::ResultRowRole).toInt(), 2);
        w.tvGroups->setCurrentIndex(unit3);
        QCOMPARE(m_record.located, (QList<int>{1, 3}));
        // Kept for the next window, which shows the list flat once told.
        m_window = std::make_unique<TfrmSearchSutas>(m_context, m_record.host());
        QVERIFY(m_window->cbGrouped->isChecked());
        // Takes the remembered choice back as well.
        m_window->cbGrouped->setChecked(false);
        QCOMPARE(m_window->pgResults->currentWidget(), m_window->gtvSutas);
    }

    // With the Pali texts shown, a Vietnamese term is searched as its Pali terms.
    void searchesThePaliOfAVietnameseTerm()
    {
        TfrmSearchSutas &w = *m_window;
        m_record.paliTerms.insert(QStringLiteral("tỳ xá li"), {QStringLiteral("vesāliyaṃ"), QStringLiteral("rājagahe")});
        m_context.frmVinayaDM->vLanguageSutta = 1;
        search(w, "tỳ xá li");
        // In the Vietnamese text the term is searched as it is, so the line with Pali terms stays
        // away.
        QVERIFY(w.pnPaliTerms->isHidden());
        m_context.frmVinayaDM->vLanguageSutta = 0;
        search(w, "tỳ xá li");
        QVERIFY(!w.pnPaliTerms->isHidden());
        QCOMPARE(w.lbPaliTerms->text(), QStringLiteral("Tìm bản Pāli:"));
        QCOMPARE(chipTexts(w), (QStringList{"vesāliyaṃ", "rājagahe"}));
        // A unit needs only one of the terms: vesāliyaṃ brings unit 2 and rājagahe unit 3.
        QCOMPARE(shownIds(w), (QList<int>{2, 3}));
        w.paliTermChips().at(1)->setChecked(false);
        // The same text once more keeps the reader's choice of terms, so the second one stays off.
        search(w, "tỳ xá li");
        QCOMPARE(shownIds(w), QList<int>{2});
        // Another text has no Pali terms: the line goes.
        search(w, "bhagavā");
        QVERIFY(w.pnPaliTerms->isHidden());
        QCOMPARE(shownIds(w), (QList<int>{1, 2, 3}));
        // Beside the Vietnamese text, which holds the term as typed, its Pali terms are only offered.
        m_context.frmVinayaDM->vLanguageSutta = 10;
        m_record.paliTerms.insert(QStringLiteral("thế tôn"), {QStringLiteral("vesāliyaṃ")});
        search(w, "thế tôn");
        QVERIFY(!w.pnPaliTerms->isHidden());
        QVERIFY(!w.paliTermChips().at(0)->isChecked());
        // The text as typed was searched. The offered term alone would have brought only unit 2.
        QCOMPARE(shownIds(w), (QList<int>{1, 2, 3}));
        m_context.frmVinayaDM->vLanguageSutta = 0;
        // A text that may be Pali itself is searched as typed; its terms are only offered.
        m_record.paliTerms.insert(QStringLiteral("rājagahe"), {QStringLiteral("vesāliyaṃ")});
        search(w, "rājagahe");
        QVERIFY(!w.pnPaliTerms->isHidden());
        QVERIFY(!w.paliTermChips().at(0)->isChecked());
        // Again only the text as typed: unit 3 holds it, while the offered term would have added
        // unit 2.
        QCOMPARE(shownIds(w), QList<int>{3});
        // ... and searched when the text as typed finds nothing, the line showing what was.
        m_record.paliTerms.insert(QStringLiteral("vesali"), {QStringLiteral("vesāliyaṃ")});
        search(w, "vesali");
        QCOMPARE(shownIds(w), QList<int>{2});
        // Checked by the window itself, so the reader sees which term led to the result.
        QVERIFY(w.paliTermChips().at(0)->isChecked());
    }

    void patternsAndNearWordsFromTheBox()
    {
        TfrmSearchSutas &w = *m_window;
        m_context.frmVinayaDM->vLanguageSutta = 0;
        search(w, "vesāl* -kūṭāgārasālāyaṃ");
        // The star stands for the rest of a word and the minus leaves out units holding the word
        // after it. Unit 2, which has vesāliyaṃ, falls away for that reason.
        QCOMPARE(shownIds(w), QList<int>{});
        search(w, "ver*");
        QCOMPARE(shownIds(w), QList<int>{1});
        // The pattern counts each word it fits, so one unit can have several hits from different
        // forms.
        QCOMPARE(w.mdSearchResult->at(0).hitCount, 3);
        w.cbNear->setChecked(true);
        // The two words stand three apart by the window's count: a limit of 2 finds nothing, a
        // limit of 3 finds three units.
        w.seNearWords->setValue(2);
        search(w, "viharati buddho");
        QCOMPARE(shownIds(w), QList<int>{});
        w.seNearWords->setValue(3);
        search(w, "viharati buddho");
        QCOMPARE(shownIds(w), (QList<int>{1, 2, 3}));
        w.cbNear->setChecked(false);
        // A reader is told why a text finds nothing.
        w.edSearchText->setText("-bhagavā");
        QTest::keyClick(w.edSearchText, Qt::Key_Return);
        QVERIFY(!w.lbResult->isHidden());
        QCOMPARE(w.lbResult->text(),
                 QStringLiteral("Hãy gõ ít nhất một từ cần tìm, ngoài các từ loại trừ bằng dấu -."));
    }

    // The search button stands before the clear button; Down opens the last
    // searches, newest first; Esc clears the box, then closes the window.
    void smallThingsReadersAsked()
    {
        QPointer<TfrmSearchSutas> w = m_window.release();
        QVERIFY(buttonX(*w->edSearchText, w->acSearch) >= 0);
        // The missing button was ruled out for the search action just above; its -1 would pass
        // this comparison.
        QVERIFY(buttonX(*w->edSearchText, w->acSearch) < buttonX(*w->edSearchText, w->acClear));
        search(*w, "sāvatthī");
        search(*w, "thế tôn");
        // A text searched again moves to the front of the history and is not listed twice, which
        // the match below counts.
        search(*w, "sāvatthī");
        QCOMPARE(w->cpHistory->model()->index(0, 0).data().toString(), QStringLiteral("sāvatthī"));
        QCOMPARE(w->cpHistory->model()->index(1, 0).data().toString(), QStringLiteral("thế tôn"));
        QVERIFY(w->cpHistory->model()->rowCount() <= 20);
        // The -1 asks for all matches instead of the first, so a repeated entry would show up in
        // the size.
        QCOMPARE(w->cpHistory->model()->match(w->cpHistory->model()->index(0, 0), Qt::DisplayRole,
                                              QStringLiteral("sāvatthī"), -1, Qt::MatchExactly)
                     .size(),
                 1);
        QTest::keyClick(w->edSearchText, Qt::Key_Down);
        QVERIFY(w->cpHistory->popup()->isVisible());
        // Hidden so that the Escape below is for the box and not for the open list.
        w->cpHistory->popup()->hide();
        QTest::keyClick(w->edSearchText, Qt::Key_Escape);
        QCOMPARE(w->edSearchText->text(), QString());
        // The first Escape only clears the box. The second finds it empty and closes the window.
        QVERIFY(w->isVisible());
        QTest::keyClick(w->edSearchText, Qt::Key_Escape);
        QTRY_VERIFY(w.isNull());
        // The history is kept for the next window.
        TfrmSearchSutas next(m_context, m_record.host());
        QCOMPARE(next.cpHistory->model()->index(1, 0).data().toString(), QStringLiteral("thế tôn"));
    }

    // The window with the real main window: the result opens there, highlighted.
    void firstResultOpensInTheMainWindowHighlighted()
    {
        // Leaves the window shown by the main window as the only search window.
        m_window.reset();
        TestProgramFolder folder;
        folder.writeConnectionSettings();
        folder.buildCanon();
        {
            Session session;
            QVERIFY(session.start(folder.filePath("Kelmora")));
            TfrmMain *main = session.mainWindow();
            // Starts on unit 1, so that reaching unit 2 below can only be the work of the search.
            main->LocateVinaya(1);
            QPointer<TfrmSearchSutas> w =
                TfrmSearchSutas::ShowSearchWindow(main->windows(), session.context(), main->searchHost());
            QVERIFY(w);
            QCOMPARE(w->parentWidget(), main);
            search(*w, "sāvatthī");
            QCOMPARE(main->CurrentTreeIdVic(), 2);
            QCOMPARE(main->vFindSuttaStr, QStringLiteral("sāvatthī"));
            // Polled because the unit loads and is marked after the search has returned.
            QTRY_COMPARE(yellowMarks(*main->ebContent), 1);

            // A new search opening the same unit shows only its own words, across a paragraph break.
            search(*w, "Kūṭāgāra. Duyên");
            QCOMPARE(main->CurrentTreeIdVic(), 2);
            // One hit, although it is marked in two pieces, one in each paragraph, as the next
            // check shows.
            QTRY_COMPARE(PageAnswers::highlighter(*main->ebContent).hitCount(HighlightLayer::Search), 1);
            QCOMPARE(PageAnswers::evaluate(*main->ebContent, "Array.from(document.querySelectorAll('[data-kelmora-highlight]'))"
                                    ".map(function (m) { return m.textContent; }).join('|')")
                         .toString(),
                     QStringLiteral("Kūṭāgāra.|Duyên"));
            // A pattern's hits are highlighted as they stand in the text, here across a tag.
            search(*w, "kūṭāgā*. duy?n");
            QCOMPARE(main->CurrentTreeIdVic(), 2);
            QTRY_COMPARE(PageAnswers::highlighter(*main->ebContent).hitCount(HighlightLayer::Search), 1);
            // The hits are the words found in the unit, in small letters, not the pattern that was
            // typed.
            QCOMPARE(main->vFindSuttaHits(2), QStringList{"kūṭāgāra. duyên"});
            // A blank one takes them off.
            w->edSearchText->setText("  ");
            // Typing the blanks is enough; Enter is not pressed.
            QTRY_COMPARE(allMarks(*main->ebContent), 0);
            search(*w, "sāvatthī");
            QTRY_COMPARE(yellowMarks(*main->ebContent), 1);

            // Without diacritics the pane finds the same hits; F3 and Shift+F3
            // step through them, wrapping round, wherever the keyboard is.
            w->cbIgnoreDiacritics->setChecked(true);
            search(*w, "the ton");
            QCOMPARE(main->CurrentTreeIdVic(), 1);
            // The list and the pane count the same hits.
            QCOMPARE(w->mdSearchResult->at(0).hitCount, 2);
            // The first hit is the current one from the start. Polled, as the number comes only
            // once the page has been marked.
            QTRY_COMPARE(w->lbHit->text(), QStringLiteral("lần 1 / 2"));
            QTest::keyClick(w->edSearchText, Qt::Key_F3);
            QCOMPARE(w->lbHit->text(), QStringLiteral("lần 2 / 2"));
            // Sent to the main window this time: the same two hits are stepped through, and after
            // the last comes the first.
            QTest::keyClick(main, Qt::Key_F3);
            QCOMPARE(w->lbHit->text(), QStringLiteral("lần 1 / 2"));
            // Backwards from the first hit leads round to the last.
            QTest::keyClick(w->edSearchText, Qt::Key_F3, Qt::ShiftModifier);
            QCOMPARE(w->lbHit->text(), QStringLiteral("lần 2 / 2"));
            w->cbIgnoreDiacritics->setChecked(false);

            // Found again, and restored when minimised.
            w->showMinimized();
            // While a search window is open, asking for one returns it and makes no second one.
            QCOMPARE(TfrmSearchSutas::ShowSearchWindow(main->windows(), session.context(), main->searchHost()),
                     w.data());
            QVERIFY(!w->isMinimized());

            w->close();
            QCOMPARE(main->vFindSuttaStr, QString());
            QTRY_VERIFY(w.isNull());
            // Once destroyed, the window is no longer in the list, so the next request would make
            // a new one.
            QVERIFY(main->windows().find(TfrmSearchSutas::WindowName) == nullptr);
            // Goes by way of unit 1 so that unit 2, which was highlighted before, has to be loaded
            // afresh.
            main->LocateVinaya(1);
            main->LocateVinaya(2);
            // Needed before the count: a page that has not loaded has no marks either, and the
            // check would prove nothing.
            QVERIFY(PageAnswers::waitForDocument(*main->ebContent));
            QCOMPARE(allMarks(*main->ebContent), 0);
        }
    }
};

int main(int argc, char *argv[])
{
    // Comes before the application object, as in the printing tests.
    HtmlView::prepareEngine();
    KelmoraApplication app(argc, argv);
    // Declared after the application, so its windows and database are gone before the application
    // ends.
    TestSearchSutas test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_searchsutas.moc"
