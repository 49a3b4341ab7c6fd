// Prints the reading core's timings against a program folder (default: the build's).
#include "app/Globals.h"
#include "app/KelmoraApplication.h"
#include "app/Session.h"
#include "fb/FbQuery.h"
#include "canon/VinayaDM.h"
#include "fb/FbTransaction.h"
#include "main/MainWindow.h"
#include "settings/RegistryStore.h"
#include "settings/Autostart.h"
#include "shared/HtmlView.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <unistd.h>

namespace {

QElapsedTimer processClock;

// Milliseconds until the reading pane reports its next document complete.
qint64 untilDocumentComplete(const std::function<void()> &action)
{
    QEventLoop loop;
    const auto connection = QObject::connect(frmMain->ebContent, &HtmlView::documentComplete, &loop, &QEventLoop::quit);
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    QElapsedTimer timer;
    timer.start();
    action();
    loop.exec();
    QObject::disconnect(connection);
    return timer.elapsed();
}

struct UnitSize
{
    int id;
    int bytes;
};

QVector<UnitSize> bilingualSizes()
{
    fb::FbQuery query(*frmVinayaDM->trVinaya,
                      "select ID_VIC, octet_length(CONTENT_VIC_PAL_VIE) SIZE_BYTES from VINAYA_CONTENT");
    QVector<UnitSize> sizes;
    for (const auto &row : query.fetchAll())
        sizes.append({row.at(0).toInt(), row.at(1).toInt()});
    std::sort(sizes.begin(), sizes.end(), [](const UnitSize &a, const UnitSize &b) { return a.bytes < b.bytes; });
    return sizes;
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

qint64 median(QVector<qint64> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

} // namespace

int main(int argc, char *argv[])
{
    processClock.start();
    HtmlView::prepareEngine();
    KelmoraApplication app(argc, argv);
    KelmoraApplication::setApplicationDisplayName("Kelmora 1.0");
    const QString programDir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(KELMORA_PROGRAM_DIR);
    QTemporaryDir registry;
    RegistryStore::setFilePath(RegistryRoot::CurrentUser, registry.filePath("HKCU.reg"));
    RegistryStore::setFilePath(RegistryRoot::LocalMachine, registry.filePath("HKLM.reg"));
    Autostart::setFilePath(registry.filePath("Kelmora.desktop"));

    Session session;
    qint64 coldStart = 0;
    {
        QEventLoop loop;
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        if (!session.start(programDir + "/Kelmora"))
            return 1;
        QObject::connect(frmMain->ebContent, &HtmlView::documentComplete, &loop, &QEventLoop::quit);
        if (!frmMain->ebContent->isDocumentComplete())
            loop.exec();
        coldStart = processClock.elapsed();
    }
    std::printf("cold start to first unit rendered: %lld ms from main, %lld ms from exec\n", coldStart,
                sinceProcessStart());

    for (int lang : {1, 0, 10}) {
        frmMain->SetContentLanguage(lang);
        const QVector<UnitSize> sizes = bilingualSizes();
        QVector<qint64> medianRuns;
        const int medianUnit = sizes.at(sizes.size() / 2).id;
        const int otherUnit = sizes.at(sizes.size() / 2 + 1).id;
        for (int i = 0; i < 5; ++i) {
            medianRuns.append(untilDocumentComplete([&] { frmMain->LocateVinaya(i % 2 ? otherUnit : medianUnit); }));
        }
        QVector<qint64> largestRuns;
        for (int i = 0; i < 3; ++i) {
            frmMain->LocateVinaya(medianUnit);
            QTest::qWait(50);
            largestRuns.append(untilDocumentComplete([&] { frmMain->LocateVinaya(sizes.last().id); }));
        }
        std::printf("content %2d: row change to document complete: median unit %lld ms, largest unit (%d) %lld ms\n",
                    lang, median(medianRuns), sizes.last().id, median(largestRuns));
    }

    auto *filter = frmMain->findChild<QLineEdit *>("edFilter");
    QVector<qint64> filterRuns;
    for (const QString text : {"p", "pā", "pār", "pārā", "pārāj", "x", "th", "thứ"}) {
        filter->setText(text);
        QElapsedTimer timer;
        timer.start();
        QTest::keyRelease(filter, Qt::Key_A);
        filterRuns.append(timer.elapsed());
    }
    std::printf("filter rebuild after a key release: median %lld ms, max %lld ms\n", median(filterRuns),
                *std::max_element(filterRuns.begin(), filterRuns.end()));
    return 0;
}
