/*
 * Prepares what a benchmark runs against: a copied program folder, a private home, and child
 * processes that end with the benchmark. ReaderHome changes this process's own environment, and
 * its environment() takes a snapshot of that for each child. FloorProgram writes its pages to
 * files and hands their paths to a StartedProgram as arguments. Setup errors that are checked end
 * the process through fail().
 */
#include "BenchPrograms.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

constexpr int StopWaitMs = 10000;

// Leaves without running destructors, so programs already started are ended by their death signal
// and not by ~StartedProgram.
[[noreturn]] void fail(const QString &why)
{
    std::fprintf(stderr, "%s\n", qPrintable(why));
    std::_Exit(2);
}

void copyFolder(const QString &from, const QString &to)
{
    const QDir source(from);
    if (!source.exists())
        fail(QStringLiteral("no program folder %1: build it first (./test.sh)").arg(from));
    QDir().mkpath(to);
    for (const QFileInfo &entry : source.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System)) {
        const QString target = to + QLatin1Char('/') + entry.fileName();
        // Links are tested first because isDir() follows them and would copy a linked folder as a
        // whole tree. The comma gives true because copyFolder returns nothing and ends the process
        // itself when an entry fails.
        const bool copied = entry.isSymLink() ? QFile::link(entry.symLinkTarget(), target)
                            : entry.isDir()   ? (copyFolder(entry.filePath(), target), true)
                                              : QFile::copy(entry.filePath(), target);
        if (!copied)
            fail(QStringLiteral("%1 cannot be copied to %2").arg(entry.filePath(), to));
    }
}

void setFolderVariable(const char *name, const QString &folder)
{
    QDir().mkpath(folder);
    qputenv(name, QFile::encodeName(folder));
}

QStringList writePages(const QTemporaryDir &dir, const QList<QByteArray> &pages)
{
    QStringList files;
    for (const QByteArray &page : pages) {
        QFile file(dir.filePath(QStringLiteral("page%1.html").arg(files.size())));
        if (!file.open(QIODevice::WriteOnly) || file.write(page) != page.size())
            fail(QStringLiteral("the floor's pages cannot be written in %1").arg(dir.path()));
        files.append(file.fileName());
    }
    return files;
}

} // namespace

ProgramCopy::ProgramCopy()
    : ProgramCopy(QStringLiteral(KELMORA_PROGRAM_DIR))
{
}

ProgramCopy::ProgramCopy(const QString &from)
{
    copyFolder(from, m_dir.path());
}

ReaderHome::ReaderHome()
{
    setFolderVariable("HOME", path());
    setFolderVariable("XDG_CONFIG_HOME", path() + QStringLiteral("/.config"));
    setFolderVariable("XDG_DATA_HOME", path() + QStringLiteral("/.local/share"));
    setFolderVariable("XDG_CACHE_HOME", path() + QStringLiteral("/.cache"));
    const QString runtime = path() + QStringLiteral("/run");
    setFolderVariable("XDG_RUNTIME_DIR", runtime);
    // Qt expects the runtime folder to be open to its owner alone.
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QProcessEnvironment ReaderHome::environment()
{
    // A program's single-instance socket and lock files are its own.
    const QString runtime = path() + QStringLiteral("/run%1").arg(++m_runtimes);
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // A snapshot: what this process sets later, such as DISPLAY, does not reach the child.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    // Chromium refuses to start as root while its sandbox is on.
    if (geteuid() == 0)
        environment.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
    return environment;
}

StartedProgram::StartedProgram(const QString &program, const QStringList &arguments,
                               const QProcessEnvironment &environment)
{
    m_process.setProgram(program);
    m_process.setArguments(arguments);
    m_process.setProcessEnvironment(environment);
    m_process.setStandardErrorFile(QProcess::nullDevice());
    // Runs in the child before exec, and the setting survives exec. The kernel sends the signal
    // when the thread that called start() ends, so that thread must outlive the program.
    m_process.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
}

StartedProgram::~StartedProgram()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    // Takes up to 10 s for a polite end and up to 10 s more after the kill.
    m_process.terminate();
    if (!m_process.waitForFinished(StopWaitMs)) {
        m_process.kill();
        m_process.waitForFinished(StopWaitMs);
    }
}

void StartedProgram::start()
{
    m_process.start();
    // Waits until the process runs, not until it shows anything.
    if (!m_process.waitForStarted())
        fail(QStringLiteral("%1 does not start").arg(m_process.program()));
}

QByteArray FloorPage(const QString &hostStyleSheet, const QByteArray &content)
{
    return QByteArrayLiteral("<style>") + hostStyleSheet.toUtf8() + QByteArrayLiteral("</style>") + content;
}

const char *FloorSwapName(FloorSwap swap)
{
    return swap == FloorSwap::Load ? "load" : "dom";
}

// The members are built in their declared order: the folder, the pages in it, then the program
// that is given their paths. They go in reverse, so the program ends before its pages are removed.
FloorProgram::FloorProgram(const QRect &screenArea, const QList<QByteArray> &pages, FloorSwap swap,
                           const QProcessEnvironment &environment, const QStringList &extra)
    : m_files(writePages(m_pages, pages))
    , m_program(QStringLiteral(KELMORA_FLOOR_PROGRAM), arguments(screenArea, swap, m_files, extra), environment)
{
}

QStringList FloorProgram::arguments(const QRect &area, FloorSwap swap, const QStringList &files,
                                    const QStringList &extra)
{
    // For an area at 10,20 of 800 by 600 and Dom this gives --geometry 10,20,800,600 --swap dom,
    // then the extra arguments, then the pages in order.
    return QStringList{QStringLiteral("--geometry"),
                       QStringLiteral("%1,%2,%3,%4").arg(area.x()).arg(area.y()).arg(area.width()).arg(area.height()),
                       QStringLiteral("--swap"), QString::fromLatin1(FloorSwapName(swap))}
           + extra + files;
}
