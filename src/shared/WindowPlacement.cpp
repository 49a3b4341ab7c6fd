/*
 * Computes a centred position from frame sizes, then limits it to the screen's available area.
 */
#include "WindowPlacement.h"

#include <QScreen>
#include <QWidget>

void CentreOnOwner(QWidget &window)
{
    const QWidget *owner = window.parentWidget() ? window.parentWidget()->window() : nullptr;
    const QScreen *screen = owner ? owner->screen() : window.screen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    const QRect area = owner && owner->isVisible() ? owner->frameGeometry() : available;
    const QSize size = window.frameGeometry().size();
    QPoint topLeft = area.center() - QPoint(size.width() / 2, size.height() / 2);
    // With a screen from 0 to 1919 and a window 800 wide, x is at most 1120. An oversized window
    // starts at the left edge, since qMax keeps the upper bound from falling below the lower.
    topLeft.setX(qBound(available.left(), topLeft.x(), qMax(available.left(), available.right() - size.width() + 1)));
    topLeft.setY(qBound(available.top(), topLeft.y(), qMax(available.top(), available.bottom() - size.height() + 1)));
    window.move(topLeft);
}
