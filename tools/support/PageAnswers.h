/*
 * Turns callback-style calls on a page, its view and its text highlighter into blocking calls that
 * return a value. A wrapper hands answer() a lambda that starts the call; answer() supplies a
 * context object and a callback that stores the result, then waitUntil() spins the Qt event loop
 * on the calling thread until the result is there or the time is up. A missing answer becomes a
 * fallback value chosen by the wrapper. Other events are handled during a wait, so unrelated
 * handlers can run before a call returns, and the page or view passed in must stay alive
 * throughout.
 */
#pragma once

#include "webview/HtmlPage.h"
#include "webview/HtmlView.h"
#include "webview/print/PageStamp.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QObject>
#include <QTimer>
#include <QVariant>

#include <optional>

// Waits for the page's answers from outside the windows: for the programs
// that drive them (tools, benchmarks, tests). Window code never waits; it
// passes continuations.
namespace PageAnswers {

constexpr int WaitMs = 10000;

// Runs the event loop until `done` holds; false when the time ran out first.
template <class Done>
bool waitUntil(Done done, int timeoutMs = WaitMs)
{
    // Tested only after done(), so a condition that already holds gives true even with a timeout
    // of 0. A slow event handler can overrun the limit, since the time is looked at only between
    // rounds of events.
    const QDeadlineTimer deadline(timeoutMs);
    QTimer wake;
    // WaitForMoreEvents sleeps until something happens. Without this tick every 5 ms, a quiet
    // event loop would never get back to checking the condition or the deadline.
    wake.start(5);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// The answer of an asynchronous call `ask(context, then)`; none when it did
// not come in time (a late one goes nowhere: the context is gone by then).
template <class T, class Ask>
std::optional<T> answer(Ask ask, int timeoutMs = WaitMs)
{
    // Declared before the context so that it is destroyed after it: the callback writes here
    // through a reference and is tied to the context's lifetime.
    std::optional<T> got;
    QObject context;
    // The callback may run at once, inside ask(), or later from the event loop. In the first case
    // the wait below ends without processing any event.
    ask(&context, [&got](T value) { got = std::move(value); });
    waitUntil([&got] { return got.has_value(); }, timeoutMs);
    return got;
}

inline bool waitForDocument(HtmlPage &page, int timeoutMs = WaitMs)
{
    // The page gets the limit itself and the outer wait lasts a second longer, 11000 ms for the
    // default 10000, so that the page's own timeout can report first. The outer limit only matters
    // if the callback stays silent.
    return answer<bool>([&](QObject *context, auto then) { page.whenDocumentReady(context, then, timeoutMs); },
                        timeoutMs + 1000)
        .value_or(false);
}

inline bool waitForDocument(HtmlView &view, int timeoutMs = WaitMs)
{
    return waitForDocument(*view.htmlPage(), timeoutMs);
}

// Runs the script at once, whatever the document's state; invalid when it failed.
inline QVariant evaluate(HtmlPage &page, const QString &script, int timeoutMs = WaitMs)
{
    // Same extra second as in waitForDocument(). An invalid QVariant also stands for no answer at
    // all.
    return answer<QVariant>([&](QObject *context, auto then) { page.evaluate(script, context, then, timeoutMs); },
                            timeoutMs + 1000)
        .value_or(QVariant());
}

inline QVariant evaluate(HtmlView &view, const QString &script, int timeoutMs = WaitMs)
{
    return evaluate(*view.htmlPage(), script, timeoutMs);
}

// An empty string can mean an empty answer or none in time; the caller cannot tell which.
inline QString selection(HtmlView &view, bool asHtml = false)
{
    return answer<QString>([&](QObject *context, auto then) { view.selection(asHtml, context, then); })
        .value_or(QString());
}

inline QString wordAt(HtmlView &view, const QPoint &clientPoint)
{
    return answer<QString>([&](QObject *context, auto then) { view.wordAt(clientPoint, context, then); })
        .value_or(QString());
}

inline HtmlView::WordInContext wordInContextAt(HtmlView &view, const QPoint &clientPoint, int neighbours)
{
    return answer<HtmlView::WordInContext>([&](QObject *context, auto then) {
               view.wordInContextAt(clientPoint, neighbours, context, then);
           })
        .value_or(HtmlView::WordInContext());
}

inline bool find(HtmlView &view, const QString &text, bool backward = false, bool matchCase = false,
                 bool ignoreDiacritics = false)
{
    return answer<bool>([&](QObject *context, auto then) {
               view.find(text, backward, matchCase, ignoreDiacritics, context, then);
           })
        .value_or(false);
}

// Gives -1 when no answer came in time, which keeps that case apart from a count of 0.
inline int searchAndHighlight(HtmlView &view, const QString &text, const QString &backgroundColor)
{
    return answer<int>([&](QObject *context, auto then) {
               view.searchAndHighlight(text, backgroundColor, context, then);
           })
        .value_or(-1);
}

inline bool findAndScroll(HtmlView &view, const QString &text)
{
    return answer<bool>([&](QObject *context, auto then) { view.findAndScroll(text, context, then); })
        .value_or(false);
}

// Printing takes a while for a long unit.
constexpr int PrintWaitMs = 60000;

inline PdfResult documentPdf(HtmlView &view, const QString &title, bool backgrounds = false)
{
    // Waits up to PrintWaitMs instead of the default. On a timeout the result has an empty first
    // member and "no answer" as its text.
    return answer<PdfResult>([&](QObject *context, auto then) {
               view.documentPdf(title, backgrounds, false, context, then);
           },
                             PrintWaitMs)
        .value_or(PdfResult{{}, QStringLiteral("no answer")});
}

inline QString printDocument(HtmlView &view, const QString &title)
{
    return answer<QString>([&](QObject *context, auto then) { view.printDocument(title, context, then); },
                           PrintWaitMs)
        .value_or(QStringLiteral("no answer"));
}

// The highlighter's calls, each waited for.
class WaitingHighlighter
{
public:
    // Keeps a reference and owns nothing, so the highlighter must outlive this object.
    explicit WaitingHighlighter(TextHighlighter &highlighter)
        : m_highlighter(highlighter)
    {
    }

    int highlight(const QString &layer, const QString &text, const HighlightStyle &style,
                  const MatchOptions &options = {})
    {
        return ask<int>([&](QObject *c, auto then) { m_highlighter.highlight(layer, text, style, options, c, then); }, -1);
    }
    int highlight(const QString &layer, const QList<HighlightItem> &items, const MatchOptions &options = {})
    {
        return ask<int>([&](QObject *c, auto then) { m_highlighter.highlight(layer, items, options, c, then); }, -1);
    }
    LongestRun highlightLongestRun(const QString &layer, const QString &text, const HighlightStyle &style,
                                   const MatchOptions &options = {})
    {
        return ask<LongestRun>(
            [&](QObject *c, auto then) { m_highlighter.highlightLongestRun(layer, text, style, options, c, then); },
            LongestRun());
    }
    // Done once the count that follows it has answered: answers come in order.
    void clear(const QString &layer)
    {
        // This call takes no callback, so there is nothing to wait on directly. The count is
        // requested only for its reply and its value is dropped; if that reply times out, clear()
        // returns all the same.
        m_highlighter.clear(layer);
        hitCount(layer);
    }
    int hitCount(const QString &layer)
    {
        return ask<int>([&](QObject *c, auto then) { m_highlighter.hitCount(layer, c, then); }, -1);
    }
    std::optional<QRectF> hitBox(const QString &layer, int hit)
    {
        // T is itself an optional here, so answer() holds one optional inside another. An empty
        // box still counts as an answer and ends the wait; to the caller it looks the same as a
        // timeout, nullopt in both cases.
        return ask<std::optional<QRectF>>([&](QObject *c, auto then) { m_highlighter.hitBox(layer, hit, c, then); },
                                          std::nullopt);
    }
    bool scrollToHit(const QString &layer, int hit)
    {
        return ask<bool>([&](QObject *c, auto then) { m_highlighter.scrollToHit(layer, hit, c, then); }, false);
    }
    std::optional<QRectF> visibleArea()
    {
        return ask<std::optional<QRectF>>([&](QObject *c, auto then) { m_highlighter.visibleArea(c, then); },
                                          std::nullopt);
    }
    bool scrollToText(const QString &text, const MatchOptions &options = {})
    {
        return ask<bool>([&](QObject *c, auto then) { m_highlighter.scrollToText(text, options, c, then); }, false);
    }
    int selectionParagraph()
    {
        // The fallback is 0 here, not the -1 used for the hit counts.
        return ask<int>([&](QObject *c, auto then) { m_highlighter.selectionParagraph(c, then); }, 0);
    }
    QString keyAt(const QString &layer, const QPoint &clientPoint)
    {
        return ask<QString>([&](QObject *c, auto then) { m_highlighter.keyAt(layer, clientPoint, c, then); },
                            QString());
    }
    QString fold(const QString &text, const MatchOptions &options = {})
    {
        return ask<QString>([&](QObject *c, auto then) { m_highlighter.fold(text, options, c, then); }, QString());
    }

private:
    // Shared by the methods above: waits for the default WaitMs and returns the fallback if
    // nothing came. T is named explicitly by the callers because it cannot be deduced from the
    // generic lambda.
    template <class T, class Ask>
    static T ask(Ask ask, T fallback)
    {
        return answer<T>(ask).value_or(std::move(fallback));
    }

    TextHighlighter &m_highlighter;
};

inline WaitingHighlighter highlighter(HtmlView &view)
{
    return WaitingHighlighter(view.highlighter());
}

} // namespace PageAnswers
