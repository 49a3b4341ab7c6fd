#pragma once

#include <QApplication>

// The hourglass for the life of the object, restored on every path.
class WaitCursor
{
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;

    // Back to the arrow before the wait is over, as after a failed step.
    static void showArrow() { QApplication::changeOverrideCursor(Qt::ArrowCursor); }
};
