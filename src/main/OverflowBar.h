#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QAction;
class QHBoxLayout;
class QMenu;
class QToolBar;
class QToolButton;
class QWidget;

// Keeps every command of a tool bar within reach at any width: when the bar
// is too narrow for all its items, the least needed ones step aside (the
// rightmost first among equals) and a "more" button at the right end offers
// their commands in a menu, captions and check marks included. The items sit
// in one row of the bar's own, so that hiding one leaves its enabled state alone.
class OverflowBar : public QObject
{
    Q_OBJECT

public:
    explicit OverflowBar(QToolBar &bar);

    // Adds a widget at the bar's end. priority: the higher, the longer it
    // stays; command stands for it in the menu (none for a spacer or a gap).
    void add(QWidget *widget, int priority, QAction *command = nullptr);
    // A widget that fills what is left; never hidden.
    void addStretch();

    // The commands in the menu now, in the bar's order.
    QList<QAction *> overflowing() const;
    // Lays the items out again for the bar's width.
    void relayout();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Item
    {
        QPointer<QWidget> widget;
        int priority = 0;
        QAction *command = nullptr;
    };
    void fillMenu();

    QWidget *m_row = nullptr;
    QHBoxLayout *m_layout = nullptr;
    QList<Item> m_items;
    QToolButton *m_more = nullptr;
    QMenu *m_menu = nullptr;
    bool m_laying = false;
};
