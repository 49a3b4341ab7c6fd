#include "SearchCorpus.h"
#include "TestRegistry.h"
#include "app/Globals.h"
#include "search/SutasScanner.h"
#include "shared/Functions.h"

#include <QTest>

#include <memory>

namespace {

// A canon database of one corpus, open through the canon data module.
struct OpenCanon
{
    TestProgramFolder folder;
    TfrmVinayaDM dm;

    bool open(const QString &corpusDir)
    {
        folder.writeConnectionSettings();
        folder.buildCanon(corpusDir);
        folder.makeCanonWritable();
        frmVinayaDM = &dm;
        return dm.open(folder.filePath(QStringLiteral("Kelmora")));
    }
    ~OpenCanon() { frmVinayaDM = nullptr; }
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

    // Only A to Z fold, on both sides; a letter with a diacritic matches only itself.
    void foldsOnlyAsciiLetters_data()
    {
        QTest::addColumn<QString>("searchText");
        QTest::addColumn<QList<int>>("found");
        QTest::addColumn<QString>("sample");
        QTest::newRow("lower finds upper ASCII") << "savatthi" << QList<int>{2} << "SAVATTHI.";
        QTest::newRow("lower diacritics, ASCII S folds") << "sāvatthī" << QList<int>{2}
                                                         << "Sāvatthī nidānaṃ. SAVATTHI.";
        QTest::newRow("upper diacritics miss lower") << "SĀVATTHĪ" << QList<int>{} << "";
        QTest::newRow("upper ASCII finds lower") << "TENA SAMAYENA" << QList<int>{1, 2, 3}
                                               << "Tena samayena buddho bhagavā verañjāyaṃ viharati "
                                                  "naḷerupucimandamūle.Atha kho verañjo brāhmaṇo yena bhagavā "
                                                  "tenupasaṅkami.";
    }
    void foldsOnlyAsciiLetters()
    {
        QFETCH(QString, searchText);
        QFETCH(QList<int>, found);
        QFETCH(QString, sample);
        SutasScanner scanner(*m_sample->dm.trVinaya);
        const QVector<SutasHit> hits = scanner.LoadSutas(searchText, 0);
        QCOMPARE(idsOf(hits), found);
        if (!hits.isEmpty())
            QCOMPARE(hits.first().sampleText, sample);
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
        QTest::newRow("bilingual misses single") << 10 << "sāvatthī" << QList<int>{};
        QTest::newRow("English is not searched") << 2 << "verañjā" << QList<int>{};
    }
    void searchesTheContentLanguage()
    {
        QFETCH(int, contentLang);
        QFETCH(QString, searchText);
        QFETCH(QList<int>, found);
        SutasScanner scanner(*m_sample->dm.trVinaya);
        QCOMPARE(idsOf(scanner.LoadSutas(searchText, contentLang)), found);
    }

    void fillsTheRowFromTheUnit()
    {
        SutasScanner scanner(*m_sample->dm.trVinaya);
        const QVector<SutasHit> hits = scanner.LoadSutas("kūṭāgāra", 1);
        QCOMPARE(hits.size(), 1);
        QCOMPARE(hits.first().idVit, 2);
        QCOMPARE(hits.first().idVic, 2);
        QCOMPARE(hits.first().nameVie, QStringLiteral("Điều Pārājika thứ nhất"));
        QCOMPARE(hits.first().namePal, QStringLiteral("Paṭhamapārājikaṃ"));
        QCOMPARE(hits.first().sampleText, QStringLiteral("Kūṭāgāra.Duyên khởi ở Sāvatthī."));
    }

    void findsThePlainTextOnly_data()
    {
        QTest::addColumn<int>("contentLang");
        QTest::addColumn<QString>("searchText");
        QTest::addColumn<QList<int>>("found");
        QTest::addColumn<QString>("sample");
        QTest::newRow("three times, one row at the first")
            << 1 << "DHAMMA" << QList<int>{1} << "Dhamma một, DHAMMA hai,dhamma ba.";
        QTest::newRow("only inside a tag is not found") << 1 << "kathina" << QList<int>{3} << "kathina cuối mùa & hết.";
        QTest::newRow("tag name is not text") << 1 << "title" << QList<int>{} << "";
        QTest::newRow("entities decoded") << 1 << "mùa & hết" << QList<int>{3} << "mùa & hết.";
        QTest::newRow("no file, empty file: never found") << 1 << "uposatha" << QList<int>{} << "";
        QTest::newRow("found in the language that has it") << 0 << "uposatha" << QList<int>{4} << "uposatha";
        QTest::newRow("50 before the end gives 50")
            << 1 << "điểm kết" << QList<int>{6} << "điểm kết " + filler(41);
        QTest::newRow("cut at 127") << 1 << "điểm giữa" << QList<int>{7} << "điểm giữa " + filler(117);
    }
    void findsThePlainTextOnly()
    {
        QFETCH(int, contentLang);
        QFETCH(QString, searchText);
        QFETCH(QList<int>, found);
        QFETCH(QString, sample);
        SutasScanner scanner(*m_edges->dm.trVinaya);
        const QVector<SutasHit> hits = scanner.LoadSutas(searchText, contentLang);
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
        const QVector<SutasHit> hits = scanner.LoadSutas("dhamma", 1, [&told](bool failed) { told << failed; });
        QCOMPARE(idsOf(hits), (QList<int>{1, 3}));
        QCOMPARE(told, (QList<bool>{false, true, false}));
        // The next scan runs as usual.
        QCOMPARE(idsOf(scanner.LoadSutas("dhamma", 1)), (QList<int>{1, 3}));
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
