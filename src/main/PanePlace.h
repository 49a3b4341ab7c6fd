#pragma once

#include "ParallelRows.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

class HtmlView;

// The reading pane's place in the text it shows: the page reports the
// paragraph at its top as the reader scrolls, and is put at a paragraph when
// a text is shown. Paragraphs are the page's <p> elements in document order,
// as TextParagraphs counts them. Nothing here waits for the page: answers come to
// continuations, and only while this object lives.
class PanePlace : public QObject
{
    Q_OBJECT

public:
    explicit PanePlace(HtmlView &view);

    // The statement that puts content being shown at `at`; from then on the
    // reports are about that content.
    QString showAt(TextPosition at);
    // Puts the content at the place showAt named, unless the page already
    // did (a content that was loaded rather than put in place).
    void confirm();
    // Moves the content shown now to `at`.
    void moveTo(TextPosition at);
    // Where the content shown is now: the page's last report, or where it was put.
    TextPosition current() const { return m_current; }

    struct Selection
    {
        QString text;
        QString html;
        int first = -1;  // the paragraphs it covers; -1 outside any
        int last = -1;
    };
    // The selection; the answer comes once, empty when nothing is selected.
    void readSelection(std::function<void(const std::optional<Selection> &)> answer);

signals:
    // The reader scrolled (or the page reflowed) to another place.
    void moved();

private:
    void onReport(const QString &report);

    QPointer<HtmlView> m_view;
    int m_generation = 0;
    TextPosition m_current;
};
