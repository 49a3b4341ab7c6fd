#pragma once

#include "MarksHost.h"

#include <QList>
#include <QObject>
#include <QPoint>
#include <QString>
#include <QTimer>

#include <functional>

struct Context;

class QAction;

// The option "Hiện đánh dấu": every mark of the unit on display underlined in
// the reading pane in the colour of its priority, its title shown on hover;
// a click on one opens it in the marks browser. Off until the reader turns it
// on; the choice is kept for the next start.
class MarksInText : public QObject
{
    Q_OBJECT

public:
    // A mark as the reading pane shows it.
    struct UnitMark
    {
        int id = 0;
        int priority = 0;
        QString title;
        QByteArray passage; // the stored document
    };

    // `toggle` is the checkable command the reader uses; its state is set from
    // the stored choice. The host's reading pane and window list must be set.
    // The marks are the context's marks module's; the context outlives it.
    MarksInText(MarksHost host, QAction &toggle, const Context &context, QObject *parent = nullptr);

    // Draws the marks of the current unit on the page shown, or takes them off.
    void refresh();
    // Opens the mark under a point of the reading pane in the browser, once
    // the pane has answered; `opened` hears false when there is none.
    void openMarkAt(const QPoint &clientPos, std::function<void(bool opened)> opened = {});

    QList<UnitMark> MarksOfUnit(int idVic) const;

private:
    void setShown(bool shown);

    const Context &m_context;
    MarksHost m_host;
    QAction &m_toggle;
    bool m_drawn = false;
    // A mark stored, changed or deleted redraws the marks once the writes settle.
    QTimer m_marksChanged;
};
