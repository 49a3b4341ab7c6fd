/*
 * Keeps a row of widgets inside a toolbar's width by hiding the less needed ones and offering
 * their commands in a menu behind a button at the end. Every resize or show of the row leads to
 * relayout, which measures the items and decides afresh which are visible. The menu is filled only
 * when it opens, from the items hidden at that time. Since relayout sets each item's visibility,
 * hiding an item's widget from outside does not last.
 */
#include "OverflowBar.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <numeric>

OverflowBar::OverflowBar(QToolBar &bar) : QObject(&bar)
{
    m_row = new QWidget(&bar);
    m_row->setObjectName(bar.objectName() + QStringLiteral("Row"));
    m_row->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Whatever the items need, the bar never thinks the row too wide for it.
    m_row->setMinimumWidth(1);
    m_layout = new QHBoxLayout(m_row);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(1);
    // Otherwise the layout would force its own minimum on the row and undo the width of 1 set
    // above.
    m_layout->setSizeConstraint(QLayout::SetNoConstraint);
    bar.addWidget(m_row);

    m_menu = new QMenu(&bar);
    m_menu->setObjectName(bar.objectName() + QStringLiteral("More"));
    connect(m_menu, &QMenu::aboutToShow, this, &OverflowBar::fillMenu);
    m_more = new QToolButton(m_row);
    m_more->setObjectName(bar.objectName() + QStringLiteral("MoreButton"));
    m_more->setIcon(QIcon::fromTheme(QStringLiteral("application-menu")));
    m_more->setToolTip(QStringLiteral("Các lệnh khác"));
    m_more->setAutoRaise(true);
    m_more->setFocusPolicy(Qt::NoFocus);
    m_more->setMenu(m_menu);
    m_more->setPopupMode(QToolButton::InstantPopup);
    m_more->setIconSize(bar.iconSize());
    m_more->hide();
    m_layout->addWidget(m_more);
    m_row->installEventFilter(this);
}

// Inserts before the menu button, which so stays last. An item without a command can still be
// hidden, but then has no entry in the menu.
void OverflowBar::add(QWidget *widget, int priority, QAction *command)
{
    widget->setParent(m_row);
    m_layout->insertWidget(m_layout->indexOf(m_more), widget);
    m_items.append(Item{widget, priority, command});
}

void OverflowBar::addStretch()
{
    m_layout->insertStretch(m_layout->indexOf(m_more), 1);
}

void OverflowBar::relayout()
{
    // A call that arrives while a pass is running is dropped, so no pass starts from half-set
    // visibility.
    if (m_laying)
        return;
    m_laying = true;
    const int spacing = m_layout->spacing();
    const int available = m_row->width();
    const auto widthOf = [](const Item &item) {
        return item.widget ? std::max(item.widget->sizeHint().width(), item.widget->minimumWidth()) : 0;
    };
    const auto needed = [&](const QList<bool> &shown, bool withMore) {
        int width = withMore ? m_more->sizeHint().width() : 0;
        int count = withMore ? 1 : 0;
        for (int index = 0; index < m_items.size(); ++index) {
            if (shown.at(index)) {
                width += widthOf(m_items.at(index));
                ++count;
            }
        }
        // Three items of 40 with spacing 1 need 122; with a menu button of 20 they need 143, as
        // the button adds its width and one more gap.
        return width + std::max(0, count - 1) * spacing;
    };
    QList<bool> shown(m_items.size(), true);
    // Tried first without the button, which takes room only if something must go. With 130
    // available the 122 fit; with 121 the button comes in, and dropping one item brings 143 down
    // to 102.
    const bool overflow = needed(shown, false) > available;
    if (overflow) {
        // The least needed first; of equals, the rightmost.
        QList<int> order(m_items.size());
        std::iota(order.begin(), order.end(), 0);
        // Sorts indexes, not items, so the row keeps its order. Priorities 2, 1, 1 give the hiding
        // order 2, 1, 0.
        std::stable_sort(order.begin(), order.end(), [this](int a, int b) {
            const int first = m_items.at(a).priority;
            const int second = m_items.at(b).priority;
            return first != second ? first < second : a > b;
        });
        for (const int index : order) {
            // Checked before each removal, so hiding stops as soon as the rest fits. If nothing
            // does, only the button is left.
            if (needed(shown, true) <= available)
                break;
            shown[index] = false;
        }
    }
    for (int index = 0; index < m_items.size(); ++index) {
        if (m_items.at(index).widget)
            m_items.at(index).widget->setVisible(shown.at(index));
    }
    m_more->setVisible(overflow);
    m_laying = false;
}

QList<QAction *> OverflowBar::overflowing() const
{
    QList<QAction *> commands;
    // isHidden tells of the widget's own state, so the answer holds even while the whole bar is
    // out of sight.
    if (m_more->isHidden())
        return commands;
    for (const Item &item : m_items) {
        if (item.widget && item.widget->isHidden() && item.command)
            commands.append(item.command);
    }
    return commands;
}

void OverflowBar::fillMenu()
{
    m_menu->clear();
    // The same actions are shown, not copies, so their enabled and checked states carry over;
    // clear() does not delete them, as the menu does not own them.
    for (QAction *command : overflowing())
        m_menu->addAction(command);
}

bool OverflowBar::eventFilter(QObject *watched, QEvent *event)
{
    // Only listens: the event goes on to the row as usual.
    if (watched == m_row && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        relayout();
    return QObject::eventFilter(watched, event);
}
