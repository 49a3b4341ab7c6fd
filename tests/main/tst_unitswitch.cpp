#include "BenchPrograms.h"
#include "TestContext.h"
#include "TestProgramFolder.h"
#include "canon/VinayaDM.h"
#include "main/MainWindow.h"
#include "main/ReadingPage.h"
#include "shared/ReaderOptions.h"
#include "settings/RegistryStore.h"
#include "webview/HtmlView.h"
#include "shared/InterfaceLanguage.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>

namespace {

// A unit as long as the largest of the canon: a bilingual table of some 250 KB.
QByteArray longUnit()
{
    QByteArray rows;
    for (int i = 1; i <= 300; ++i) {
        rows += QStringLiteral("<tr><td width=\"50%\" valign=\"top\"><p><b>%1.</b> tena samayena buddho bhagavā "
                               "verañjāyaṃ viharati naḷerupucimandamūle mahatā bhikkhusaṅghena saddhiṃ "
                               "pañcamattehi bhikkhusatehi.</p></td><td width=\"50%\" valign=\"top\"><p><b>%1.</b> "
                               "Vào lúc bấy giờ, đức Phật Thế Tôn ngự tại Verañjā, nơi cội cây Naḷeru của "
                               "Naḷeru dạ-xoa, cùng với đại chúng tỳ khưu khoảng năm trăm vị.</p></td></tr>\n")
                    .arg(i)
                    .repeated(2)
                    .toUtf8();
    }
    return "<font face=\"Segoe UI\">\n<table width=\"100%\" border=\"0\" cellspacing=\"0\" cellpadding=\"6\">\n"
           "<tr><td colspan=\"2\"><p style=\"font-size:150%\" align=\"center\"><b>Verañjakaṇḍaṃ</b></p></td></tr>\n"
           + rows + "</table>\n</font>\n";
}

// The sample corpus with the long unit after the others, as unit 5 of the last chapter.
void writeCorpus(const QString &folder)
{
    const QDir sample(TestProgramFolder::sampleCorpusDir());
    QDir().mkpath(folder + "/units");
    for (const QString &name : {QStringLiteral("tree.tsv"), QStringLiteral("units.tsv")})
        QFile::copy(sample.filePath(name), folder + '/' + name);
    for (const QString &name : QDir(sample.filePath("units")).entryList(QDir::Files))
        QFile::copy(sample.filePath("units/" + name), folder + "/units/" + name);
    QFile units(folder + "/units.tsv");
    units.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    if (units.open(QIODevice::Append))
        units.write("4\t5\t5\tDīghakaṇḍaṃ\tChương dài\tThe long chapter\n");
    QFile text(folder + "/units/5.pli-vie.html");
    if (text.open(QIODevice::WriteOnly))
        text.write(longUnit());
}

// The share of a picture not in its commonest colour: text, mostly.
double inkShare(const QImage &frame)
{
    QHash<QRgb, int> counts;
    for (int y = 0; y < frame.height(); y += 8)
        for (int x = 0; x < frame.width(); x += 8)
            ++counts[frame.pixel(x, y)];
    const QRgb background = std::max_element(counts.cbegin(), counts.cend()).key();
    qint64 ink = 0, all = 0;
    for (int y = 0; y < frame.height(); y += 2) {
        for (int x = 0; x < frame.width(); x += 2) {
            ink += frame.pixel(x, y) != background;
            ++all;
        }
    }
    return all ? double(ink) / all : 0;
}

} // namespace

// What the reading pane paints while it goes from one unit to another.
class TestUnitSwitch : public QObject
{
    Q_OBJECT

    TestProgramFolder m_folder;
    QTemporaryDir m_corpus;
    QTemporaryDir m_registry;
    Context m_context;
    std::unique_ptr<TfrmVinayaDM> m_dm;

    // Every frame the pane shows from the move on, read back from its grab
    // at each turn of the event loop, until the new page has been painted
    // and a little after; the frames equal to the one before the move are left out.
    void framesOfMove(HtmlView &pane, const std::function<void()> &move, QList<QImage> &frames)
    {
        QTRY_VERIFY_WITH_TIMEOUT(pane.isDocumentComplete(), 10000);
        QTest::qWait(200);
        const QImage before = pane.grab().toImage();
        QTimer sampler;
        connect(&sampler, &QTimer::timeout, this, [&] {
            const QImage frame = pane.grab().toImage();
            if (frame != before && (frames.isEmpty() || frame != frames.last()))
                frames << frame;
        });
        sampler.start(0);
        QSignalSpy painted(&pane, &HtmlView::documentComplete);
        move();
        QTRY_VERIFY_WITH_TIMEOUT(painted.count() > 0, 10000);
        QTest::qWait(300);
        sampler.stop();
        const QImage last = pane.grab().toImage();
        if (frames.isEmpty() || frames.last() != last)
            frames << last;
    }

private slots:
    void initTestCase()
    {
        RegistryStore::setFilePath(RegistryRoot::CurrentUser, m_registry.filePath("hkcu.reg"));
        writeCorpus(m_corpus.path());
        m_folder.buildCanon(m_corpus.path());
        m_folder.writeConnectionSettings();
        m_context = ContextIn(m_folder.path());
        m_dm = std::make_unique<TfrmVinayaDM>(m_context);
        m_context.frmVinayaDM = m_dm.get();
        QVERIFY(m_dm->open(m_folder.path() + "Kelmora"));
        m_dm->vOpenSutta = 3;
        m_dm->vLastVinaya = 2;
        m_dm->vLanguageSutta = 10;
        m_dm->vBgColor = 0x00FFFFFF;
        m_context.options.gFontName = "Segoe UI";
    }

    void cleanupTestCase()
    {
        m_context.frmVinayaDM = nullptr;
        m_dm.reset();
    }

    // No frame between the old unit and the new one shows an empty page, a
    // title alone or part of the text: each has at least a quarter of the
    // final frame's ink.
    void aSwitchPaintsNoPartialFrame_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::newRow("unit to the long unit") << 2 << 5;
        QTest::newRow("heading to the long unit") << 1004 << 5;
        QTest::newRow("long unit to a unit") << 5 << 3;
    }

    void aSwitchPaintsNoPartialFrame()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        TfrmMain main(m_context);
        main.resize(1000, 700);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        HtmlView &pane = *main.findChild<HtmlView *>("ebContent");
        QVERIFY(main.LocateVinaya(from));
        QList<QImage> frames;
        framesOfMove(pane, [&] { QVERIFY(main.LocateVinaya(to)); }, frames);
        QVERIFY(!frames.isEmpty());
        const double whole = inkShare(frames.last());
        QVERIFY(whole > 0.01);
        for (qsizetype i = 0; i + 1 < frames.size(); ++i) {
            if (inkShare(frames.at(i)) < whole / 4) {
                frames.at(i).save(QDir::temp().filePath("tst_unitswitch-partial.png"));
                QFAIL(qPrintable(QStringLiteral("frame %1 of %2 shows %3 of the final frame's ink (saved in %4)")
                                     .arg(i + 1)
                                     .arg(frames.size())
                                     .arg(inkShare(frames.at(i)) / whole, 0, 'f', 2)
                                     .arg(QDir::temp().filePath("tst_unitswitch-partial.png"))));
            }
        }
    }

    // The benchmarks' floor, a bare engine view given the pane's style sheet
    // and page, shows the unit with the same text as the pane.
    void theFloorShowsTheSameUnit()
    {
        TfrmMain main(m_context);
        main.show();
        HtmlView &pane = *main.findChild<HtmlView *>("ebContent");
        QVERIFY(main.LocateVinaya(5));
        QTRY_VERIFY_WITH_TIMEOUT(pane.isDocumentComplete(), 10000);
        QString shown;
        bool answered = false;
        pane.page()->toPlainText([&](const QString &text) {
            shown = text;
            answered = true;
        });
        QTRY_VERIFY_WITH_TIMEOUT(answered, 10000);
        const QByteArray page =
            FloorPage(pane.hostStyleSheet(), ReadingPage::UnitPage(longUnit(), ContentLanguage::PaliVietnamese, 0, m_context.options.gFontName));

        FloorProgram floor(QRect(0, 0, 800, 600), {page}, FloorSwap::Load, QProcessEnvironment::systemEnvironment(),
                           {QStringLiteral("--text")});
        floor.start();
        QVERIFY(floor.process().waitForFinished(60000));
        QCOMPARE(floor.process().exitCode(), 0);
        const QString floorText = QString::fromUtf8(floor.process().readAllStandardOutput());
        QVERIFY(floorText.contains(QStringLiteral("300. Vào lúc bấy giờ")));
        QCOMPARE(floorText.simplified(), shown.simplified());
    }
};

int main(int argc, char **argv)
{
    HtmlView::prepareEngine();
    QApplication app(argc, argv);
    TestUnitSwitch test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_unitswitch.moc"
