#pragma once

#include <QByteArray>
#include <QtGlobal>

// Benchmarks run after the test script with no display; one that has a display
// to watch on shows its windows there.
inline void UseOffscreenUnlessDisplayed()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}
