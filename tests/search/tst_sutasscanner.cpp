/*
 * Tests the search for typed text in canon units, from the folding of one HTML string up to
 * results delivered by signals. The lowest level builds a SutasMatcher and a FoldedText straight
 * from strings, with no database. Above it, OpenCanon builds a database from a corpus and runs
 * whole scans through SearchNow or SutasScanner, and the top level drives SearchRunner and waits
 * for its signals. Three canons are opened once in initTestCase and shared by the tests that only
 * read; tests that need special or damaged content build their own. Expected lists are compared in
 * order, so they check the ranking as well as the matches.
 */
#include "SearchCorpus.h"
#include "TestContext.h"
#include "TestRegistry.h"
#include "canon/VinayaDM.h"
#include "fb/FbConnection.h"
#include "search/HitCursor.h"
#include "search/ResultGroups.h"
#include "search/SearchRunner.h"
#include "search/SutasMatcher.h"
#include "search/SutasScanner.h"
#include "shared/Functions.h"

#include <QSignalSpy>

#include <QTest>

#include <memory>

using TextFolding::Diacritics;

namespace {

// A canon database of one corpus, open through the canon data module.
struct OpenCanon
{
    // The order of these three members matters: the context is made from the folder's path and the
    // data module from the context. They are destroyed in reverse, so the data module goes before
    // the folder it was opened in.
    TestProgramFolder folder;
    Context context = ContextIn(folder.path());
    TfrmVinayaDM dm{context};

    // Runs once, before the first search: the folder gets its settings and its database, and the
    // data module then opens that database. The result is false when the opening fails, which
    // callers check with QVERIFY.
    bool open(const QString &corpusDir)
    {
        folder.writeConnectionSettings();
        folder.buildCanon(corpusDir);
        folder.makeCanonWritable();
        // The context now points into this same object, so an OpenCanon must stay where it was
        // built; a copy or a move would leave the pointer on the old data module. The tests hold
        // it as a local or through a unique_ptr.
        context.frmVinayaDM = &dm;
        return dm.open(folder.filePath(QStringLiteral("Kelmora")));
    }

    // A folded canon of its own for each call: nothing folded yet.
    std::shared_ptr<FoldedCanon> freshCanon() const
    {
        return std::make_shared<FoldedCanon>(CanonSource::Of(*dm.dbVinaya));
    }
    // Folds on first use and then hands out the same canon, so later searches of this database
    // share the languages already folded. Content changed in the database must therefore be stored
    // before the first call, or a fresh canon must be used.
    const std::shared_ptr<FoldedCanon> &canon()
    {
        if (!m_canon)
            m_canon = freshCanon();
        return m_canon;
    }
    // Keeps only the hits. A test that needs the counts of examined or failed units, or the
    // stopped flag, takes the whole SearchOutcome instead.
    QVector<SutasHit> search(const QString &text, ContentLanguage language, Diacritics diacritics = Diacritics::Keep)
    {
        return SearchNow(canon(), text, language, diacritics).hits;
    }

private:
    std::shared_ptr<FoldedCanon> m_canon;
};

// The order of the hits is kept, so comparing the ids also checks the order in which units are
// returned.
QList<int> idsOf(const QVector<SutasHit> &hits)
{
    QList<int> ids;
    for (const SutasHit &hit : hits)
        ids << hit.idVic;
    return ids;
}

// One unbroken run without blanks. An excerpt that has to begin inside it finds no word start, and
// its exact length can be counted.
QString filler(int length)
{
    return QString(length, QLatin1Char('x'));
}

// The blank after each word lets the next word follow directly: "Saṅgho " + words(10) + "bhikkhu"
// gives ten words between the two, so bhikkhu is the 11th word after Saṅgho.
QString words(int count)
{
    return QStringLiteral("kho ").repeated(count);
}

QList<int> countsOf(const QVector<SutasHit> &hits)
{
    QList<int> counts;
    for (const SutasHit &hit : hits)
        counts << hit.hitCount;
    return counts;
}

// Scans on the calling thread with a query that is already parsed, which lets a test use patterns,
// nearness, AnyOf and scopes. Diacritics are kept, and the default scope covers the whole corpus.
SearchOutcome scanned(const std::shared_ptr<FoldedCanon> &canon, const SearchQuery &query, ContentLanguage language,
                      const SearchScope &scope = {})
{
    SutasScanner scanner(canon, SearchRequest{query, language, Diacritics::Keep, scope});
    return scanner.scan();
}

} // namespace

// Qt Test runs the private slots in the order of their declaration, with initTestCase first and
// cleanupTestCase last. A slot whose name ends in _data fills the table for the slot of the same
// name and is not run as a test itself.
class TestSutasScanner : public QObject
{
    Q_OBJECT

    TestRegistry m_registry;
    std::unique_ptr<OpenCanon> m_sample;
    // Each corpus is declared before the canon built from it, so it is destroyed after that canon.
    std::unique_ptr<SearchCorpus> m_edgeCorpus;
    std::unique_ptr<OpenCanon> m_edges;
    std::unique_ptr<SearchCorpus> m_patternCorpus;
    std::unique_ptr<OpenCanon> m_patterns;

private slots:
    // A QVERIFY that fails here makes Qt Test skip the test functions, so they can use the three
    // canons without checking the pointers.
    void initTestCase()
    {
        m_sample = std::make_unique<OpenCanon>();
        QVERIFY(m_sample->open(TestProgramFolder::sampleCorpusDir()));
        // Each unit holds one edge. Unit 1 has the word in three letter cases, broken up by a tag,
        // a run of blanks and a line break; unit 2 has kathina in attributes, unit 3 in its
        // visible text. Units 4 and 5 have uposatha, but not in Vietnamese. Units 6 and 7 place
        // the hit 200 and 10 characters into the text, to try both ends of the excerpt.
        m_edgeCorpus = std::make_unique<SearchCorpus>(QVector<SearchUnit>{
            {1, "Paṭhamo", "Thứ nhất", {{"vie", "<p>Ba lần: <b>Dhamma</b>   một, DHAMMA hai,\r\ndhamma ba.</p>"}}},
            {2, "Dutiyo", "Thứ nhì", {{"vie", "<p title=\"kathina\" class=\"kathina\">nội dung khác</p>"}}},
            {3, "Tatiyo", "Thứ ba", {{"vie", "<p>Lễ <i>kathina</i> cuối mùa &amp; hết.</p>"}}},
            {4, "Catuttho", "Thứ tư", {{"pli", "<p>uposatha</p>"}}},
            {5, "Pañcamo", "Thứ năm", {{"vie", ""}, {"pli-vie", "<p>uposatha</p>"}}},
            {6, "Chaṭṭho", "Thứ sáu",
             {{"vie", "<p>" + filler(200) + "điểm kết " + filler(50 - 9) + "</p>"}}},
            {7, "Sattamo", "Thứ bảy", {{"vie", "<p>" + filler(10) + "điểm giữa " + filler(300) + "</p>"}}},
        });
        m_edges = std::make_unique<OpenCanon>();
        QVERIFY(m_edges->open(m_edgeCorpus->path()));
        // Two books: A with chapters 3 and 4, B with chapter 6 and a unit of its own.
        m_patternCorpus = std::make_unique<SearchCorpus>(
            QVector<SearchUnit>{
                {10, "A", "A", {{"pli", "<p>Tena kho pana samayena bhikkhu <b>saṅghaṃ</b> upasaṅkami.</p>"}}, 3},
                {11, "B", "B", {{"pli", "<p>Bhikkhave, bhikkhunī ca bhikkhuniyo ca.</p>"}}, 3},
                {12, "C", "C", {{"pli", "<p>Abhikkhu gacchati; bhikkh saṅgho.</p>"}}, 4},
                {13, "D", "D", {{"pli", "<p>Saṅgho " + words(10) + "bhikkhu.</p>"}}, 6},
                {14, "E", "E", {{"pli", "<p>Kiṃ kāraṇā? Saṅghassa kāraṇā.</p>"}}, 5}},
            QVector<SearchHeading>{{2, 1, "Bộ A", "Pāḷi A"}, {3, 2, "Chương A1", "A1"}, {4, 2, "Chương A2", "A2"},
             {5, 1, "Bộ B", "Pāḷi B"}, {6, 5, "Chương B1", "B1"}});
        m_patterns = std::make_unique<OpenCanon>();
        QVERIFY(m_patterns->open(m_patternCorpus->path()));
    }

    // Closes the canons in the reverse order of their opening, while the test object and its
    // corpora still exist.
    void cleanupTestCase()
    {
        m_patterns.reset();
        m_edges.reset();
        m_sample.reset();
    }

    // What the reader sees is what is found, however it is typed.
    void matchesTheTextAsSeen_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("ignoreDiacritics");
        QTest::addColumn<int>("hits");
        QTest::newRow("Đ folds to đ") << "<p>Đức Phật dạy, đức Phật</p>" << "đức phật" << false << 2;
        QTest::newRow("ĐỨC typed finds đức") << "<p>đức Phật</p>" << "ĐỨC PHẬT" << false << 1;
        QTest::newRow("Ā folds to ā") << "<p>āyasmā ānando</p>" << "Ānando" << false << 1;
        QTest::newRow("ASCII case still folds") << "<p>SAVATTHI</p>" << "savatthi" << false << 1;
        QTest::newRow("ṁ typed finds ṃ") << "<p>evaṃ me sutaṃ</p>" << "evaṁ" << false << 1;
        QTest::newRow("ṃ typed finds ṁ") << "<p>evaṁ me sutaṁ</p>" << "sutaṃ" << false << 1;
        QTest::newRow("diacritics kept: base letters miss") << "<p>saṅghādisesa</p>" << "sanghadisesa" << false << 0;
        QTest::newRow("diacritics kept: other marks miss") << "<p>Thế Tôn</p>" << "Thê Tôn" << false << 0;
        QTest::newRow("diacritics ignored: base letters find") << "<p>saṅghādisesa</p>" << "sanghadisesa" << true << 1;
        QTest::newRow("diacritics ignored: đ is d, ừ is u") << "<p>Đừng đi</p>" << "dung di" << true << 1;
        QTest::newRow("diacritics ignored: marks typed too") << "<p>Thế Tôn</p>" << "thê tổn" << true << 1;
        QTest::newRow("diacritics ignored: ṁ and m") << "<p>evaṁ</p>" << "evam" << true << 1;
        // The typed e is followed by a circumflex and an acute as separate characters, while the
        // text has the single letter ế. Both sides must be brought to one form before they are
        // compared.
        QTest::newRow("typed decomposed finds composed") << "<p>Thế Tôn</p>" << "The\u0302\u0301 To\u0302n" << false << 1;
        QTest::newRow("inline tag joins a word") << "<p>Th<b>ế</b> Tôn</p>" << "thế tôn" << false << 1;
        // The blank stands before a tag that does not part words. It must survive when the tag is
        // dropped, or the text would read "atthi[kalandagāmo]".
        QTest::newRow("blank before an inline tag stays")
            << "<p>atthi <font color=\"#808080\">[kalandagāmo]</font></p>" << "atthi [kalandagāmo" << false << 1;
        // The end of a paragraph, the raw line break and the next paragraph's start would each
        // give a blank; together they must give one, or the single typed blank would not match.
        QTest::newRow("paragraphs part by one blank") << "<p>pakkāmi.</p>\r\n<p>25. atha</p>" << "pakkāmi. 25."
                                                       << false << 1;
        QTest::newRow("line break tag parts words") << "<p>Tri!<br>Lúc</p>" << "tri! lúc" << false << 1;
        QTest::newRow("raw line break is a blank") << "<p>tụng)\r\nVào</p>" << "tụng) vào" << false << 1;
        QTest::newRow("table cells part words") << "<tr><td>bhagavā</td><td>Thế Tôn</td></tr>" << "bhagavā thế"
                                                 << false << 1;
        QTest::newRow("blank runs and no-break spaces collapse") << "<p>a \t&nbsp; b</p>" << "a b" << false << 1;
        QTest::newRow("typed blank runs collapse") << "<p>Thế Tôn</p>" << "  thế \t tôn " << false << 1;
        // 7871 in decimal and 1EBF in hexadecimal are the same character, ế, so both notations
        // must decode to what is typed.
        QTest::newRow("entities decoded") << "<p>mùa &amp; hết &#7871; &#x1EBF;</p>" << "& hết ế ế" << false << 1;
        QTest::newRow("curly quotes as straight") << "<p>‘nibbhogo’ti</p>" << "'nibbhogo'ti" << false << 1;
        QTest::newRow("soft hyphen is invisible") << "<p>saṅghā&shy;disesa</p>" << "saṅghādisesa" << false << 1;
        // The > inside the quoted value does not close the tag. If it did, the rest of the value
        // would leak into the text and the typed characters would be found.
        QTest::newRow("quoted > inside a tag") << "<p title=\"a > b\">khác</p>" << "b\">khác" << false << 0;
        // The apostrophe stands in a value without quotes, so it must not open a quoted part.
        // Taken as an opening quote, it would swallow the > and the text after it.
        QTest::newRow("stray quote inside a tag") << "<font face=Segoe's>Thế</font> Tôn" << "thế tôn" << false
                                                  << 1;
        QTest::newRow("attribute value is not text") << "<p title=\"kathina\">khác</p>" << "kathina" << false << 0;
        QTest::newRow("tag name is not text") << "<p>khác</p>" << "p" << false << 0;
        // Here the content between the style tags is dropped too, not just the tags. The paragraph
        // holds x, so a hit for p could come only from the style rule or the comment.
        QTest::newRow("style and comment are not text") << "<style>p {}</style><!-- p --><p>x</p>" << "p" << false
                                                         << 0;
        QTest::newRow("a lone < is text") << "<p>1 < 2</p>" << "1 < 2" << false << 1;
        // The search goes on after the end of a hit: aaaa holds aa at 0 and at 2, which makes 2.
        // Starting again one letter further on would give 3.
        QTest::newRow("occurrences do not overlap") << "<p>aaaa</p>" << "aa" << false << 2;
        // The mark typed in front is kept as part of the query. As the text has no such mark,
        // nothing matches, although the letters after it are there.
        QTest::newRow("right-to-left mark typed is found nowhere") << "<p>Thế Tôn</p>" << "\u200FThế Tôn" << false << 0;
        // The text character lies outside the basic plane and takes two UTF-16 units, its plain
        // form takes one. Folding thus changes the length here, and positions in folded text
        // cannot be taken as positions in the original.
        QTest::newRow("diacritics ignored: a compatibility ideograph is its plain one")
            << QStringLiteral("<p>\U0002F87E</p>") << QStringLiteral("\u5D6E") << true << 1;
        // With marks ignored nothing is left of this query. An empty query must give 0 hits rather
        // than match at each position.
        QTest::newRow("a mark alone, ignored, is found nowhere") << "<p>Thế Tôn</p>" << "\u0301" << true << 0;
    }
    void matchesTheTextAsSeen()
    {
        QFETCH(QString, html);
        QFETCH(QString, typed);
        QFETCH(bool, ignoreDiacritics);
        QFETCH(int, hits);
        // The typed text and the HTML are folded separately, by the matcher and by FoldedText, and
        // meet only in match(). A rule changed on one side alone shows up here as a wrong count.
        SutasMatcher matcher(typed, ignoreDiacritics ? Diacritics::Ignore : Diacritics::Keep);
        QCOMPARE(matcher.match(FoldedText::Of(html.toUtf8())).count, hits);
    }

    // Units folded ahead, for another language or under way, change nothing
    // in what a search finds; each language is folded once.
    void unitsFoldedAheadGiveTheSameResults()
    {
        // The reference result comes from a canon on which nothing was prepared; the one prepared
        // ahead is then held to the same ids in the same order.
        const QList<int> expected = idsOf(SearchNow(m_sample->freshCanon(), "thế tôn", ContentLanguage::Vietnamese).hits);
        QCOMPARE(expected, (QList<int>{1, 2, 3, 4}));
        const std::shared_ptr<FoldedCanon> ahead = m_sample->freshCanon();
        // Pali is asked for first, so the Vietnamese search meets a canon that was also given
        // another language to fold.
        ahead->prepare(ContentLanguage::Pali);
        ahead->prepare(ContentLanguage::Vietnamese);
        QCOMPARE(idsOf(SearchNow(ahead, "thế tôn", ContentLanguage::Vietnamese).hits), expected);
        // Asks for what the canon already holds after the search. The pointer is kept so that the
        // next search can be shown to use the same object.
        const std::shared_ptr<const FoldedLanguage> vietnamese = ahead->held(ContentLanguage::Vietnamese);
        QVERIFY(vietnamese);
        QVERIFY(ahead->language(ContentLanguage::Pali));
        SearchNow(ahead, "thế tôn", ContentLanguage::Vietnamese);
        // Compares the two pointers, not the contents: equality means the language was not folded
        // a second time by the search in between.
        QCOMPARE(ahead->held(ContentLanguage::Vietnamese), vietnamese);
        // Under twice the stored text: its markup is not held.
        QVERIFY(vietnamese->heldBytes() < 2 * vietnamese->storedBytes);
    }

    void excerptStartsBeforeTheHit_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("excerpt");
        QTest::addColumn<QString>("hit");
        QTest::newRow("from the start of the text") << "<p>Vào lúc bấy giờ, đức Thế Tôn ngự</p>" << "thế tôn"
                                                    << "Vào lúc bấy giờ, đức Thế Tôn ngự" << "Thế Tôn";
        // Counting back from the hit, "hai" starts 37 characters before it and "một" 41. The limit
        // of 40 falls inside "một", so the excerpt moves on to the next word, "hai".
        QTest::newRow("at most 40 before, from a word's start")
            << "<p>" + filler(30) + " một hai ba bốn năm sáu bảy tám chín mười Thế Tôn ngự</p>" << "THẾ TÔN"
            << "hai ba bốn năm sáu bảy tám chín mười Thế Tôn ngự" << "Thế Tôn";
        // "Thế Tôn " takes 8 characters, which leaves 119 of the 300 filler letters: 8 + 119 =
        // 127.
        QTest::newRow("at most 127 in all") << "<p>Thế Tôn " + filler(300) + "</p>" << "thế tôn"
                                           << "Thế Tôn " + filler(119) << "Thế Tôn";
        // 3000 repeats put the hit 24000 visible characters in, with tags all the way. "lời dạy "
        // is 8 characters, so the 40 before the hit are exactly five repeats, and a position that
        // drifted over the tags would show at once.
        QTest::newRow("deep in a long unit") << "<p>" + QString("lời <b>dạy</b><br>").repeated(3000) + "Thế Tôn ngự</p>"
                                             << "thế tôn" << QString("lời dạy ").repeated(5) + "Thế Tôn ngự" << "Thế Tôn";
        // The long word and the blank after it make 39 characters, so the 40th character back is
        // the blank before that word. The excerpt must begin after this blank and not with it.
        QTest::newRow("no blank in front")
            << "<p>" + filler(30) + " " + QString("abcdefghij").repeated(3) + "abcdefgh Thế Tôn</p>" << "thế tôn"
            << QString("abcdefghij").repeated(3) + "abcdefgh Thế Tôn" << "Thế Tôn";
        // The hit shown is the first in the text, even though the second is spelled just as typed.
        // The excerpt keeps the letter case of the text, not that of the query or of the folded
        // form.
        QTest::newRow("first of several, own letter case") << "<p>Dhamma một,<br>DHAMMA hai</p>" << "DHAMMA"
                                                           << "Dhamma một, DHAMMA hai" << "Dhamma";
        QTest::newRow("diacritics ignored") << "<p>Saṅghādisesa.</p>" << "sanghadisesa" << "Saṅghādisesa."
                                            << "Saṅghādisesa";
    }
    void excerptStartsBeforeTheHit()
    {
        QFETCH(QString, html);
        QFETCH(QString, typed);
        QFETCH(QString, excerpt);
        QFETCH(QString, hit);
        // The name of the data row chooses the mode. Renaming the row "diacritics ignored" would
        // run it with diacritics kept, and it would no longer match.
        SutasMatcher matcher(typed, QTest::currentDataTag() == QByteArray("diacritics ignored") ? Diacritics::Ignore
                                                                                               : Diacritics::Keep);
        // The excerpt is cut from these bytes with the help of the folded text, so both must come
        // from the same HTML. The folded form alone could not give back "Thế Tôn" with its
        // capitals.
        const QByteArray bytes = html.toUtf8();
        const FoldedText folded = FoldedText::Of(bytes);
        const Excerpt shown = matcher.excerpt(bytes, folded, matcher.match(folded));
        QCOMPARE(shown.text, excerpt);
        // The start of the hit counts from the beginning of the excerpt, not of the unit, so it
        // can be used directly to mark the hit in the shown text.
        QCOMPARE(shown.text.mid(shown.hitStart, shown.hitLength), hit);
    }

    // With diacritics ignored, the units with the letters as typed come first.
    void exactUnitsComeFirst()
    {
        SearchCorpus corpus({{1, "A", "A", {{"vie", "<p>Tang chung</p>"}}},
                             {2, "B", "B", {{"vie", "<p>Tăng chúng, Tăng chúng</p>"}}},
                             {3, "C", "C", {{"vie", "<p>tầng chưng</p>"}}},
                             {4, "D", "D", {{"vie", "<p>tăng chúng</p>"}}}});
        OpenCanon canon;
        QVERIFY(canon.open(corpus.path()));
        QCOMPARE(idsOf(canon.search("tăng chúng", ContentLanguage::Vietnamese)), (QList<int>{2, 4}));
        const QVector<SutasHit> hits = canon.search("tăng chúng", ContentLanguage::Vietnamese, Diacritics::Ignore);
        QCOMPARE(idsOf(hits), (QList<int>{2, 4, 1, 3}));
        QCOMPARE(hits.at(0).hitCount, 2);
        // Position 1 is unit 4, the last exact one, and position 2 is unit 1, the first that
        // matches by base letters alone. The flag must change right between them.
        QVERIFY(hits.at(1).exact && !hits.at(2).exact);
    }

    void searchesTheContentLanguage_data()
    {
        QTest::addColumn<int>("contentLang");
        QTest::addColumn<QString>("searchText");
        QTest::addColumn<QList<int>>("found");
        // The numbers are the stored form of the language and go through ContentLanguageOf: 0 is
        // Pali, 1 Vietnamese, 2 English and 10 bilingual.
        QTest::newRow("Pali") << 0 << "vesāliyaṃ" << QList<int>{2};
        QTest::newRow("Vietnamese") << 1 << "sāvatthī" << QList<int>{2};
        QTest::newRow("Vietnamese misses Pali") << 1 << "vesāliyaṃ" << QList<int>{};
        QTest::newRow("bilingual") << 10 << "vesālī" << QList<int>{2};
        // The bilingual text holds the whole of both texts.
        QTest::newRow("bilingual holds the Pali") << 10 << "vesāliyaṃ" << QList<int>{2};
        QTest::newRow("English") << 2 << "verañjā" << QList<int>{1};
    }
    void searchesTheContentLanguage()
    {
        QFETCH(int, contentLang);
        QFETCH(QString, searchText);
        QFETCH(QList<int>, found);
        QCOMPARE(idsOf(m_sample->search(searchText, ContentLanguageOf(contentLang))), found);
    }

    void fillsTheRowFromTheUnit()
    {
        const QVector<SutasHit> hits = m_sample->search("kūṭāgāra", ContentLanguage::Vietnamese);
        QCOMPARE(hits.size(), 1);
        QCOMPARE(hits.first().idVit, 2);
        QCOMPARE(hits.first().idVic, 2);
        QCOMPARE(hits.first().nameVie, QStringLiteral("Điều Pārājika thứ nhất"));
        QCOMPARE(hits.first().namePal, QStringLiteral("Paṭhamapārājikaṃ"));
        QCOMPARE(hits.first().hitCount, 1);
        // "ngự" starts 38 characters before the hit, within the limit of 40, and the word before
        // it would go past the limit. The end is the end of the unit's text.
        QCOMPARE(hits.first().sampleText, QStringLiteral("ngự tại Vesālī, Mahāvana, giảng đường Kūṭāgāra. Duyên khởi ở Sāvatthī."));
    }

    void findsThePlainTextOnly_data()
    {
        QTest::addColumn<int>("contentLang");
        QTest::addColumn<QString>("searchText");
        QTest::addColumn<QList<int>>("found");
        QTest::addColumn<QString>("sample");
        QTest::newRow("three times, one row at the first")
            << 1 << "DHAMMA" << QList<int>{1} << "Ba lần: Dhamma một, DHAMMA hai, dhamma ba.";
        // Unit 2 has the word twice, both times in attribute values, so unit 3 is the only one
        // expected.
        QTest::newRow("only inside a tag is not found") << 1 << "kathina" << QList<int>{3}
                                                        << "Lễ kathina cuối mùa & hết.";
        QTest::newRow("entities decoded") << 1 << "mùa & hết" << QList<int>{3} << "Lễ kathina cuối mùa & hết.";
        QTest::newRow("no file, empty file: never found") << 1 << "uposatha" << QList<int>{} << "";
        QTest::newRow("found in the language that has it") << 0 << "uposatha" << QList<int>{4} << "uposatha";
        // The 200 letters in front have no blank, so there is no word start to move to and the cut
        // falls exactly 40 before the hit. The excerpt is 40 + 9 + 41 = 90 characters and ends
        // with the text.
        QTest::newRow("40 before, 50 to the end")
            << 1 << "điểm kết" << QList<int>{6} << filler(40) + "điểm kết " + filler(41);
        // The hit starts at 10, less than 40, so the excerpt begins with the text. 10 + 10 + 107 =
        // 127 characters, and the rest of the 300 filler letters is cut off.
        QTest::newRow("cut at 127") << 1 << "điểm giữa" << QList<int>{7} << filler(10) + "điểm giữa " + filler(107);
    }
    void findsThePlainTextOnly()
    {
        QFETCH(int, contentLang);
        QFETCH(QString, searchText);
        QFETCH(QList<int>, found);
        QFETCH(QString, sample);
        const QVector<SutasHit> hits = m_edges->search(searchText, ContentLanguageOf(contentLang));
        QCOMPARE(idsOf(hits), found);
        // The uposatha row expects no hits, and first() on an empty vector is not allowed.
        if (!hits.isEmpty()) {
            QCOMPARE(hits.first().sampleText, sample);
            QVERIFY(hits.first().sampleText.size() <= SutasScanner::SampleLength);
        }
    }

    void skipsAUnitThatCannotBeReadAndGoesOn()
    {
        SearchCorpus corpus({{1, "A", "A", {{"vie", "<p>dhamma</p>"}}},
                             {2, "B", "B", {{"vie", "<p>dhamma</p>"}}},
                             {3, "C", "C", {{"vie", "<p>dhamma</p>"}}}});
        OpenCanon canon;
        QVERIFY(canon.open(corpus.path()));
        // C3 opens a two-byte UTF-8 sequence, but 28 cannot continue one, so the unit is not valid
        // UTF-8. It has to be stored before canon.canon() is first called, since that canon keeps
        // what it has folded.
        StoreRawContent(canon.dm, 2, "CONTENT_VIC_VIE", QByteArray("<p>\xC3\x28 dhamma</p>"));
        const SearchOutcome outcome = SearchNow(canon.canon(), "dhamma", ContentLanguage::Vietnamese);
        QCOMPARE(idsOf(outcome.hits), (QList<int>{1, 3}));
        // A unit that fails still counts as examined: 3 examined, 1 of them failed, 2 found.
        QCOMPARE(outcome.unitsExamined, 3);
        QCOMPARE(outcome.unitsFailed, 1);
        // The next scan runs as usual.
        QCOMPARE(idsOf(canon.search("dhamma", ContentLanguage::Vietnamese)), (QList<int>{1, 3}));
    }

    void readsTheTypedQuery_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("nearWords");
        // The enum values are passed as int, so the columns need no registered metatype.
        QTest::addColumn<int>("form");
        QTest::addColumn<int>("terms");
        QTest::addColumn<int>("excluded");
        QTest::addColumn<int>("problem");
        using F = SearchQuery::Form;
        using P = SearchQuery::Problem;
        QTest::newRow("plain text is a phrase") << "Thế Tôn" << 0 << int(F::Phrase) << 1 << 0 << int(P::None);
        QTest::newRow("a dash inside a word is text") << "cha-āpatti" << 0 << int(F::Phrase) << 1 << 0 << int(P::None);
        // With a blank on both sides the dash excludes nothing, and the whole of "a - b" stays one
        // phrase.
        QTest::newRow("a lone dash is text") << "a - b" << 0 << int(F::Phrase) << 1 << 0 << int(P::None);
        // Words in a row form one pattern, so the count of terms is 1 although two words are
        // typed.
        QTest::newRow("a star makes a pattern") << "bhikkh* saṅgh*" << 0 << int(F::Pattern) << 1 << 0 << int(P::None);
        QTest::newRow("an exclusion") << "bhikkh* -bhikkhunī" << 0 << int(F::Pattern) << 1 << 1 << int(P::None);
        // The quoted words count as one term: bhikkhu, "ca pana" and saṅgh* make 3.
        QTest::newRow("words near each other") << "bhikkhu \"ca pana\" saṅgh*" << 5 << int(F::Near) << 3 << 0
                                               << int(P::None);
        // A distance of 5 is given, but nearness needs two terms. The query becomes a pattern, so
        // the word has to match whole and not anywhere as a phrase does.
        QTest::newRow("one word is no nearness") << "bhikkhu" << 5 << int(F::Pattern) << 1 << 0 << int(P::None);
        QTest::newRow("a quote left open runs to the end") << "\"bhikkhu saṅgh" << 0 << int(F::Pattern) << 1 << 0
                                                             << int(P::None);
        // The form given in this row is not compared, because the test looks at the form only when
        // the query has no problem.
        QTest::newRow("exclusions only") << "-bhikkhu -saṅgho" << 0 << int(F::Pattern) << 0 << 2
                                         << int(P::OnlyExclusions);
    }
    void readsTheTypedQuery()
    {
        QFETCH(QString, typed);
        QFETCH(int, nearWords);
        QFETCH(int, form);
        QFETCH(int, terms);
        QFETCH(int, excluded);
        QFETCH(int, problem);
        const SearchQuery query = SearchQuery::Parse(typed, nearWords);
        QCOMPARE(int(query.problem), problem);
        if (query.problem == SearchQuery::Problem::None)
            QCOMPARE(int(query.form), form);
        QCOMPARE(query.terms.size(), terms);
        QCOMPARE(query.excluded.size(), excluded);
    }

    void findsPatternsAndNearWords_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("nearWords");
        QTest::addColumn<QList<int>>("found");
        QTest::addColumn<QList<int>>("counts");
        // Plain text also matches inside words: unit 11 counts 2, for bhikkhunī and bhikkhuniyo,
        // and unit 12 is found through Abhikkhu.
        QTest::newRow("plain text as today: anywhere") << "bhikkhu" << 0 << QList<int>{10, 11, 12, 13}
                                                       << QList<int>{1, 2, 1, 1};
        // The star may stand for no letters, so unit 12 is found by its word bhikkh. Abhikkhu does
        // not count, as the pattern must begin where the word begins. Unit 11 gives 3 because
        // bhikkhave now matches as well.
        QTest::newRow("star: the word's other letters") << "bhikkh*" << 0 << QList<int>{10, 11, 12, 13}
                                                        << QList<int>{1, 3, 1, 1};
        QTest::newRow("star first: the word's end") << "*kkhu" << 0 << QList<int>{10, 12, 13} << QList<int>{1, 1, 1};
        // One letter exactly: bhikkhunī fits, bhikkhuniyo has three letters after bhikkhun and
        // does not.
        QTest::newRow("question mark: one letter") << "bhikkhun?" << 0 << QList<int>{11} << QList<int>{1};
        // Unit 14 has kāraṇā twice, but only the first is followed by a question mark, so the
        // count is 1.
        QTest::newRow("question mark typed finds itself") << "kāraṇā?" << 0 << QList<int>{14} << QList<int>{1};
        QTest::newRow("case and niggahita as today") << "SAṄGHAṀ" << 0 << QList<int>{10} << QList<int>{1};
        // The exclusion drops unit 11 as a whole, along with its other words that match bhikkh*.
        QTest::newRow("a word left out") << "bhikkh* -bhikkhunī" << 0 << QList<int>{10, 12, 13}
                                         << QList<int>{1, 1, 1};
        QTest::newRow("an exact phrase, whole words") << "\"bhikkhu saṅghaṃ\"" << 0 << QList<int>{10}
                                                      << QList<int>{1};
        // The words must be neighbours in the typed order: "bhikkhu saṅghaṃ" in unit 10, where a
        // tag stands between them, and "bhikkh saṅgho" in unit 12. Unit 13 has both words, but the
        // other way round and far apart.
        QTest::newRow("words of a pattern in a row") << "bhikkh* saṅgh*" << 0 << QList<int>{10, 12}
                                                     << QList<int>{1, 1};
        // Unit 10 has them in the opposite order and still counts. Unit 12 is missing because its
        // Abhikkhu is not the whole word bhikkhu.
        QTest::newRow("near: within 2 words, any order") << "saṅgh* bhikkhu" << 2 << QList<int>{10}
                                                         << QList<int>{1};
        QTest::newRow("near: a word of its own") << "saṅgh* bhikkh" << 2 << QList<int>{12} << QList<int>{1};
        // In unit 13 the distance from saṅgho to bhikkhu is 11, counted as the difference of their
        // word positions, 0 and 11. A limit of 10 must miss it and the next row's 11 must find it.
        QTest::newRow("near: 11 words apart needs 11") << "saṅgho bhikkhu" << 10 << QList<int>{} << QList<int>{};
        QTest::newRow("near: 11 words apart") << "saṅgho bhikkhu" << 11 << QList<int>{13} << QList<int>{1};
        // Saṅghassa has kāraṇā on both sides in unit 14. Both lie within 3 words, yet the place
        // counts once.
        QTest::newRow("near: several places") << "kāraṇā saṅgh*" << 3 << QList<int>{14} << QList<int>{1};
    }
    void findsPatternsAndNearWords()
    {
        QFETCH(QString, typed);
        QFETCH(int, nearWords);
        QFETCH(QList<int>, found);
        QFETCH(QList<int>, counts);
        const SearchOutcome outcome = scanned(m_patterns->canon(), SearchQuery::Parse(typed, nearWords), ContentLanguage::Pali);
        QCOMPARE(idsOf(outcome.hits), found);
        QCOMPARE(countsOf(outcome.hits), counts);
    }

    // What the reading pane highlights: the text each hit covers.
    void tellsTheTextsTheHitsCover()
    {
        const std::shared_ptr<const FoldedLanguage> pali = m_patterns->canon()->language(ContentLanguage::Pali);
        // Gives a reference into the units held by pali, which must stay alive as long as the text
        // is used. The id has to be one of the corpus, because the search result is dereferenced
        // without a comparison to the end.
        const auto textOf = [&](int idVic) -> const FoldedText & {
            return std::find_if(pali->units.cbegin(), pali->units.cend(),
                                [idVic](const FoldedLanguage::Unit &unit) { return unit.idVic == idVic; })
                ->text;
        };
        // The texts come back folded, so "Bhikkhave" is expected in lower case.
        QCOMPARE(SutasMatcher(SearchQuery::Parse("bhikkh*"), Diacritics::Keep).hitTexts(textOf(11)),
                 (QStringList{"bhikkhave", "bhikkhunī", "bhikkhuniyo"}));
        // A nearness hit covers the stretch from the first word to the last in the order of the
        // text, not in the order typed.
        QCOMPARE(SutasMatcher(SearchQuery::Parse("saṅgh* bhikkhu", 2), Diacritics::Keep).hitTexts(textOf(10)),
                 QStringList{"bhikkhu saṅghaṃ"});
        // The Pali terms of a Vietnamese one: each found anywhere, as plain text is.
        const SearchOutcome anyOf = scanned(m_patterns->canon(), SearchQuery::AnyOf({"bhikkhun", "saṅghaṃ"}), ContentLanguage::Pali);
        QCOMPARE(idsOf(anyOf.hits), (QList<int>{10, 11}));
        // Unit 10 has saṅghaṃ once, and unit 11 has bhikkhun inside two words.
        QCOMPARE(countsOf(anyOf.hits), (QList<int>{1, 2}));
    }

    void searchesWithinAScope_data()
    {
        QTest::addColumn<SearchScope>("scope");
        QTest::addColumn<QList<int>>("found");
        QTest::newRow("whole canon") << SearchScope::Canon() << QList<int>{10, 11, 12, 13};
        // A heading takes in the units below its chapters: book 2 holds chapters 3 and 4, which
        // gives 10 and 11 from the first and 12 from the second.
        QTest::newRow("a book") << SearchScope::OfHeading(2) << QList<int>{10, 11, 12};
        QTest::newRow("a chapter") << SearchScope::OfHeading(3) << QList<int>{10, 11};
        QTest::newRow("a unit") << SearchScope::OfUnit(12) << QList<int>{12};
        // The units are listed out of order on purpose, and the result is in canon order. Unit 14
        // lies in the scope but has no word that matches, so it is not found.
        QTest::newRow("the previous results") << SearchScope::OfUnits({13, 11, 14}) << QList<int>{11, 13};
    }
    void searchesWithinAScope()
    {
        QFETCH(SearchScope, scope);
        QFETCH(QList<int>, found);
        QCOMPARE(idsOf(scanned(m_patterns->canon(), SearchQuery::Parse("bhikkh*"), ContentLanguage::Pali, scope).hits), found);
    }

    // Books and chapters in the tree's order, each result in one group, the groups adding up.
    void groupsResultsByBookAndChapter()
    {
        const std::shared_ptr<FoldedCanon> canon = m_patterns->canon();
        // The three words are chosen so that the five units are found, and rows 0 to 4 of the hits
        // are units 10 to 14.
        const SearchOutcome every = scanned(canon, SearchQuery::AnyOf({"bhikkh", "saṅgh", "kāraṇā"}), ContentLanguage::Pali);
        const QVector<ResultGroup> books = GroupResults(every.hits, *canon->outline());
        QCOMPARE(books.size(), 2);
        QCOMPARE(books.at(0).titles.vie, QStringLiteral("Bộ A"));
        QCOMPARE(books.at(0).chapters.size(), 2);
        // Rows are positions in the list of hits, not unit ids: 0 and 1 are units 10 and 11. Hits
        // reordered after grouping would make them point at other units.
        QCOMPARE(books.at(0).chapters.at(0).rows, (QVector<int>{0, 1}));
        QCOMPARE(books.at(0).chapters.at(1).rows, QVector<int>{2});
        QCOMPARE(books.at(1).chapters.size(), 1);
        // Unit 14 hangs from book B itself, so its row 4 is held by the book and not by a chapter.
        QCOMPARE(books.at(1).rows, QVector<int>{4});
        int units = 0;
        qsizetype hits = 0;
        for (const ResultGroup &book : books) {
            // A book's total is its own rows plus the units of its chapters: 0 + 2 + 1 = 3 for
            // book A and 1 + 1 = 2 for book B, together the 5 hits.
            int chapterUnits = int(book.rows.size());
            for (const ResultGroup &chapter : book.chapters)
                chapterUnits += chapter.units;
            QCOMPARE(chapterUnits, book.units);
            units += book.units;
            hits += book.hits;
        }
        QCOMPARE(units, int(every.hits.size()));
        QCOMPARE(hits, every.totalHits());
    }

    // A second search stops the first, whose results are never told.
    void aNewSearchStopsTheOneUnderWay()
    {
        // Nothing is folded in this canon yet, so the first search still has that work ahead of it
        // when the second one is started.
        SearchRunner runner(m_patterns->freshCanon());
        QSignalSpy finished(&runner, &SearchRunner::finished);
        const int first = runner.start(SearchRequest{SearchQuery::Parse("bhikkh*"), ContentLanguage::Pali, Diacritics::Keep, {}}, 10);
        const int second = runner.start(SearchRequest{SearchQuery::Parse("saṅgh*"), ContentLanguage::Pali, Diacritics::Keep, {}}, 10);
        QVERIFY(second != first);
        QVERIFY(finished.wait());
        // Delivers what is still queued for the runner before the signals are counted. A late
        // result of the first search would otherwise slip past the check for exactly one.
        QCoreApplication::sendPostedEvents(&runner);
        QCOMPARE(finished.size(), 1);
        const auto results = finished.first().first().value<SearchRunner::Results>();
        QCOMPARE(results.search, second);
        QCOMPARE(idsOf(results.outcome.hits), (QList<int>{10, 12, 13, 14}));
        // A scan told to stop before it starts finds nothing.
        std::stop_source stopped;
        stopped.request_stop();
        SutasScanner scanner(m_patterns->canon(), SearchRequest{SearchQuery::Parse("bhikkh*"), ContentLanguage::Pali, Diacritics::Keep, {}});
        const SearchOutcome outcome = scanner.scan(stopped.get_token());
        QVERIFY(outcome.stopped);
        QVERIFY(outcome.hits.isEmpty());
    }

    // The results come with the excerpts of the rows first shown; the others when asked for.
    void makesTheExcerptsOfTheRowsAskedFor()
    {
        SearchRunner runner(m_patterns->freshCanon());
        QSignalSpy finished(&runner, &SearchRunner::finished);
        QSignalSpy made(&runner, &SearchRunner::excerptsMade);
        // The last argument, 1, is the number of leading rows whose excerpts come with the
        // results. Row 0 therefore has one and row 1 has none yet.
        const int search = runner.start(
            SearchRequest{SearchQuery::Parse("bhikkh*"), ContentLanguage::Pali, Diacritics::Keep, {}}, 1);
        QVERIFY(finished.wait());
        const auto results = finished.first().first().value<SearchRunner::Results>();
        QCOMPARE(results.outcome.hits.size(), 4);
        QVERIFY(results.outcome.hits.at(0).hasExcerpt);
        QVERIFY(!results.outcome.hits.at(1).hasExcerpt);
        // The number returned by start() says which search the rows belong to. Rows 2 and 3 are
        // expected back, and "from" tells the receiver where to put them.
        runner.makeExcerpts(search, 2, 4);
        QVERIFY(made.wait());
        const auto excerpts = made.first().first().value<SearchRunner::Excerpts>();
        QCOMPARE(excerpts.from, 2);
        QCOMPARE(excerpts.rows.size(), 2);
        // Row 0 of this answer is row 2 of the results, which is unit 12.
        QCOMPARE(excerpts.rows.at(0).sampleText, QStringLiteral("Abhikkhu gacchati; bhikkh saṅgho."));
        // The hit marked is the separate word bhikkh. The same letters inside Abhikkhu stand
        // earlier in the excerpt but are no match for bhikkh*.
        QCOMPARE(excerpts.rows.at(0).sampleText.mid(excerpts.rows.at(0).sampleHitStart,
                                                     excerpts.rows.at(0).sampleHitLength),
                 QStringLiteral("bhikkh"));
    }

    void stepsThroughHitsRoundTheEnds_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<int>>("steps");
        QTest::addColumn<QList<int>>("visited");
        QTest::newRow("forward wraps to the first") << 3 << QList<int>{1, 1, 1} << QList<int>{1, 2, 0};
        QTest::newRow("back wraps to the last") << 3 << QList<int>{-1, -1} << QList<int>{2, 1};
        QTest::newRow("one hit stays") << 1 << QList<int>{1, -1} << QList<int>{0, 0};
        // Without hits the position is -1 and stays there in both directions, so wrapping must not
        // compute with a count of 0.
        QTest::newRow("no hits") << 0 << QList<int>{1, -1} << QList<int>{-1, -1};
    }
    void stepsThroughHitsRoundTheEnds()
    {
        QFETCH(int, count);
        QFETCH(QList<int>, steps);
        QFETCH(QList<int>, visited);
        HitCursor cursor;
        // Starts on hit 0. The list holds the position after each step, so the start itself is not
        // in it: from 0 with 3 hits, three steps forward give 1, 2, 0.
        cursor.reset(count, 0);
        QList<int> seen;
        for (const int direction : steps) {
            cursor.step(direction);
            seen << cursor.current();
        }
        QCOMPARE(seen, visited);
    }

    void trimsBlanksAndControlCharacters()
    {
        // Just the ends are trimmed, line breaks and tabs included; the double blank between the
        // words stays.
        QCOMPARE(TrimBlanksAndControls(u" \t sāvatthī  nidānaṃ\r\n "), QStringLiteral("sāvatthī  nidānaṃ"));
        QCOMPARE(TrimBlanksAndControls(u"   "), QString());
        // I, P and S become lower case, while Đ, Ạ and Ā lie outside ASCII and keep their case.
        QCOMPARE(LowerAsciiLetters("ĐẠI Phẩm SĀ"), QStringLiteral("ĐẠi phẩm sĀ"));
    }
};

// Runs the tests with a QCoreApplication and no GUI, which gives the event loop that the signal
// waits need. The moc output is included after the class because the Q_OBJECT class is declared in
// this source file and not in a header.
QTEST_GUILESS_MAIN(TestSutasScanner)
#include "tst_sutasscanner.moc"
