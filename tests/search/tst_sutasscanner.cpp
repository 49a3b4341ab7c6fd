#include "SearchCorpus.h"
#include "TestContext.h"
#include "TestRegistry.h"
#include "canon/VinayaDM.h"
#include "search/HitCursor.h"
#include "search/SutasMatcher.h"
#include "search/SutasScanner.h"
#include "shared/Functions.h"

#include <QTest>

#include <memory>

using TextFolding::Diacritics;

namespace {

// A canon database of one corpus, open through the canon data module.
struct OpenCanon
{
    TestProgramFolder folder;
    Context context = ContextIn(folder.path());
    TfrmVinayaDM dm{context};

    bool open(const QString &corpusDir)
    {
        folder.writeConnectionSettings();
        folder.buildCanon(corpusDir);
        folder.makeCanonWritable();
        return dm.open(folder.filePath(QStringLiteral("Kelmora")));
    }
};

QList<int> idsOf(const QVector<SutasHit> &hits)
{
    QList<int> ids;
    for (const SutasHit &hit : hits)
        ids << hit.idVic;
    return ids;
}

QString filler(int length)
{
    return QString(length, QLatin1Char('x'));
}

} // namespace

class TestSutasScanner : public QObject
{
    Q_OBJECT

    TestRegistry m_registry;
    std::unique_ptr<OpenCanon> m_sample;
    std::unique_ptr<SearchCorpus> m_edgeCorpus;
    std::unique_ptr<OpenCanon> m_edges;

private slots:
    void initTestCase()
    {
        m_sample = std::make_unique<OpenCanon>();
        QVERIFY(m_sample->open(TestProgramFolder::sampleCorpusDir()));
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
    }

    void cleanupTestCase()
    {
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
        QTest::newRow("typed decomposed finds composed") << "<p>Thế Tôn</p>" << "The\u0302\u0301 To\u0302n" << false << 1;
        QTest::newRow("inline tag joins a word") << "<p>Th<b>ế</b> Tôn</p>" << "thế tôn" << false << 1;
        QTest::newRow("blank before an inline tag stays")
            << "<p>atthi <font color=\"#808080\">[kalandagāmo]</font></p>" << "atthi [kalandagāmo" << false << 1;
        QTest::newRow("paragraphs part by one blank") << "<p>pakkāmi.</p>\r\n<p>25. atha</p>" << "pakkāmi. 25."
                                                       << false << 1;
        QTest::newRow("line break tag parts words") << "<p>Tri!<br>Lúc</p>" << "tri! lúc" << false << 1;
        QTest::newRow("raw line break is a blank") << "<p>tụng)\r\nVào</p>" << "tụng) vào" << false << 1;
        QTest::newRow("table cells part words") << "<tr><td>bhagavā</td><td>Thế Tôn</td></tr>" << "bhagavā thế"
                                                 << false << 1;
        QTest::newRow("blank runs and no-break spaces collapse") << "<p>a \t&nbsp; b</p>" << "a b" << false << 1;
        QTest::newRow("typed blank runs collapse") << "<p>Thế Tôn</p>" << "  thế \t tôn " << false << 1;
        QTest::newRow("entities decoded") << "<p>mùa &amp; hết &#7871; &#x1EBF;</p>" << "& hết ế ế" << false << 1;
        QTest::newRow("curly quotes as straight") << "<p>‘nibbhogo’ti</p>" << "'nibbhogo'ti" << false << 1;
        QTest::newRow("soft hyphen is invisible") << "<p>saṅghā&shy;disesa</p>" << "saṅghādisesa" << false << 1;
        QTest::newRow("quoted > inside a tag") << "<p title=\"a > b\">khác</p>" << "b\">khác" << false << 0;
        QTest::newRow("stray quote inside a tag") << "<font face=Segoe's>Thế</font> Tôn" << "thế tôn" << false
                                                  << 1;
        QTest::newRow("attribute value is not text") << "<p title=\"kathina\">khác</p>" << "kathina" << false << 0;
        QTest::newRow("tag name is not text") << "<p>khác</p>" << "p" << false << 0;
        QTest::newRow("style and comment are not text") << "<style>p {}</style><!-- p --><p>x</p>" << "p" << false
                                                         << 0;
        QTest::newRow("a lone < is text") << "<p>1 < 2</p>" << "1 < 2" << false << 1;
        QTest::newRow("occurrences do not overlap") << "<p>aaaa</p>" << "aa" << false << 2;
        QTest::newRow("right-to-left mark typed is found nowhere") << "<p>Thế Tôn</p>" << "\u200FThế Tôn" << false << 0;
        QTest::newRow("diacritics ignored: a compatibility ideograph is its plain one")
            << QStringLiteral("<p>\U0002F87E</p>") << QStringLiteral("\u5D6E") << true << 1;
        QTest::newRow("a mark alone, ignored, is found nowhere") << "<p>Thế Tôn</p>" << "\u0301" << true << 0;
    }
    void matchesTheTextAsSeen()
    {
        QFETCH(QString, html);
        QFETCH(QString, typed);
        QFETCH(bool, ignoreDiacritics);
        QFETCH(int, hits);
        SutasMatcher matcher(typed, ignoreDiacritics ? Diacritics::Ignore : Diacritics::Keep);
        QCOMPARE(matcher.match(FoldedText::Of(html.toUtf8())).count, hits);
    }

    // Units folded ahead in slices, for another language or only in part,
    // change nothing in what a search finds.
    void unitsFoldedAheadGiveTheSameResults()
    {
        SutasScanner fresh(*m_sample->dm.trVinaya);
        const QList<int> expected = idsOf(fresh.LoadSutas("thế tôn", ContentLanguage::Vietnamese));
        QCOMPARE(expected, (QList<int>{1, 2, 3, 4}));
        SutasScanner ahead(*m_sample->dm.trVinaya);
        QVERIFY(ahead.FoldUnits(ContentLanguage::Pali, QDeadlineTimer(QDeadlineTimer::Forever)));
        QCOMPARE(idsOf(ahead.LoadSutas("thế tôn", ContentLanguage::Vietnamese)), expected);
        SutasScanner partly(*m_sample->dm.trVinaya);
        QVERIFY(!partly.FoldUnits(ContentLanguage::Vietnamese, QDeadlineTimer(0)));
        QCOMPARE(idsOf(partly.LoadSutas("thế tôn", ContentLanguage::Vietnamese)), expected);
        QVERIFY(partly.foldedCanon().isComplete(ContentLanguage::Vietnamese));
    }

    void excerptStartsBeforeTheHit_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("excerpt");
        QTest::addColumn<QString>("hit");
        QTest::newRow("from the start of the text") << "<p>Vào lúc bấy giờ, đức Thế Tôn ngự</p>" << "thế tôn"
                                                    << "Vào lúc bấy giờ, đức Thế Tôn ngự" << "Thế Tôn";
        QTest::newRow("at most 40 before, from a word's start")
            << "<p>" + filler(30) + " một hai ba bốn năm sáu bảy tám chín mười Thế Tôn ngự</p>" << "THẾ TÔN"
            << "hai ba bốn năm sáu bảy tám chín mười Thế Tôn ngự" << "Thế Tôn";
        QTest::newRow("at most 127 in all") << "<p>Thế Tôn " + filler(300) + "</p>" << "thế tôn"
                                           << "Thế Tôn " + filler(119) << "Thế Tôn";
        QTest::newRow("deep in a long unit") << "<p>" + QString("lời <b>dạy</b><br>").repeated(3000) + "Thế Tôn ngự</p>"
                                             << "thế tôn" << QString("lời dạy ").repeated(5) + "Thế Tôn ngự" << "Thế Tôn";
        QTest::newRow("no blank in front")
            << "<p>" + filler(30) + " " + QString("abcdefghij").repeated(3) + "abcdefgh Thế Tôn</p>" << "thế tôn"
            << QString("abcdefghij").repeated(3) + "abcdefgh Thế Tôn" << "Thế Tôn";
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
        SutasMatcher matcher(typed, QTest::currentDataTag() == QByteArray("diacritics ignored") ? Diacritics::Ignore
                                                                                               : Diacritics::Keep);
        const QByteArray bytes = html.toUtf8();
        const FoldedText folded = FoldedText::Of(bytes);
        const Excerpt shown = matcher.excerpt(bytes, folded, matcher.match(folded));
        QCOMPARE(shown.text, excerpt);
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
        SutasScanner scanner(*canon.dm.trVinaya);
        QCOMPARE(idsOf(scanner.LoadSutas("tăng chúng", ContentLanguage::Vietnamese)), (QList<int>{2, 4}));
        const QVector<SutasHit> hits = scanner.LoadSutas("tăng chúng", ContentLanguage::Vietnamese, {Diacritics::Ignore});
        QCOMPARE(idsOf(hits), (QList<int>{2, 4, 1, 3}));
        QCOMPARE(hits.at(0).hitCount, 2);
        QVERIFY(hits.at(1).exact && !hits.at(2).exact);
    }

    void searchesTheContentLanguage_data()
    {
        QTest::addColumn<int>("contentLang");
        QTest::addColumn<QString>("searchText");
        QTest::addColumn<QList<int>>("found");
        QTest::newRow("Pali") << 0 << "vesāliyaṃ" << QList<int>{2};
        QTest::newRow("Vietnamese") << 1 << "sāvatthī" << QList<int>{2};
        QTest::newRow("Vietnamese misses Pali") << 1 << "vesāliyaṃ" << QList<int>{};
        QTest::newRow("bilingual") << 10 << "vesālī" << QList<int>{2};
        // The bilingual text holds the whole of both texts.
        QTest::newRow("bilingual holds the Pali") << 10 << "vesāliyaṃ" << QList<int>{2};
        QTest::newRow("English is not searched") << 2 << "verañjā" << QList<int>{};
    }
    void searchesTheContentLanguage()
    {
        QFETCH(int, contentLang);
        QFETCH(QString, searchText);
        QFETCH(QList<int>, found);
        SutasScanner scanner(*m_sample->dm.trVinaya);
        QCOMPARE(idsOf(scanner.LoadSutas(searchText, ContentLanguageOf(contentLang))), found);
    }

    void fillsTheRowFromTheUnit()
    {
        SutasScanner scanner(*m_sample->dm.trVinaya);
        const QVector<SutasHit> hits = scanner.LoadSutas("kūṭāgāra", ContentLanguage::Vietnamese);
        QCOMPARE(hits.size(), 1);
        QCOMPARE(hits.first().idVit, 2);
        QCOMPARE(hits.first().idVic, 2);
        QCOMPARE(hits.first().nameVie, QStringLiteral("Điều Pārājika thứ nhất"));
        QCOMPARE(hits.first().namePal, QStringLiteral("Paṭhamapārājikaṃ"));
        QCOMPARE(hits.first().hitCount, 1);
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
        QTest::newRow("only inside a tag is not found") << 1 << "kathina" << QList<int>{3}
                                                        << "Lễ kathina cuối mùa & hết.";
        QTest::newRow("entities decoded") << 1 << "mùa & hết" << QList<int>{3} << "Lễ kathina cuối mùa & hết.";
        QTest::newRow("no file, empty file: never found") << 1 << "uposatha" << QList<int>{} << "";
        QTest::newRow("found in the language that has it") << 0 << "uposatha" << QList<int>{4} << "uposatha";
        QTest::newRow("40 before, 50 to the end")
            << 1 << "điểm kết" << QList<int>{6} << filler(40) + "điểm kết " + filler(41);
        QTest::newRow("cut at 127") << 1 << "điểm giữa" << QList<int>{7} << filler(10) + "điểm giữa " + filler(107);
    }
    void findsThePlainTextOnly()
    {
        QFETCH(int, contentLang);
        QFETCH(QString, searchText);
        QFETCH(QList<int>, found);
        QFETCH(QString, sample);
        SutasScanner scanner(*m_edges->dm.trVinaya);
        const QVector<SutasHit> hits = scanner.LoadSutas(searchText, ContentLanguageOf(contentLang));
        QCOMPARE(idsOf(hits), found);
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
        StoreRawContent(canon.dm, 2, "CONTENT_VIC_VIE", QByteArray("<p>\xC3\x28 dhamma</p>"));
        SutasScanner scanner(*canon.dm.trVinaya);
        QList<bool> told;
        const QVector<SutasHit> hits = scanner.LoadSutas("dhamma", ContentLanguage::Vietnamese, {}, [&told](bool failed) { told << failed; });
        QCOMPARE(idsOf(hits), (QList<int>{1, 3}));
        QCOMPARE(told, (QList<bool>{false, true, false}));
        // The next scan runs as usual.
        QCOMPARE(idsOf(scanner.LoadSutas("dhamma", ContentLanguage::Vietnamese)), (QList<int>{1, 3}));
    }

    void stepsThroughHitsRoundTheEnds_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<int>>("steps");
        QTest::addColumn<QList<int>>("visited");
        QTest::newRow("forward wraps to the first") << 3 << QList<int>{1, 1, 1} << QList<int>{1, 2, 0};
        QTest::newRow("back wraps to the last") << 3 << QList<int>{-1, -1} << QList<int>{2, 1};
        QTest::newRow("one hit stays") << 1 << QList<int>{1, -1} << QList<int>{0, 0};
        QTest::newRow("no hits") << 0 << QList<int>{1, -1} << QList<int>{-1, -1};
    }
    void stepsThroughHitsRoundTheEnds()
    {
        QFETCH(int, count);
        QFETCH(QList<int>, steps);
        QFETCH(QList<int>, visited);
        HitCursor cursor;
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
        QCOMPARE(TrimBlanksAndControls(u" \t sāvatthī  nidānaṃ\r\n "), QStringLiteral("sāvatthī  nidānaṃ"));
        QCOMPARE(TrimBlanksAndControls(u"   "), QString());
        QCOMPARE(LowerAsciiLetters("ĐẠI Phẩm SĀ"), QStringLiteral("ĐẠi phẩm sĀ"));
    }
};

QTEST_GUILESS_MAIN(TestSutasScanner)
#include "tst_sutasscanner.moc"
