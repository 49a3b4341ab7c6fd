/*
 * Types awkward text into the tree filter, the search box, the marks browser and the dictionary of
 * one running session, then checks which rows are listed and that no message box appeared.
 * initTestCase builds the databases, starts the session and stores a single mark; the tests share
 * all of this, so each one clears its box or closes its window at the end. The rows come from the
 * _data functions, and the dictionary rows serve two tests, one through the window and one
 * straight against the data module.
 */
#include "PageAnswers.h"
#include "DictionaryBuilder.h"
#include "ModalCatcher.h"
#include "TestProgramFolder.h"
#include "TestRegistry.h"
#include "shared/Context.h"
#include "app/KelmoraApplication.h"
#include "app/Session.h"
#include "canon/VinayaDM.h"
#include "db/DataSet.h"
#include "dictionary/DictionaryDM.h"
#include "dictionary/DictionaryWindow.h"
#include "dictionary/WordListModel.h"
#include "canon/CanonTree.h"
#include "main/MainWindow.h"
#include "marks/ClientsDM.h"
#include "marks/FocusHighlight.h"
#include "marks/MarkCommands.h"
#include "search/SearchResultTable.h"
#include "search/SearchSutas.h"
#include "webview/HtmlView.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>

namespace {

// Plain letters, so nothing but the length is put to the test.
const QString Long(100000, QLatin1Char('a'));
const QString LongWildcards(100000, QLatin1Char('%'));
// QString stores UTF-16 units unchecked, so half a surrogate pair can be typed although it has no
// valid UTF-8 form.
const QString LoneHigh(QChar(0xD800));
const QString LoneLow(QChar(0xDC00));
const QString RightToLeftMark(QChar(0x200F));
// "thứ" with its marks as combining characters; the stored titles are composed.
const QString DecomposedThu = QStringLiteral("thu\u031B\u0301");

// QCOMPARE compares lists in order, so results are sorted to meet the ascending ids in the data
// rows. Duplicates stay: a unit listed twice fails the comparison.
QList<int> sorted(QList<int> ids)
{
    std::sort(ids.begin(), ids.end());
    return ids;
}

} // namespace

// Hostile text in every text box: SQL metacharacters, wildcards, a 100,000
// character string, control characters, broken UTF-16, bidirectional marks
// and combining sequences. No crash, no error box, and the results the boxes
// define: the tree filter is a LIKE pattern, the search box a literal text.
class TestBadInput : public QObject
{
    Q_OBJECT

    TestRegistry m_registry;
    // Declared before the session: members are destroyed in reverse order, so the folder outlives
    // the program running on it.
    TestProgramFolder m_folder;
    std::unique_ptr<Session> m_session;

    // Reads the tree's data set, not the widget. Ids below 1000 count as units; treeFilter expects
    // the remaining rows to be the headings.
    QList<int> shownUnits() const
    {
        const data::DataSet &tree = *m_session->mainWindow()->qryTreeSutas;
        QList<int> units;
        for (int row = 0; row < tree.rowCount(); ++row) {
            const int id = tree.value(row, tree.fieldIndex("ID_VIC")).toInt();
            if (id < 1000)
                units << id;
        }
        return sorted(units);
    }

private slots:
    void initTestCase()
    {
        QApplication::setApplicationDisplayName("Kelmora 1.0");
        m_folder.writeConnectionSettings();
        m_folder.buildCanon();
        m_folder.buildUser();
        const QString dictSample = TestProgramFolder::sourceDir() + "/tests/data/dict-sample";
        DictionaryBuilder::build(m_folder.client(), dictSample, dictSample + "/dpd",
                                 m_folder.filePath(TfrmDictionaryDM::DatabaseFileName));
        // The session starts on finished databases, so everything is built above. A QVERIFY that
        // fails in here makes QtTest skip all the test functions.
        m_session = std::make_unique<Session>();
        QVERIFY(m_session->start(m_folder.filePath("Kelmora")));
        // Checked apart from start(): most rows below expect an empty list, which says little
        // unless the dictionary and the marks are really there.
        QVERIFY(m_session->context().frmDictionaryDM->vIsOKDictionary);
        QVERIFY(m_session->context().frmClientsDM->vIsOKClients);
        // The mark added below is listed only if its unit is in the unit list, so that list is
        // filled from the main tree here.
        m_session->context().frmClientsDM->FillUnitListIfEmpty(*m_session->context().frmVinayaDM->trVinaya);
        data::DataSet &marks = *m_session->context().frmClientsDM->qryFocus;
        marks.open();
        marks.append();
        // marksSearchBox finds this one mark by "Thế Tôn" in its name and by "Verañja" in its
        // keywords, so its expected counts are 1 or 0.
        marks.setValue("NAME_FOC", QStringLiteral("Lời dạy của đức Thế Tôn"));
        marks.setValue("KEYWORD_FOC", QStringLiteral("giới; Verañja"));
        marks.setValue("NIK_SUT", 6);
        // A unit of the unit list, so that the mark is listed.
        marks.setValue("NIC_SUT", 1101);
        m_session->context().frmClientsDM->PostFocus();
    }
    void cleanupTestCase() { m_session.reset(); }

    void treeFilter_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QList<int>>("units");
        // Vietnamese titles: 1 "Chương Verañja", 2 "Điều Pārājika thứ nhất",
        // 3 "Điều Pārājika thứ nhì", 4 "Đại phẩm thứ nhất".
        QTest::newRow("plain") << "thứ" << QList<int>{2, 3, 4};
        QTest::newRow("quote") << "'" << QList<int>{};
        // Were the text to become part of the statement, this condition would hold for every row
        // and list all the units.
        QTest::newRow("quoted statement") << "thứ' or '1'='1" << QList<int>{};
        // If this ever ran, the rows after it that expect units would fail, as the canon would be
        // empty.
        QTest::newRow("statement end and comment") << "; delete from VINAYA_CONTENT; --" << QList<int>{};
        QTest::newRow("comment start") << "thứ --" << QList<int>{};
        QTest::newRow("percent matches all") << "%" << QList<int>{1, 2, 3, 4};
        QTest::newRow("underscore matches all") << "_" << QList<int>{1, 2, 3, 4};
        // The underscore stands for one character: "nh_t" fits "nhất" in units 2 and 4, but not
        // "nhì" in unit 3.
        QTest::newRow("wildcards inside") << "%thứ nh_t" << QList<int>{2, 4};
        QTest::newRow("1,000 characters, cut at the box's limit") << QString(1000, QLatin1Char('x')) << QList<int>{};
        // The closing x keeps the 130 blanks inside the text; without it, trimming would leave
        // "thứ", which lists 2, 3 and 4.
        QTest::newRow("longer than any title") << QStringLiteral("thứ") + QString(130, QLatin1Char(' ')) + "x"
                                               << QList<int>{};
        QTest::newRow("100,000 characters") << Long << QList<int>{};
        QTest::newRow("100,000 wildcards, too long to bind") << LongWildcards << QList<int>{};
        // Control characters at the ends are trimmed, so this gives the same units as the plain
        // row; one inside the text is kept and matches no title.
        QTest::newRow("control characters around") << "\x01\tthứ\x1f\x7f" << QList<int>{2, 3, 4};
        // A hex escape takes in every hex digit that follows, so the letter after \x01 must not be
        // one of a to f.
        QTest::newRow("control character inside") << "th\x01ứ" << QList<int>{};
        QTest::newRow("lone high surrogate") << LoneHigh << QList<int>{};
        QTest::newRow("lone low surrogate after text") << "thứ" + LoneLow << QList<int>{};
        QTest::newRow("right-to-left mark") << RightToLeftMark + "thứ" << QList<int>{};
        // The filter does not compose what is typed: these five characters differ from the three
        // of the stored "thứ". The search box does compose, see its own row.
        QTest::newRow("combining sequence") << DecomposedThu << QList<int>{};
        QTest::newRow("combining mark alone") << QStringLiteral("\u0301") << QList<int>{};
    }
    void treeFilter()
    {
        QFETCH(QString, typed);
        QFETCH(QList<int>, units);
        // The expected ids belong to the Vietnamese titles, so that view is chosen for each row.
        m_session->mainWindow()->ViewSuttaName(ContentLanguage::Vietnamese);
        auto *filter = m_session->mainWindow()->findChild<QLineEdit *>("edFilter");
        ModalCatcher catcher;
        filter->setText(typed);
        // setText sends no key event. End supplies one without changing the text.
        QTest::keyClick(filter, Qt::Key_End);
        // left() returns a shorter text whole, so this one comparison covers both the cut and the
        // uncut rows.
        QCOMPARE(filter->text(), typed.left(CanonTree::FilterLength));
        QCOMPARE(shownUnits(), units);
        QCOMPARE(m_session->mainWindow()->qryTreeSutas->rowCount() - units.size(), 5); // every heading stays
        QCOMPARE(catcher.texts(), QStringList());
        // Empties the filter, again with a key, so that the next test does not start from a
        // narrowed tree.
        filter->clear();
        QTest::keyClick(filter, Qt::Key_End);
    }

    void searchBox_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QList<int>>("units");
        QTest::newRow("plain") << "Thế Tôn" << QList<int>{1, 2, 3, 4};
        QTest::newRow("ascii letters any case") << "VERAñJ" << QList<int>{1};
        // Differs from the row above only in the capital Ñ, so case must also be ignored outside
        // ASCII.
        QTest::newRow("other letters any case") << "VERAÑJ" << QList<int>{1};
        QTest::newRow("quote") << "'" << QList<int>{};
        QTest::newRow("statement end and comment") << "'; delete from VINAYA_CONTENT; --" << QList<int>{};
        QTest::newRow("wildcards are literal") << "%" << QList<int>{};
        QTest::newRow("underscore is literal") << "_" << QList<int>{};
        QTest::newRow("1,000 characters, cut at the box's limit") << QString(1000, QLatin1Char('x')) << QList<int>{};
        QTest::newRow("longer than any title") << QStringLiteral("thứ") + QString(130, QLatin1Char(' ')) + "x"
                                               << QList<int>{};
        QTest::newRow("100,000 characters") << Long << QList<int>{};
        QTest::newRow("control characters around") << "\x01Thế Tôn\x1f" << QList<int>{1, 2, 3, 4};
        QTest::newRow("control character inside") << "Thế\x01Tôn" << QList<int>{};
        QTest::newRow("lone high surrogate") << LoneHigh << QList<int>{};
        QTest::newRow("lone low surrogate after text") << "Thế Tôn" + LoneLow << QList<int>{};
        QTest::newRow("right-to-left mark") << RightToLeftMark + "Thế Tôn" << QList<int>{};
        // e with U+0302 and U+0301 composes to ế, and o with U+0302 to ô, which makes this the
        // plain "Thế Tôn".
        QTest::newRow("combining sequence composes") << QStringLiteral("The\u0302\u0301 To\u0302n") << QList<int>{1, 2, 3, 4};
        QTest::newRow("markup") << "<script>alert(1)</script>" << QList<int>{};
        // A mathematical bold T, two UTF-16 units long; it is not taken for an ordinary T.
        QTest::newRow("letter beyond the basic plane") << QStringLiteral("\U0001D413hế Tôn") << QList<int>{};
    }
    void searchBox()
    {
        QFETCH(QString, typed);
        QFETCH(QList<int>, units);
        TfrmMain &main = *m_session->mainWindow();
        TfrmSearchSutas *window =
            TfrmSearchSutas::ShowSearchWindow(main.windows(), m_session->context(), main.searchHost());
        QVERIFY(window);
        ModalCatcher catcher;
        window->edSearchText->setText(typed);
        QCOMPARE(window->edSearchText->text(), typed.left(TfrmSearchSutas::MaxSearchLength));
        QTest::keyClick(window->edSearchText, Qt::Key_Return);
        // The scan runs beside the window.
        QTRY_VERIFY(!window->isSearching());
        QList<int> found;
        for (int row = 0; row < window->mdSearchResult->rowCount(); ++row)
            found << window->mdSearchResult->at(row).idVic;
        QCOMPARE(sorted(found), units);
        // The reading pane highlights the text in every unit opened meanwhile.
        m_session->mainWindow()->LocateVinaya(1);
        // Waiting for the page gives a message box raised while it loads the chance to appear
        // before the catcher is read.
        PageAnswers::waitForDocument(*m_session->mainWindow()->ebContent);
        QCOMPARE(catcher.texts(), QStringList());
        window->acClearExecute();
    }

    void marksSearchBox_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("listed");
        QTest::newRow("plain, any case") << "thế tôn" << 1;
        QTest::newRow("keyword") << "VERAÑJA" << 1;
        QTest::newRow("quote") << "'" << 0;
        QTest::newRow("statement end and comment") << "'; delete from SUTTA_TEXT_FOCUS; --" << 0;
        // A pattern here too, as in the tree filter. It also shows that the delete statement in
        // the row above left the mark in place.
        QTest::newRow("percent matches all") << "%" << 1;
        QTest::newRow("100,000 characters, cut to the box") << Long << 0;
        // Unlike the tree filter and the search box, this box does not trim control characters, so
        // they spoil the match.
        QTest::newRow("control characters are not blanks") << "\x01Thế\x1f" << 0;
        QTest::newRow("lone high surrogate") << LoneHigh << 0;
        QTest::newRow("right-to-left mark") << RightToLeftMark + "Thế" << 0;
        QTest::newRow("combining sequence") << QStringLiteral("The\u0302\u0301") << 0;
    }
    // Typed into the marks browser's search box: the list follows each key.
    void marksSearchBox()
    {
        QFETCH(QString, typed);
        QFETCH(int, listed);
        acOrganizationExecute(m_session->mainWindow()->windows(), m_session->context());
        auto *browser = m_session->mainWindow()->findChild<TfrmFocusHighlight *>("frmFocusHighlight");
        QVERIFY(browser);
        ModalCatcher catcher;
        browser->edSearch->setText(typed);
        QTest::keyClick(browser->edSearch, Qt::Key_End);
        // The browser narrows the same data set that initTestCase added the mark to, so its row
        // count is the length of the list.
        QCOMPARE(m_session->context().frmClientsDM->qryFocus->rowCount(), listed);
        QCOMPARE(catcher.texts(), QStringList());
        browser->close();
    }

    void dictionarySearchBox_data() { dictionaryLookups_data(); }
    // Typed into the dictionary window: the list follows after the typing pause.
    void dictionarySearchBox()
    {
        QFETCH(QString, typed);
        QFETCH(bool, listsAll);
        m_session->context().options.gDictionaryType = 1;
        // A window of its own for each row, destroyed at the end of the function, so no typed text
        // carries over.
        TfrmDictionary window(m_session->context(), *m_session->context().frmDictionaryDM);
        window.show();
        ModalCatcher catcher;
        QElapsedTimer clock;
        clock.start();
        // Delete at the end changes nothing but is an editing key: the list
        // follows after the typing pause.
        window.edSearchWord->setText(typed);
        // Delete leaves the text alone only when the cursor is at the end with nothing selected.
        window.edSearchWord->end(false);
        QTest::keyClick(window.edSearchWord, Qt::Key_Delete);
        QCOMPARE(window.edSearchWord->text(), typed.left(window.edSearchWord->maxLength()));
        QTRY_COMPARE(window.qryWords->rowCount() > 0, listsAll);
        // Leaves time for a late look-up to raise a message box before the catcher is read.
        QTest::qWait(300);
        QCOMPARE(catcher.texts(), QStringList());
        // Includes the 300 ms wait above. QTRY_COMPARE alone would accept a slower list, as it
        // waits up to five seconds by default.
        QVERIFY2(clock.elapsed() < 3000, qPrintable(QString::number(clock.elapsed())));
    }

    void dictionaryLookups_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("listsAll");
        QTest::newRow("quote") << "'" << false;
        QTest::newRow("statement end and comment") << "'; delete from WORDS; --" << false;
        QTest::newRow("wildcards") << "%_" << false;
        QTest::newRow("100,000 characters") << Long << false;
        QTest::newRow("100,000 wide characters") << QString(100000, QChar(0x1EA1)) << false;
        QTest::newRow("longer than a headword") << QString(64, QLatin1Char('a')) << false;
        // U+1EA1 takes three bytes in UTF-8, so these 100 characters make 300 bytes.
        QTest::newRow("longer than a headword in bytes") << QString(100, QChar(0x1EA1)) << false;
        QTest::newRow("longer than the check procedure takes") << QString(8001, QLatin1Char('a')) << false;
        // The one row that trims to nothing, hence the only one that lists words.
        QTest::newRow("control characters only") << "\x01\x02" << true;
        QTest::newRow("lone high surrogate") << LoneHigh << false;
        QTest::newRow("right-to-left mark") << RightToLeftMark + "a" << false;
        QTest::newRow("combining mark alone") << QStringLiteral("\u0301") << false;
    }
    // None of these is a headword of any direction, so no look-up finds one;
    // a search text that trims to nothing lists the whole direction.
    void dictionaryLookups()
    {
        QFETCH(QString, typed);
        QFETCH(bool, listsAll);
        // No box cuts the text here: the full 100,000 characters reach the data module.
        const QString searchText = DictionaryStatements::searchText(typed);
        const QString mixer = DictionaryStatements::searchTextMixer(typed);
        QElapsedTimer clock;
        clock.start();
        for (int dictType : {1, 5}) {
            const auto list = m_session->context().frmDictionaryDM->openWordList(dictType, searchText, mixer);
            QCOMPARE(!list->fetch(10).isEmpty(), listsAll);
            // These two take the text as typed and must find nothing, even in the control
            // character row whose list is full.
            QVERIFY(!m_session->context().frmDictionaryDM->wordContent(dictType, typed, true));
            QVERIFY(!m_session->context().frmDictionaryDM->checkWord(dictType, typed));
        }
        // Typing answers at once, however long the text.
        QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
    }

    // Handed over by the main window's look-up, to a new window and then to the
    // open one: the text reaches the search box as it was, and no error box.
    void lookedUpFromTheMainWindow()
    {
        ModalCatcher catcher;
        for (const QString &typed : {QStringLiteral("'; delete from WORDS; --"), QStringLiteral("%_")}) {
            m_session->mainWindow()->LookupWord(typed);
            auto *window =
                qobject_cast<TfrmDictionary *>(m_session->mainWindow()->windows().find(ModelessWindows::Dictionary));
            // Also stops the test when no window is open, since the cast of a null pointer gives
            // null.
            QVERIFY(window);
            QCOMPARE(window->edSearchWord->text(), typed);
        }
        // The second look-up must have reused the window opened by the first.
        QCOMPARE(m_session->mainWindow()->findChildren<TfrmDictionary *>().size(), 1);
        QCOMPARE(catcher.texts(), QStringList());
        m_session->mainWindow()->windows().find(ModelessWindows::Dictionary)->close();
    }
};

int main(int argc, char *argv[])
{
    // The engine is prepared before the application object exists; keep this order. The test
    // object comes last, so it is destroyed while the application is still there.
    HtmlView::prepareEngine();
    KelmoraApplication app(argc, argv);
    TestBadInput test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_badinput.moc"
