#include "WebEngineProcesses.h"

#include <QByteArray>
#include <QList>
#include <QtGlobal>

namespace WebEngineProcesses {

namespace {

void addFlag(QByteArray &flags, const QByteArray &flag)
{
    if (flags.split(' ').contains(flag))
        return;
    if (!flags.isEmpty())
        flags += ' ';
    flags += flag;
}

} // namespace

void UseOneRenderer()
{
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    addFlag(flags, "--process-per-site");
    // Lets our own pages ask the one renderer to drop the documents they no
    // longer show (page scripts stay off).
    addFlag(flags, "--js-flags=--expose-gc");
    // The zygote forks sandboxed renderers; without the sandbox (run as root)
    // it is only a second copy of the engine in memory.
    const bool sandboxed = !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX")
                           && !flags.split(' ').contains("--no-sandbox");
    if (!sandboxed)
        addFlag(flags, "--no-zygote");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
}

} // namespace WebEngineProcesses
