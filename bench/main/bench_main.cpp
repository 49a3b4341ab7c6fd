// The reading core as the reader waits for it, on the built program folder and
// the real canon, every figure taken to the first frame painted with the new
// content: start-up on the largest unit in the bilingual layout (measured in a
// fresh process of its own), tree Down onto median and largest units, blank
// frames seen during those switches, and the memory of all of the program's
// processes after a unit, the dictionary and a search.
#include "Controls.h"
#include "Headless.h"
#include "app/KelmoraApplication.h"
#include "app/Session.h"
#include "app/WebEngineProcesses.h"
#include "canon/VinayaDM.h"
#include "fb/FbQuery.h"
#include "fb/FbTransaction.h"
#include "main/MainWindow.h"
#include "settings/Autostart.h"
#include "settings/RegistryStore.h"
#include "settings/SettingsStore.h"
#include "webview/HtmlView.h"

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <unistd.h>

namespace {

// Set for the child process that measures start-up: the registry folder it uses.
const char StartChildVariable[] = "KELMORA_BENCH_START_REGISTRY";
constexpr int SwitchUnits = 20;
constexpr int LargestRuns = 3;
constexpr int StartRuns = 3;
constexpr int AfterPaintWatchMs = 100;
constexpr int PaintWaitMs = 10000;

QString programFile()
{
    return QStringLiteral(KELMORA_PROGRAM_DIR "/Kelmora");
}

void useRegistry(const QString &folder)
{
    RegistryStore::setFilePath(RegistryRoot::CurrentUser, folder + "/HKCU.reg");
    RegistryStore::setFilePath(RegistryRoot::LocalMachine, folder + "/HKLM.reg");
    Autostart::setFilePath(folder + "/Kelmora.desktop");
}

// Milliseconds from the process's creation (exec) to now, at clock-tick resolution.
qint64 sinceProcessStart()
{
    QFile stat("/proc/self/stat");
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    const double startSeconds = fields.value(19).toDouble() / double(sysconf(_SC_CLK_TCK));
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return qint64((double(now.tv_sec) + now.tv_nsec / 1e9 - startSeconds) * 1000);
}

// Waits for the reading pane's next document complete, which comes once the
// new content is painted; calls `sample` on every turn of the loop meanwhile.
// The main window as the reader works it: the canon tree and the reading pane.
struct Reader
{
    TfrmMain &main;
    QTreeView &tree = control<QTreeView>(main, "tlTreeSutas");
    HtmlView &pane = control<HtmlView>(main, "ebContent");
};

double untilPainted(Reader &reader, const std::function<void()> &action, const std::function<void()> &sample = {})
{
    QEventLoop loop;
    bool painted = false;
    const auto connection = QObject::connect(&reader.pane, &HtmlView::documentComplete, &loop, [&] {
        painted = true;
        loop.quit();
    });
    QTimer timeout;
    timeout.setSingleShot(true);
    QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    timeout.start(PaintWaitMs);
    QTimer sampler;
    if (sample) {
        QObject::connect(&sampler, &QTimer::timeout, &loop, sample);
        sampler.start(0);
    }
    QElapsedTimer timer;
    timer.start();
    action();
    if (!painted)
        loop.exec();
    QObject::disconnect(connection);
    return painted ? timer.nsecsElapsed() / 1e6 : -1;
}

struct UnitSize
{
    int id;
    qint64 bytes;
};

// Units with a bilingual text, smallest first.
QVector<UnitSize> bilingualSizes(fb::FbTransaction &transaction)
{
    fb::FbQuery query(transaction, "select ID_VIC, octet_length(CONTENT_VIC_PAL_VIE) from VINAYA_CONTENT "
                                   "where CONTENT_VIC_PAL_VIE is not null");
    QVector<UnitSize> sizes;
    for (const auto &row : query.fetchAll())
        sizes.append({row.at(0).toInt(), row.at(1).toLongLong()});
    std::sort(sizes.begin(), sizes.end(), [](const UnitSize &a, const UnitSize &b) { return a.bytes < b.bytes; });
    return sizes;
}

double median(QVector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? -1 : values.at(values.size() / 2);
}

// Puts the tree on the row shown above the unit and waits for that page, so
// that a Down lands on the unit.
bool standAbove(Reader &reader, int idVic)
{
    if (!reader.main.LocateVinaya(idVic))
        return false;
    const QModelIndex above = reader.tree.indexAbove(reader.tree.currentIndex());
    if (!above.isValid())
        return false;
    untilPainted(reader, [&] { reader.tree.setCurrentIndex(above); });
    QTest::qWait(30);
    return true;
}

double downOnto(Reader &reader, int idVic, const std::function<void()> &sample = {})
{
    if (!standAbove(reader, idVic))
        return -1;
    return untilPainted(reader, [&reader] { QTest::keyClick(&reader.tree, Qt::Key_Down); }, sample);
}

// A frame that shows the page's background and nothing else.
bool isBlank(const QImage &frame)
{
    if (frame.isNull())
        return false;
    const QRgb first = frame.pixel(0, 0);
    const int stepX = std::max(1, frame.width() / 64);
    const int stepY = std::max(1, frame.height() / 64);
    for (int y = 0; y < frame.height(); y += stepY)
        for (int x = 0; x < frame.width(); x += stepX)
            if (frame.pixel(x, y) != first)
                return false;
    return true;
}

// Resident memory of this process and of every process below it, in MiB.
double treeRssMb()
{
    QHash<int, int> parentOf;
    QHash<int, qint64> rssKb;
    for (const QString &entry : QDir("/proc").entryList(QDir::Dirs)) {
        bool ok = false;
        const int pid = entry.toInt(&ok);
        if (!ok)
            continue;
        QFile status("/proc/" + entry + "/status");
        if (!status.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("PPid:"))
                parentOf[pid] = line.mid(5).trimmed().toInt();
            else if (line.startsWith("VmRSS:"))
                rssKb[pid] = line.mid(6).trimmed().split(' ').value(0).toLongLong();
        }
    }
    const int self = int(getpid());
    qint64 total = 0;
    int processes = 0;
    for (auto it = parentOf.cbegin(); it != parentOf.cend(); ++it) {
        int pid = it.key();
        while (pid > 1 && pid != self)
            pid = parentOf.value(pid, 0);
        if (pid == self) {
            total += rssKb.value(it.key());
            ++processes;
            QFile command("/proc/" + QString::number(it.key()) + "/cmdline");
            command.open(QIODevice::ReadOnly);
            const QByteArray arguments = command.readAll().replace('\0', ' ');
            const qsizetype type = arguments.indexOf("--type=");
            std::printf("  %6lld MiB  %s\n", rssKb.value(it.key()) / 1024,
                        type < 0 ? "main" : arguments.mid(type, arguments.indexOf(' ', type) - type).constData());
        }
    }
    std::printf("processes of the program: %d\n", processes);
    return total / 1024.0;
}

int measureStartInChild(int argc, char *argv[], const QString &registry)
{
    const qint64 atMain = sinceProcessStart();
    HtmlView::prepareEngine();
    WebEngineProcesses::UseOneRenderer();
    KelmoraApplication app(argc, argv);
    KelmoraApplication::setApplicationDisplayName("Kelmora 1.0");
    useRegistry(registry);
    const qint64 atApplication = sinceProcessStart();
    Session session;
    if (!session.start(programFile()))
        return 1;
    const qint64 atShown = sinceProcessStart();
    bool painted = false;
    QEventLoop loop;
    QObject::connect(&control<HtmlView>(*session.mainWindow(), "ebContent"), &HtmlView::documentComplete, &loop, [&] {
        painted = true;
        loop.quit();
    });
    QTimer::singleShot(PaintWaitMs, &loop, &QEventLoop::quit);
    if (!painted)
        loop.exec();
    const qint64 atPainted = painted ? sinceProcessStart() : -1;
    std::printf("start from exec: main %lld ms, application %lld ms, window shown %lld ms, unit painted %lld ms\n",
                atMain, atApplication, atShown, atPainted);
    std::printf("%lld\n", atPainted);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    UseOffscreenUnlessDisplayed();
    if (!qEnvironmentVariableIsEmpty(StartChildVariable))
        return measureStartInChild(argc, argv, qEnvironmentVariable(StartChildVariable));

    HtmlView::prepareEngine();
    WebEngineProcesses::UseOneRenderer();
    KelmoraApplication app(argc, argv);
    KelmoraApplication::setApplicationDisplayName("Kelmora 1.0");
    QTemporaryDir registry;
    useRegistry(registry.path());

    // The last unit read is the largest one, in the bilingual layout.
    QVector<UnitSize> sizes;
    {
        TfrmVinayaDM dm;
        frmVinayaDM = &dm;
        if (!dm.open(programFile()))
            return 1;
        sizes = bilingualSizes(*dm.trVinaya);
        frmVinayaDM = nullptr;
    }
    if (sizes.size() < SwitchUnits + 1)
        return 1;
    const UnitSize largest = sizes.last();
    // The settings are read as one group: every value of it is written.
    WriteOptionsIgnoringFailure({{SettingName::OpenSutta, RegistryValue::fromInteger(1)},
                                 {SettingName::LastVinaya, RegistryValue::fromInteger(largest.id)},
                                 {SettingName::PopupActive, RegistryValue::fromFlag(false)},
                                 {SettingName::PopupTime, RegistryValue::fromInteger(30)},
                                 {SettingName::InterfaceLang, RegistryValue::fromInteger(0)},
                                 {SettingName::FontName, RegistryValue::fromString(QStringLiteral("Segoe UI"))},
                                 {SettingName::BgColor, ColorRegistryValue(Colors::WindowBackground)},
                                 {SettingName::SeachHighlightColor, ColorRegistryValue(Colors::Yellow)},
                                 {SettingName::LastWord, RegistryValue::fromString(QStringLiteral("dhamma"))},
                                 {SettingName::LanguageSutta, RegistryValue::fromInteger(10)}});

    // Each start in a fresh process, as the reader starts the program.
    QVector<double> starts;
    for (int i = 0; i < StartRuns; ++i) {
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(StartChildVariable, registry.path());
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), {});
        child.waitForFinished(60000);
        const QList<QByteArray> lines = child.readAllStandardOutput().trimmed().split('\n');
        std::printf("%s\n", lines.first().constData());
        starts.append(lines.last().trimmed().toDouble());
    }
    const double startPainted = median(starts);

    Session session;
    if (!session.start(programFile()))
        return 1;
    Reader reader{*session.mainWindow()};
    untilPainted(reader, [] {});
    QTest::qWait(200);
    if (reader.main.CurrentTreeIdVic() != largest.id || frmVinayaDM->vLanguageSutta != 10)
        std::printf("the start-up unit is not the largest bilingual unit\n");

    // The units nearest the median size, each reached by Down from the row above it.
    QVector<double> medianRuns;
    const int firstMedian = int(sizes.size()) / 2 - SwitchUnits / 2;
    for (int i = 0; i < SwitchUnits; ++i)
        medianRuns.append(downOnto(reader, sizes.at(firstMedian + i).id));
    QVector<double> largestRuns;
    for (int i = 0; i < LargestRuns; ++i)
        largestRuns.append(downOnto(reader, largest.id));

    // The same switches again, looking at every frame the pane shows meanwhile.
    int blankFrames = 0;
    int frames = 0;
    bool lastBlank = false;
    const auto sample = [&] {
        const bool blank = isBlank(reader.pane.grab().toImage());
        ++frames;
        if (blank && !lastBlank)
            ++blankFrames;
        lastBlank = blank;
    };
    // Frames keep coming for a moment after the paint is reported.
    const auto switchAndWatch = [&](int idVic) {
        downOnto(reader, idVic, sample);
        QElapsedTimer after;
        after.start();
        while (after.elapsed() < AfterPaintWatchMs) {
            QCoreApplication::processEvents();
            sample();
        }
    };
    for (int i = 0; i < SwitchUnits; ++i)
        switchAndWatch(sizes.at(firstMedian + i).id);
    switchAndWatch(largest.id);

    // A unit is shown; now the dictionary and a search.
    reader.main.LookupWord(QStringLiteral("dhamma"));
    QTest::qWait(500);
    control<QAction>(reader.main, "acSearchSutas").trigger();
    auto &searchText = control<QLineEdit>(control<QWidget>(reader.main, "frmSearchSutas"), "edSearchText");
    searchText.setText(QStringLiteral("Thế Tôn"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QCoreApplication::sendEvent(&searchText, &enter);
    QTest::qWait(1000);
    const double rss = treeRssMb();

    std::printf("median unit %lld bytes, largest unit %d: %lld bytes; %d frames looked at\n",
                sizes.at(sizes.size() / 2).bytes, largest.id, largest.bytes, frames);
    std::printf("start_painted_ms=%.0f\n", startPainted);
    std::printf("switch_painted_median_ms=%.0f\n", median(medianRuns));
    std::printf("switch_painted_largest_ms=%.0f\n", median(largestRuns));
    std::printf("blank_frames=%d\n", blankFrames);
    std::printf("total_rss_mb=%.0f\n", rss);
    std::fflush(stdout);
    return 0;
}
