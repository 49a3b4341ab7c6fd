#pragma once

#include <QObject>
#include <QString>

#include <cstdio>
#include <cstdlib>

// A window's control found by its object name, as the reader finds it on the
// screen; a bench that lacks one would measure nothing, so it stops there.
template <class Control>
Control &control(const QObject &window, const char *name)
{
    auto *found = window.findChild<Control *>(QString::fromLatin1(name));
    if (!found) {
        std::fprintf(stderr, "%s has no control %s\n", qPrintable(window.objectName()), name);
        std::exit(1);
    }
    return *found;
}
