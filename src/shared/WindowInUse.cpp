/*
 * Picks a window in three steps: modal, active, then the highest rank among the visible top-level
 * windows.
 */
#include "WindowInUse.h"

#include <QApplication>
#include <QWidget>

namespace {

int frontRank(const QWidget *window)
{
    // Rank 0 is never chosen, because the search starts at 0 and needs more; popups and tool tips
    // get it too.
    if (!window->isVisible() || window->isMinimized())
        return 0;
    const Qt::WindowType type = window->windowType();
    if (type == Qt::Dialog)
        return 3;
    if (type != Qt::Window)
        return 0;
    // A secondary window opens over the main window that owns it.
    return window->parentWidget() ? 2 : 1;
}

} // namespace

QWidget *WindowInUse()
{
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget *active = QApplication::activeWindow())
        return active;
    QWidget *best = nullptr;
    int bestRank = 0;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        // Among equal ranks the first one listed stays.
        if (const int rank = frontRank(window); rank > bestRank) {
            best = window;
            bestRank = rank;
        }
    }
    return best;
}
