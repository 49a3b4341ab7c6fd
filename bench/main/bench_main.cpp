// The reading core as the reader sees it on a private X display, on a copy of
// the built program folder and the real canon, beside the floor (a bare
// engine view showing the same pages in the same place):
// - start: the real program started on the largest unit in the bilingual
//   layout, to the last change of its reading pane (and when its window and
//   its tree appeared); the floor started on the same page;
// - switches: Down in the tree onto 20 units from the median size up, and onto
//   the largest one, to the last change of the pane; the floor shows the same
//   pages on Down, as new documents and put in place by a script, and the
//   faster way counts; frames on the way with less than a quarter of the
//   final frame's text are partial;
// - memory of the program's processes after a reading run (the switches,
//   five searches, ten look-ups and a print preview).
#include "Controls.h"
#include "ReaderSettings.h"
#include "ScreenBench.h"
#include "app/KelmoraApplication.h"
#include "app/Session.h"
#include "shared/Context.h"
#include "app/WebEngineProcesses.h"
#include "canon/VinayaDM.h"
#include "fb/FbQuery.h"
#include "fb/FbTransaction.h"
#include "main/MainWindow.h"
#include "main/ReadingPage.h"
#include "shared/ReaderOptions.h"
#include "webview/HtmlView.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTreeView>

#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace {

constexpr int SwitchUnits = 20;
constexpr int LargestRuns = 5;
constexpr int StartRuns = 5;
constexpr int Searches = 5;
constexpr int Lookups = 10;
constexpr StillFor Settled{300, 20000};

struct Unit
{
    int id;
    QByteArray text;
};

// Units with a bilingual text, smallest first.
QVector<Unit> bilingualUnits(fb::FbTransaction &transaction)
{
    fb::FbQuery query(transaction, "select ID_VIC, CONTENT_VIC_PAL_VIE from VINAYA_CONTENT "
                                   "where CONTENT_VIC_PAL_VIE is not null");
    QVector<Unit> units;
    for (const auto &row : query.fetchAll())
        units.append({row.at(0).toInt(), row.at(1).toByteArray()});
    std::sort(units.begin(), units.end(), [](const Unit &a, const Unit &b) { return a.text.size() < b.text.size(); });
    return units;
}

// From the median size up to the one below the largest, evenly by rank.
QVector<Unit> switchUnits(const QVector<Unit> &units)
{
    QVector<Unit> chosen;
    const qsizetype from = units.size() / 2;
    const qsizetype to = units.size() - 2;
    for (int i = 0; i < SwitchUnits; ++i)
        chosen.append(units.at(from + (to - from) * i / (SwitchUnits - 1)));
    return chosen;
}

QRect screenRect(const QWidget &widget)
{
    return QRect(widget.mapToGlobal(QPoint(0, 0)), widget.size());
}

// The main window as the reader works it: the canon tree and the reading pane.
struct Reader
{
    TfrmMain &main;
    const Context &context;
    QTreeView &tree = control<QTreeView>(main, "tlTreeSutas");
    HtmlView &pane = control<HtmlView>(main, "ebContent");
};

// The pane's page of a unit as the floor shows it.
QByteArray floorPage(const Reader &reader, const Unit &unit)
{
    return FloorPage(reader.pane.hostStyleSheet(),
                     ReadingPage::UnitPage(unit.text, ContentLanguage::PaliVietnamese, 0, reader.context.options.gFontName));
}

// Puts the tree on the row shown above the unit, its page on screen, so that a Down lands on the unit.
void standAbove(Reader &reader, ScreenWatch &screen, int idVic)
{
    if (!reader.main.LocateVinaya(idVic)) {
        std::fprintf(stderr, "unit %d is not in the tree\n", idVic);
        std::_Exit(1);
    }
    reader.tree.setCurrentIndex(reader.tree.indexAbove(reader.tree.currentIndex()));
    screen.waitStill(screenRect(reader.pane), Settled, "the unit above");
}

ScreenChange downOnto(Reader &reader, ScreenWatch &screen, XTestInput &input, int idVic)
{
    standAbove(reader, screen, idVic);
    const ScreenChange change = screen.untilStill(screenRect(reader.pane), [&] { input.key(XK_Down); }, AfterSwitch,
                                                  "switch");
    if (reader.main.CurrentTreeIdVic() != idVic)
        std::printf("the Down key did not land on unit %d\n", idVic);
    return change;
}

struct FloorFigures
{
    QVector<double> switches;
    QVector<double> largest;
    int partialFrames = 0;
};

// The floor shows the largest page at start, then on right clicks each switch unit after the one before it, then
// the largest after a smaller one, LargestRuns times.
FloorFigures floorRun(ReaderHome &home, ScreenWatch &screen, XTestInput &input, const QRect &area,
                      const QList<QByteArray> &pages, FloorSwap swap)
{
    FloorProgram floor(area, pages, swap, home.environment());
    FloorFigures figures;
    screen.untilStill(area, [&] { floor.start(); }, AfterStart, "floor start");
    for (qsizetype page = 1; page < pages.size(); ++page) {
        // A click reaches the window under the pointer, whichever window has the keyboard.
        const ScreenChange change =
            screen.untilStill(area, [&] { input.click(area.center(), 3); }, AfterSwitch, "floor switch");
        const qsizetype largestFrom = pages.size() - 2 * LargestRuns;
        if (page < largestFrom) {
            figures.switches.append(change.lastMs);
            figures.partialFrames += change.partialFrames();
        } else if ((page - largestFrom) % 2 == 1) {
            figures.largest.append(change.lastMs);
        }
    }
    return figures;
}

struct StartFigures
{
    double window;
    double tree;
    double painted;
};

// The real program in a fresh process, as the reader starts it.
StartFigures startOnce(ReaderHome &home, ScreenWatch &screen, const ProgramCopy &program, const QRect &window,
                       const QRect &tree, const QRect &pane)
{
    StartedProgram kelmora(program.executable(), {}, home.environment());
    const ScreenChange change = screen.untilStill(window, [&] { kelmora.start(); }, AfterStart, "start");
    return {change.firstMs, change.lastMsIn(tree), change.lastMsIn(pane)};
}

// Resident memory of this process and of the engine's processes below it, in MiB.
double sessionRssMb()
{
    QHash<int, int> parentOf;
    QHash<int, qint64> rssKb;
    QHash<int, bool> isEngine;
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool ok = false;
        const int pid = entry.toInt(&ok);
        if (!ok)
            continue;
        QFile status(QStringLiteral("/proc/%1/status").arg(pid));
        QFile command(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (!status.open(QIODevice::ReadOnly) || !command.open(QIODevice::ReadOnly))
            continue;
        isEngine[pid] = command.readAll().contains("QtWebEngineProcess");
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("PPid:"))
                parentOf[pid] = line.mid(5).trimmed().toInt();
            else if (line.startsWith("VmRSS:"))
                rssKb[pid] = line.mid(6).trimmed().split(' ').value(0).toLongLong();
        }
    }
    const int self = int(getpid());
    qint64 total = rssKb.value(self);
    for (auto it = parentOf.cbegin(); it != parentOf.cend(); ++it) {
        int pid = it.key();
        if (!isEngine.value(pid))
            continue;
        while (pid > 1 && pid != self)
            pid = parentOf.value(pid, 0);
        if (pid == self) {
            total += rssKb.value(it.key());
            std::printf("  engine process %d: %lld MiB\n", it.key(), rssKb.value(it.key()) / 1024);
        }
    }
    std::printf("  this process: %lld MiB\n", rssKb.value(self) / 1024);
    return total / 1024.0;
}

// Searches, look-ups with Ctrl + right click on the page, and a print preview.
void readingRun(Reader &reader, ScreenWatch &screen, XTestInput &input)
{
    QAction &search = control<QAction>(reader.main, "acSearchSutas");
    const char *const texts[Searches] = {"Thế Tôn", "bhikkhu", "tỳ khưu", "saṅgha", "pācittiya"};
    for (const char *text : texts) {
        search.trigger();
        auto &window = control<QWidget>(reader.main, "frmSearchSutas");
        auto &box = control<QLineEdit>(window, "edSearchText");
        box.setText(QString::fromUtf8(text));
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QCoreApplication::sendEvent(&box, &enter);
        screen.waitStill(screenRect(window), Settled, "search");
    }
    reader.main.activateWindow();
    const QRect pane = screenRect(reader.pane);
    for (int i = 0; i < Lookups; ++i) {
        input.click(pane.topLeft() + QPoint(pane.width() / 4 + 37 * i, 120 + 41 * i), 3, true);
        if (QWidget *dictionary = reader.main.windows().find(QStringLiteral("frmDictionary")))
            screen.waitStill(screenRect(*dictionary), Settled, "look-up");
    }
    reader.main.activateWindow();
    control<QAction>(reader.main, "acPrintPreview").trigger();
    if (QWidget *preview = QApplication::activeModalWidget()) {
        screen.waitStill(screenRect(*preview), Settled, "print preview");
        preview->close();
    }
    screen.waitStill(pane, Settled, "after the reading run");
}

} // namespace

int main(int argc, char *argv[])
{
    const BenchLimit limit;
    ReaderHome home;
    PrivateDisplay display;
    ProgramCopy program;
    ProgramCopy startProgram;
    HtmlView::prepareEngine();
    WebEngineProcesses::UseOneRenderer();
    KelmoraApplication app(argc, argv);
    KelmoraApplication::setApplicationDisplayName(QStringLiteral("Kelmora 1.0"));

    // The last unit read is the largest one, in the bilingual layout.
    QVector<Unit> units;
    {
        Context context;
        TfrmVinayaDM dm(context);
        if (!dm.open(program.executable()))
            return 1;
        units = bilingualUnits(*dm.trVinaya);
    }
    if (units.size() < SwitchUnits + 2)
        return 1;
    const Unit largest = units.last();
    const QVector<Unit> switches = switchUnits(units);
    // The benchmark's own copies of the texts stay out of the memory measured at the end.
    units = {};
    WriteReaderSettings(largest.id, ContentLanguage::PaliVietnamese);

    ScreenWatch screen;
    XTestInput input;
    Session session;
    if (!session.start(program.executable()))
        return 1;
    Reader reader{*session.mainWindow(), session.context()};
    const QRect window = reader.main.frameGeometry();
    const QRect pane = screenRect(reader.pane);
    const QRect tree = screenRect(reader.tree);
    screen.waitStill(window, AfterStart, "the first window");
    if (reader.main.CurrentTreeIdVic() != largest.id)
        std::printf("the start-up unit is not the largest bilingual unit\n");
    reader.main.activateWindow();
    reader.tree.setFocus();

    // Each start in a fresh process, where this one's window was, each followed
    // by the floor's start on the same page, so that both meet the same load.
    reader.main.hide();
    QVector<double> startWindow, startTree, startPainted, floorStarts;
    for (int i = 0; i < StartRuns; ++i) {
        const StartFigures start = startOnce(home, screen, startProgram, window, tree, pane);
        screen.waitStill(window, Settled, "the screen after a start");
        FloorProgram floor(pane, {floorPage(reader, largest)}, FloorSwap::Load, home.environment());
        const double floorStart = screen.untilStill(pane, [&] { floor.start(); }, AfterStart, "floor start").lastMs;
        std::printf("start %d: window %.0f ms, tree %.0f ms, unit painted %.0f ms; floor %.0f ms\n", i + 1,
                    start.window, start.tree, start.painted, floorStart);
        startWindow.append(start.window);
        startTree.append(start.tree);
        startPainted.append(start.painted);
        floorStarts.append(floorStart);
    }
    reader.main.show();
    screen.waitStill(window, Settled, "the window shown again");
    reader.main.activateWindow();
    reader.tree.setFocus();

    QVector<double> switchMs;
    int partialFrames = 0;
    for (const Unit &unit : switches) {
        const ScreenChange change = downOnto(reader, screen, input, unit.id);
        switchMs.append(change.lastMs);
        partialFrames += change.partialFrames();
        std::printf("unit %d (%lld bytes): %.0f ms, first change %.0f ms, %lld frames, %d partial\n", unit.id,
                    qint64(unit.text.size()), change.lastMs, change.firstMs, qint64(change.frames.size()),
                    change.partialFrames());
        // What a partial frame covered, and when, to look for it.
        for (const ScreenFrame &frame : change.partialFrames() ? change.frames : QVector<ScreenFrame>())
            std::printf("    %.0f ms ink %.3f changed %d,%d %dx%d\n", (frame.atNs - change.inputNs) / 1e6, frame.ink,
                        frame.changed.x(), frame.changed.y(), frame.changed.width(), frame.changed.height());
    }
    QVector<double> largestMs;
    for (int i = 0; i < LargestRuns; ++i)
        largestMs.append(downOnto(reader, screen, input, largest.id).lastMs);

    // The floor, in the same place, with the same pages.
    QList<QByteArray> pages{floorPage(reader, largest)};
    for (const Unit &unit : switches)
        pages.append(floorPage(reader, unit));
    // Before the largest page a smaller one, as the tree's row above is.
    for (int i = 0; i < LargestRuns; ++i)
        pages << floorPage(reader, switches.first()) << floorPage(reader, largest);
    FloorFigures floor[2];
    for (const FloorSwap swap : {FloorSwap::Load, FloorSwap::Dom}) {
        FloorFigures &figures = floor[int(swap)];
        figures = floorRun(home, screen, input, pane, pages, swap);
        std::printf("floor (%s): switch median %.0f ms, largest median %.0f ms, %d partial frames\n",
                    FloorSwapName(swap), Median(figures.switches), Median(figures.largest), figures.partialFrames);
    }
    pages = {};
    const double floorStart = Median(floorStarts);
    const double floorSwitch = std::min(Median(floor[0].switches), Median(floor[1].switches));
    const double floorLargest = std::min(Median(floor[0].largest), Median(floor[1].largest));

    reader.main.activateWindow();
    reader.tree.setFocus();
    readingRun(reader, screen, input);
    const double rss = sessionRssMb();

    std::printf("largest unit %d: %lld bytes; switch units %lld to %lld bytes\n", largest.id,
                qint64(largest.text.size()), qint64(switches.first().text.size()),
                qint64(switches.last().text.size()));
    PrintPollPeriod(screen);
    std::printf("start_window_ms=%.0f\n", Median(startWindow));
    std::printf("start_tree_ms=%.0f\n", Median(startTree));
    std::printf("start_painted_ms=%.0f\n", Median(startPainted));
    std::printf("floor_start_ms=%.0f\n", floorStart);
    PrintRatio("start_vs_floor", Median(startPainted), floorStart);
    std::printf("switch_painted_median_ms=%.0f\n", Median(switchMs));
    std::printf("floor_switch_median_ms=%.0f\n", floorSwitch);
    PrintRatio("switch_vs_floor", Median(switchMs), floorSwitch);
    std::printf("switch_painted_largest_ms=%.0f\n", Median(largestMs));
    std::printf("floor_largest_ms=%.0f\n", floorLargest);
    PrintRatio("largest_vs_floor", Median(largestMs), floorLargest);
    std::printf("partial_frames=%d\n", partialFrames);
    std::printf("session_rss_mb=%.0f\n", rss);
    std::fflush(stdout);
    return 0;
}
