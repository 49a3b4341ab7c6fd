/*
 * Forks Xvfb, reads the display number it chose from a pipe, and points this process's environment
 * at it; the destructor stops the server and reaps it. Whatever opens a display has to come after
 * the constructor.
 */
#include "PrivateDisplay.h"

#include <X11/Xlib.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int StartLimitMs = 20000;

[[noreturn]] void fail(const char *why)
{
    std::fprintf(stderr, "private display: %s\n", why);
    std::_Exit(2);
}

} // namespace

PrivateDisplay::PrivateDisplay()
{
    // The screen watcher and the input sender talk to the server from threads of their own.
    XInitThreads();
    int ready[2];
    if (pipe(ready) != 0)
        fail("no pipe");
    const std::string size = std::to_string(ScreenSize.width()) + 'x' + std::to_string(ScreenSize.height()) + "x24";
    const std::string fd = std::to_string(ready[1]);
    // The pipe's ends stay open across exec, so the number in fd is still valid inside Xvfb.
    m_server = fork();
    if (m_server < 0)
        fail("cannot fork");
    if (m_server == 0) {
        // The server ends with the benchmark, however the benchmark ends.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        close(ready[0]);
        const int null = open("/dev/null", O_RDWR);
        dup2(null, STDIN_FILENO);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", size.c_str(), "-nolisten", "tcp",
               "-noreset", static_cast<char *>(nullptr));
        // Reached only when exec fails. The write end closes with the child, so the parent fails
        // at once instead of waiting out the limit.
        _exit(127);
    }
    // While the parent held this end, a dead server would never show as end of file.
    close(ready[1]);
    // The server writes its display number once it accepts clients.
    std::string number;
    pollfd waiting{ready[0], POLLIN, 0};
    while (number.empty() || number.back() != '\n') {
        // The limit holds for each wait, not for the whole number.
        const int polled = poll(&waiting, 1, StartLimitMs);
        if (polled < 0 && errno == EINTR)
            continue;
        char c = 0;
        if (polled <= 0 || read(ready[0], &c, 1) != 1)
            fail("Xvfb did not start (is the xvfb package installed?)");
        number += c;
    }
    close(ready[0]);
    // Drops the newline: "99\n" becomes ":99".
    number.pop_back();
    m_name = QByteArray(":") + QByteArray::fromStdString(number);
    setenv("DISPLAY", m_name.constData(), 1);
    unsetenv("WAYLAND_DISPLAY");
    setenv("QT_QPA_PLATFORM", "xcb", 1);
}

PrivateDisplay::~PrivateDisplay()
{
    if (m_server <= 0)
        return;
    kill(m_server, SIGTERM);
    waitpid(m_server, nullptr, 0);
}
