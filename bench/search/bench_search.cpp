// Text search as the reader waits for it, on a private X display, on a copy
// of the built program folder with the real main and search windows:
// - from the Enter key (XTest) to the last change of the result list and its
//   status line, and of the reading pane, where the first unit found opens
//   with its hits highlighted; the floor (a bare engine view in the pane's
//   place) switching to the same unit;
// - word patterns and words near each other, and a search in one book;
// - whether the groups by book and chapter add up to the status line;
// - the scan beside grep -c -i -F of the same phrase over the same texts
//   exported as plain-text files.
// With --canon10, a canon ten times the data pack's: the first search after
// the start, the scan beside grep, and the longest time the window did not
// paint during a search (a square of this process that changes every few
// milliseconds while the interface thread is free, watched on the screen).
//   bench_search [--runs N] [--canon10] [--program FOLDER]
// (FOLDER: a built program folder to copy; with --canon10, one whose canon is
// ten-fold already, which saves building it.)
#include "Controls.h"
#include "ReaderSettings.h"
#include "ScreenBench.h"
#include "TenfoldCanon.h"
#include "app/KelmoraApplication.h"
#include "app/Session.h"
#include "canon/VinayaDM.h"
#include "fb/FbConnection.h"
#include "fb/FbQuery.h"
#include "main/MainWindow.h"
#include "main/ReadingPage.h"
#include "search/SearchResultGroups.h"
#include "search/SearchResultTable.h"
#include "search/SearchSutas.h"
#include "search/SearchTexts.h"
#include "search/SutasScanner.h"
#include "search/VisibleText.h"
#include "shared/Context.h"
#include "webview/HtmlView.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

constexpr int BenchLimitSeconds = 1800;
constexpr StillFor Settled{400, 30000};
constexpr StillFor AfterSearch{500, 60000};
// How often the square changes while the interface thread is free.
constexpr int HeartbeatMs = 5;
// The square goes on this long after the results are shown: the first unit opens then.
constexpr int HeartbeatAfterResultsMs = 300;
constexpr int ExcerptsShown = 40;

struct Language
{
    ContentLanguage language;
    const char *name;
    const char *suffix; // of the printed keys
    QString phrase;
};

const QVector<Language> Languages{
    {ContentLanguage::Vietnamese, "Vietnamese", "", QStringLiteral("Thế Tôn")},
    {ContentLanguage::Pali, "Pali", "_pali", QStringLiteral("bhagavā")},
    {ContentLanguage::PaliVietnamese, "Pali-Vietnamese", "_bilingual", QStringLiteral("Thế Tôn")},
};

struct Query
{
    QString text;
    int nearWords = 0;
};

// Ten with `*` and five of words near each other, in the Pali texts.
const QVector<Query> PatternQueries{
    {QStringLiteral("bhikkh*")},   {QStringLiteral("saṅgh*")},        {QStringLiteral("*kkhu")},
    {QStringLiteral("pārāji*")},  {QStringLiteral("āpatt*")},         {QStringLiteral("upasamp*")},
    {QStringLiteral("vinay*")},    {QStringLiteral("pācitti*")},     {QStringLiteral("*dukkaṭ*")},
    {QStringLiteral("methun*")},   {QStringLiteral("bhikkhu saṅgh*"), 5}, {QStringLiteral("āpatti dukkaṭ*"), 3},
    {QStringLiteral("bhagavā bhikkhū"), 10}, {QStringLiteral("methun* dhamm*"), 5},
    {QStringLiteral("pārājik* hoti"), 5},
};

QRect screenRect(const QWidget &widget)
{
    return QRect(widget.mapToGlobal(QPoint(0, 0)), widget.size());
}

// The search window as the reader works it.
struct SearchWindow
{
    const Context &context;
    TfrmSearchSutas &window;
    QLineEdit &box = control<QLineEdit>(window, "edSearchText");
    QCheckBox &near = control<QCheckBox>(window, "cbNear");
    QSpinBox &nearWords = control<QSpinBox>(window, "seNearWords");
    QComboBox &scope = control<QComboBox>(window, "cbScope");
    QLabel &status = control<QLabel>(window, "lbResult");
    SearchResultTable &results = *window.mdSearchResult;
    SearchResultGroups &groups = *window.mdGroups;

    // The list and the status line under it.
    QRect listArea() const
    {
        return QRect(screenRect(control<QStackedWidget>(window, "pgResults")).topLeft(),
                     screenRect(window).bottomRight());
    }
};

// The square: a window of this process whose colour changes every HeartbeatMs
// while it beats, painted by the same interface thread as the windows measured.
class Heartbeat : public QWidget
{
public:
    explicit Heartbeat(const QRect &where) : QWidget(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    {
        setGeometry(where);
        setAutoFillBackground(true);
        m_timer.setInterval(HeartbeatMs);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] {
            m_on = !m_on;
            setPalette(QPalette(m_on ? Qt::black : Qt::white));
        });
        show();
    }
    void beat(bool on)
    {
        if (on)
            m_timer.start();
        else
            m_timer.stop();
    }

private:
    QTimer m_timer;
    bool m_on = false;
};

// From the input to each change of the square, the longest stretch without one, while it beat.
double longestStill(const ScreenChange &change, const QRect &square, qint64 stoppedNs)
{
    qint64 last = change.inputNs;
    qint64 longest = 0;
    for (const ScreenFrame &frame : change.frames) {
        if (frame.atNs > stoppedNs || !frame.changed.intersects(square))
            continue;
        longest = std::max(longest, frame.atNs - last);
        last = frame.atNs;
    }
    return std::max(longest, stoppedNs - last) / 1e6;
}

struct Search
{
    double listMs = -1;
    double paneMs = -1;
    double frozenMs = -1;
    bool countsAddUp = false;
};

// The groups by book and chapter hold every unit and hit once, and the status line says the same.
bool groupsAddUp(const SearchWindow &search, ContentLanguage language, InterfaceLanguage interface)
{
    int units = 0;
    qsizetype hits = 0;
    for (const ResultGroup &book : search.groups.groups()) {
        int inBook = int(book.rows.size());
        qsizetype bookHits = 0;
        for (const int row : book.rows)
            bookHits += search.results.at(row).hitCount;
        for (const ResultGroup &chapter : book.chapters) {
            inBook += chapter.units;
            bookHits += chapter.hits;
        }
        if (inBook != book.units || bookHits != book.hits)
            return false;
        units += book.units;
        hits += book.hits;
    }
    qsizetype listed = 0;
    for (const SutasHit &hit : search.results.rows())
        listed += hit.hitCount;
    return units == search.results.rowCount() && hits == listed
           && search.status.text() == SearchTexts::ResultLine(interface, units, hits, language);
}

// What a search is timed to: its list with the status line, or the reading pane.
enum class Watched { List, Pane };

// Types the query and presses Enter, as the reader does; to the last change of the watched area.
Search searchOnce(SearchWindow &search, ScreenWatch &screen, XTestInput &input, const QRect &pane, const Query &query,
                  Watched what, Heartbeat *heartbeat, const QRect &square, ContentLanguage language,
                  const std::function<void()> &beforeEnter = {})
{
    // From an empty list, so that every search paints its list anew.
    search.window.acClearExecute();
    search.near.setChecked(query.nearWords > 0);
    if (query.nearWords > 0)
        search.nearWords.setValue(query.nearWords);
    search.box.setText(query.text);
    search.window.activateWindow();
    search.box.setFocus();
    screen.waitStill(screenRect(search.window).united(pane), Settled, "the typed query");
    const auto stoppedNs = std::make_shared<qint64>(0);
    QMetaObject::Connection shown;
    if (heartbeat) {
        shown = QObject::connect(&search.window, &TfrmSearchSutas::resultsShown, heartbeat, [heartbeat, stoppedNs] {
            QTimer::singleShot(HeartbeatAfterResultsMs, heartbeat, [heartbeat, stoppedNs] {
                heartbeat->beat(false);
                *stoppedNs = ScreenWatch::nowNs();
            });
        });
    }
    // The changes of one frame come as one box, so the square stands apart from both areas.
    const QRect area = what == Watched::List ? search.listArea() : pane;
    const ScreenChange change = screen.untilStill(area.united(heartbeat ? square : QRect()), [&] {
        if (heartbeat)
            heartbeat->beat(true);
        if (beforeEnter)
            beforeEnter();
        input.key(XK_Return);
    }, AfterSearch, "search");
    QObject::disconnect(shown);
    Search figures;
    (what == Watched::List ? figures.listMs : figures.paneMs) = change.lastMsIn(area);
    if (heartbeat)
        figures.frozenMs = longestStill(change, square, *stoppedNs ? *stoppedNs : change.inputNs);
    figures.countsAddUp = groupsAddUp(search, language, search.context.gInterfaceLang);
    return figures;
}

QStringList exportPlainTexts(fb::FbTransaction &transaction, ContentLanguage language, const QString &folder)
{
    QDir(folder).mkpath(QStringLiteral("."));
    fb::FbQuery query(transaction, QStringLiteral("select ID_VIC, %1 from VINAYA_CONTENT order by ID_VIC")
                                       .arg(FoldedCanon::ContentField(language)));
    query.execute();
    QStringList files;
    while (query.next()) {
        QFile file(QStringLiteral("%1/%2.txt").arg(folder).arg(query.value(0).toInt()));
        if (!file.open(QIODevice::WriteOnly))
            continue;
        try {
            file.write(VisibleText::Of(query.value(1).toByteArray()).toUtf8());
        } catch (const std::exception &) {
        }
        files.append(file.fileName());
    }
    return files;
}

double grepMs(const QString &phrase, const QStringList &files)
{
    QElapsedTimer timer;
    timer.start();
    QProcess grep;
    grep.start(QStringLiteral("grep"), QStringList{"-c", "-i", "-F", "--", phrase} + files);
    grep.waitForFinished(-1);
    grep.readAllStandardOutput();
    return timer.nsecsElapsed() / 1e6;
}

// The scan as the window runs it, with the excerpts of the rows first shown.
double scanMs(const std::shared_ptr<FoldedCanon> &canon, const QString &phrase, ContentLanguage language)
{
    QElapsedTimer timer;
    timer.start();
    SutasScanner scanner(canon, SearchRequest{SearchQuery::Parse(phrase), language, TextFolding::Diacritics::Keep, {}});
    SearchOutcome outcome = scanner.scan();
    scanner.makeExcerpts(outcome.hits, 0, ExcerptsShown);
    return timer.nsecsElapsed() / 1e6;
}

struct VersusGrep
{
    double scan = -1;
    double grep = -1;
    double heldMb = 0;
    double storedMb = 0;
};

// The scan and grep taking turns over the same texts.
VersusGrep versusGrep(const std::shared_ptr<FoldedCanon> &canon, fb::FbTransaction &transaction,
                      const Language &language, const QString &scratch, int runs)
{
    const std::shared_ptr<const FoldedLanguage> folded = canon->language(language.language);
    const QStringList files = exportPlainTexts(transaction, language.language,
                                               scratch + QLatin1Char('/') + QLatin1String(language.name));
    QVector<double> scans;
    QVector<double> greps;
    for (int run = 0; run < runs; ++run) {
        scans.append(scanMs(canon, language.phrase, language.language));
        greps.append(grepMs(language.phrase, files));
    }
    return {Median(scans), Median(greps), folded->heldBytes() / 1e6, folded->storedBytes / 1e6};
}

struct Bench
{
    ReaderHome &home;
    ScreenWatch &screen;
    XTestInput &input;
    TfrmMain &main;
    SearchWindow search;
    QRect pane;
    int runs;
    bool countsAddUp = true;

    Search run(const Query &query, ContentLanguage language, Watched what = Watched::List,
               Heartbeat *heartbeat = nullptr, const QRect &square = {}, const std::function<void()> &beforeEnter = {})
    {
        const Search figures =
            searchOnce(search, screen, input, pane, query, what, heartbeat, square, language, beforeEnter);
        countsAddUp = countsAddUp && figures.countsAddUp;
        if (!figures.countsAddUp)
            std::printf("the groups of \"%s\" do not add up to the status line\n", qPrintable(query.text));
        return figures;
    }

    // Another unit in the pane first, so that each search opens its first unit afresh.
    void standElsewhere(int firstFound)
    {
        main.LocateVinaya(firstFound == 1101 ? 1102 : 1101);
        screen.waitStill(pane, Settled, "another unit");
    }

    int firstFound() const { return search.results.rowCount() > 0 ? search.results.at(0).idVic : 0; }
    TfrmVinayaDM &canon() const { return *search.context.frmVinayaDM; }
    qsizetype hitsListed() const
    {
        qsizetype hits = 0;
        for (const SutasHit &hit : search.results.rows())
            hits += hit.hitCount;
        return hits;
    }
};

// The floor in the pane's place: the other unit, then on a right click the unit the search opens.
double floorSwitchMs(Bench &bench, const QByteArray &before, const QByteArray &after)
{
    QList<QByteArray> pages{before};
    for (int run = 0; run < bench.runs; ++run)
        pages << after << before;
    FloorProgram floor(bench.pane, pages, FloorSwap::Load, bench.home.environment());
    bench.screen.untilStill(bench.pane, [&] { floor.start(); }, AfterStart, "floor start");
    QVector<double> switches;
    for (qsizetype page = 1; page < pages.size(); ++page) {
        const ScreenChange change = bench.screen.untilStill(
            bench.pane, [&] { bench.input.click(bench.pane.center(), 3); }, AfterSwitch, "floor switch");
        if (page % 2 == 1)
            switches.append(change.lastMs);
    }
    return Median(switches);
}

QByteArray unitPage(const Bench &bench, fb::FbTransaction &transaction, int idVic, ContentLanguage language)
{
    fb::FbQuery query(transaction, QStringLiteral("select %1 from VINAYA_CONTENT where ID_VIC = :ID")
                                       .arg(FoldedCanon::ContentField(language)));
    query.setParam(QStringLiteral("ID"), idVic);
    query.execute();
    const QByteArray text = query.next() ? query.value(0).toByteArray() : QByteArray();
    return FloorPage(control<HtmlView>(bench.main, "ebContent").hostStyleSheet(),
                     ReadingPage::UnitPage(text, language, 0, bench.search.context.options.gFontName));
}

int canonRun(Bench &bench)
{
    std::printf("runs per figure: %d (medians)\n", bench.runs);
    QTemporaryDir scratch;
    const auto canon = std::make_shared<FoldedCanon>(CanonSource::Of(*bench.canon().dbVinaya));
    double firstHitMs = -1;
    int firstHitUnit = 0;
    for (const Language &language : Languages) {
        bench.main.SetContentLanguage(language.language);
        // The first search of a language folds its units, if the window has not yet.
        const Search first = bench.run({language.phrase}, language.language);
        QVector<double> list;
        QVector<double> pane;
        for (int run = 0; run < bench.runs; ++run) {
            list.append(bench.run({language.phrase}, language.language).listMs);
            bench.standElsewhere(bench.firstFound());
            pane.append(bench.run({language.phrase}, language.language, Watched::Pane).paneMs);
        }
        if (language.language == ContentLanguage::Vietnamese) {
            firstHitMs = Median(pane);
            firstHitUnit = bench.firstFound();
        }
        const VersusGrep versus = versusGrep(canon, *bench.canon().trVinaya, language, scratch.path(), bench.runs);
        std::printf("%s \"%s\": %d units, %lld hits; first search: list %.0f ms; folded text %.1f MB for %.1f MB"
                    " stored (%.2f); scan %.1f ms, grep %.1f ms\n",
                    language.name, qPrintable(language.phrase), int(bench.search.results.rowCount()),
                    qint64(bench.hitsListed()), first.listMs, versus.heldMb,
                    versus.storedMb, versus.heldMb / versus.storedMb, versus.scan, versus.grep);
        std::printf("search_list_painted_ms%s=%.0f\n", language.suffix, Median(list));
        std::printf("search_first_hit_painted_ms%s=%.0f\n", language.suffix, Median(pane));
        std::printf("search_vs_grep_ratio%s=%.2f\n", language.suffix, versus.scan / versus.grep);
        std::fflush(stdout);
    }

    bench.main.SetContentLanguage(ContentLanguage::Pali);
    QVector<double> patterns;
    for (const Query &query : PatternQueries) {
        const Search figures = bench.run(query, ContentLanguage::Pali);
        patterns.append(figures.listMs);
        std::printf("  \"%s\"%s: %d units, list %.0f ms\n", qPrintable(query.text),
                    query.nearWords ? qPrintable(QStringLiteral(" within %1 words").arg(query.nearWords)) : "",
                    int(bench.search.results.rowCount()), figures.listMs);
    }

    // One book, as chosen in the tree when the scope box opens.
    bench.main.LocateVinaya(1000 + 2);
    bench.search.scope.showPopup();
    bench.search.scope.hidePopup();
    bench.search.scope.setCurrentIndex(TfrmSearchSutas::ScopeTree);
    std::printf("scope: %s\n", qPrintable(bench.search.scope.currentText()));
    QVector<double> scoped;
    for (int run = 0; run < bench.runs; ++run)
        scoped.append(bench.run({QStringLiteral("bhikkh*")}, ContentLanguage::Pali).listMs);
    bench.search.scope.setCurrentIndex(TfrmSearchSutas::ScopeCanon);

    bench.main.SetContentLanguage(ContentLanguage::Vietnamese);
    const double floorMs = floorSwitchMs(bench, unitPage(bench, *bench.canon().trVinaya, 1102, ContentLanguage::Vietnamese),
                                         unitPage(bench, *bench.canon().trVinaya, firstHitUnit, ContentLanguage::Vietnamese));
    PrintPollPeriod(bench.screen);
    std::printf("floor_switch_ms=%.0f\n", floorMs);
    PrintRatio("search_first_hit_vs_floor", firstHitMs, floorMs);
    std::printf("search_pattern_ms=%.0f\n", Median(patterns));
    std::printf("search_scope_ms=%.0f\n", Median(scoped));
    std::printf("search_grouped_counts_ok=%d\n", bench.countsAddUp ? 1 : 0);
    return 0;
}

int tenfoldRun(Bench &bench, const QRect &square)
{
    Heartbeat heartbeat(square);
    // The first search after the start, the window having folded the units of
    // its layout while the query was typed.
    const Search ahead =
        bench.run({QStringLiteral("Thế Tôn")}, ContentLanguage::Vietnamese, Watched::List, &heartbeat, square);
    // The first search of a layout whose units nothing has folded, the largest:
    // chosen at once before Enter.
    const Search first = bench.run({QStringLiteral("Thế Tôn")}, ContentLanguage::PaliVietnamese, Watched::List,
                                   &heartbeat, square,
                                   [&] { bench.main.SetContentLanguage(ContentLanguage::PaliVietnamese); });
    std::printf("first search, its units folded ahead: list %.0f ms, longest without a paint %.0f ms\n", ahead.listMs,
                ahead.frozenMs);
    std::printf("first search of the bilingual text, folding it: list %.0f ms, longest without a paint %.0f ms\n",
                first.listMs, first.frozenMs);
    double frozen = std::max(ahead.frozenMs, first.frozenMs);
    QVector<double> later;
    for (const Language &language : Languages) {
        bench.main.SetContentLanguage(language.language);
        for (const Query &query : {Query{language.phrase}, PatternQueries.first(), PatternQueries.at(10)}) {
            const Search figures = bench.run(query, language.language, Watched::List, &heartbeat, square);
            frozen = std::max(frozen, figures.frozenMs);
            later.append(figures.listMs);
            std::printf("  %s \"%s\": %d units, list %.0f ms, longest without a paint %.0f ms\n", language.name,
                        qPrintable(query.text), int(bench.search.results.rowCount()), figures.listMs,
                        figures.frozenMs);
        }
    }
    QTemporaryDir scratch;
    const auto canon = std::make_shared<FoldedCanon>(CanonSource::Of(*bench.canon().dbVinaya));
    double worstRatio = 0;
    for (const Language &language : Languages) {
        const VersusGrep versus = versusGrep(canon, *bench.canon().trVinaya, language, scratch.path(), bench.runs);
        std::printf("%s \"%s\": scan %.1f ms, grep %.1f ms; folded text %.1f MB for %.1f MB stored (%.2f)\n",
                    language.name, qPrintable(language.phrase), versus.scan, versus.grep, versus.heldMb,
                    versus.storedMb, versus.heldMb / versus.storedMb);
        worstRatio = std::max(worstRatio, versus.scan / versus.grep);
    }
    PrintPollPeriod(bench.screen);
    std::printf("search10_later_ms=%.0f\n", Median(later));
    std::printf("search10_vs_grep=%.2f\n", worstRatio);
    std::printf("search10_first_folded_ahead_ms=%.0f\n", ahead.listMs);
    std::printf("search10_first_ms=%.0f\n", first.listMs);
    std::printf("search10_frozen_ms=%.0f\n", frozen);
    std::printf("search_grouped_counts_ok=%d\n", bench.countsAddUp ? 1 : 0);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    BenchLimit limit(BenchLimitSeconds);
    ReaderHome home;
    PrivateDisplay display;
    HtmlView::prepareEngine();
    KelmoraApplication app(argc, argv);
    KelmoraApplication::setApplicationDisplayName(QStringLiteral("Kelmora 1.0"));
    QCommandLineParser parser;
    parser.addOption({"runs", "Runs per figure.", "n", "5"});
    parser.addOption({"canon10", "A canon ten times the data pack's."});
    parser.addOption({"program", "The built program folder to copy.", "folder", QStringLiteral(KELMORA_PROGRAM_DIR)});
    parser.process(app);
    const int runs = std::max(1, parser.value("runs").toInt());
    const bool tenfold = parser.isSet("canon10");
    ProgramCopy program(parser.value("program"));
    // A folder given with --canon10 holds a ten-fold canon already.
    if (tenfold && !parser.isSet("program")) {
        QElapsedTimer building;
        building.start();
        const QString failure = BuildTenfoldCanon(QStringLiteral(KELMORA_CORPUS_DIR), QStringLiteral(KELMORA_BUILDDB),
                                                  program.folder(), program.folder() + TfrmVinayaDM::DatabaseFileName);
        if (!failure.isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(failure));
            return 1;
        }
        std::printf("ten-fold canon built in %lld ms\n", building.elapsed());
    }
    WriteReaderSettings(1101, ContentLanguage::Vietnamese);

    ScreenWatch screen;
    XTestInput input;
    Session session;
    if (!session.start(program.executable()))
        return 1;
    TfrmMain &main = *session.mainWindow();
    // The search window stands at the screen's right edge; the main window beside it.
    main.move(0, 0);
    main.resize(930, 960);
    screen.waitStill(main.frameGeometry(), AfterStart, "the main window");
    control<QAction>(main, "acSearchSutas").trigger();
    auto &window = control<TfrmSearchSutas>(main, "frmSearchSutas");
    screen.waitStill(screenRect(window), Settled, "the search window");
    // The pane as far as the search window leaves it in sight.
    QRect pane = screenRect(control<HtmlView>(main, "ebContent"));
    pane.setRight(std::min(pane.right(), screenRect(window).left() - 1));
    Bench bench{home, screen, input, main, SearchWindow{session.context(), window}, pane, runs};
    const QRect square(screenRect(window).bottomLeft() + QPoint(0, 40), QSize(48, 48));
    const int result = tenfold ? tenfoldRun(bench, square) : canonRun(bench);
    std::fflush(stdout);
    window.close();
    return result;
}
