#pragma once

#include <QByteArray>
#include <QSize>

#include <sys/types.h>

// A private X server (Xvfb) for one benchmark: never the reader's own display.
// Made first thing in main(), before the application object: it points
// DISPLAY and the Qt platform of this process, and of every program it starts,
// at the new server. A server that does not start ends the benchmark.
class PrivateDisplay
{
public:
    static constexpr QSize ScreenSize{1600, 1000};

    PrivateDisplay();
    ~PrivateDisplay();
    PrivateDisplay(const PrivateDisplay &) = delete;
    PrivateDisplay &operator=(const PrivateDisplay &) = delete;

    // ":N"
    const QByteArray &name() const { return m_name; }

private:
    pid_t m_server = -1;
    QByteArray m_name;
};
