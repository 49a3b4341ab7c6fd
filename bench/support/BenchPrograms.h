#pragma once

#include <QByteArray>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// The build's program folder copied to a temporary place: a benchmark reads
// and writes its databases there, never in the build's own folder.
class ProgramCopy
{
public:
    // The build's own program folder.
    ProgramCopy();
    explicit ProgramCopy(const QString &from);

    // Ends with a separator, like the program's own folder.
    QString folder() const { return m_dir.path() + QLatin1Char('/'); }
    QString executable() const { return folder() + QStringLiteral("Kelmora"); }

private:
    QTemporaryDir m_dir;
};

// A home of its own for the reader's settings, data and runtime files: set for
// this process when made (before the application object), and passed on to
// the programs it starts, each with a runtime folder of its own.
class ReaderHome
{
public:
    ReaderHome();

    QString path() const { return m_dir.path(); }
    // The environment of a program started now.
    QProcessEnvironment environment();

private:
    QTemporaryDir m_dir;
    int m_runtimes = 0;
};

// A program started for the benchmark, ended with it: asked to stop when this
// goes, killed if it does not, and killed by the system if the benchmark dies.
class StartedProgram
{
public:
    StartedProgram(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment);
    ~StartedProgram();
    StartedProgram(const StartedProgram &) = delete;
    StartedProgram &operator=(const StartedProgram &) = delete;

    // Starts it; returns at once.
    void start();
    QProcess &process() { return m_process; }

private:
    QProcess m_process;
};

// The content a bare engine view shows: the host style sheet in front of the page.
QByteArray FloorPage(const QString &hostStyleSheet, const QByteArray &content);

// How the floor shows its next page: as a new document (setHtml) or by
// putting it in place of the shown one from a script.
enum class FloorSwap { Load, Dom };
const char *FloorSwapName(FloorSwap swap);

// The floor: a bare QWebEngineView, in a process of its own, in the given place
// of the screen, showing the first page at start and the next one on each Down
// key or right click.
class FloorProgram
{
public:
    FloorProgram(const QRect &screenArea, const QList<QByteArray> &pages, FloorSwap swap,
                 const QProcessEnvironment &environment, const QStringList &extra = {});

    void start() { m_program.start(); }
    QProcess &process() { return m_program.process(); }

private:
    static QStringList arguments(const QRect &area, FloorSwap swap, const QStringList &files, const QStringList &extra);
    QTemporaryDir m_pages;
    QStringList m_files;
    StartedProgram m_program;
};
