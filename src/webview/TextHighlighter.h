#pragma once

#include <QList>
#include <QPoint>
#include <QRectF>
#include <QString>

#include <functional>
#include <optional>

class HtmlPage;
class QJsonArray;
class QObject;

// The layers the program draws on a page; each is replaced and cleared on its own.
namespace HighlightLayer {
inline const QString Search = QStringLiteral("search"); // the text search's words
inline const QString Find = QStringLiteral("find");     // the find box
inline const QString Mark = QStringLiteral("mark");     // the mark led back to
inline const QString Marks = QStringLiteral("marks");   // every mark of the unit
} // namespace HighlightLayer

struct HighlightStyle
{
    QString background; // CSS colour; empty for none
    QString underline;  // CSS colour of an underline; empty for none
    QString title;      // shown while the mouse rests on the highlight
    QString key;        // handed back by keyAt()

    static HighlightStyle Background(const QString &color)
    {
        HighlightStyle style;
        style.background = color;
        return style;
    }
};

struct HighlightItem
{
    QString text;
    HighlightStyle style;
};

// Letters always match in either case (unless matchCase) and "ṁ" matches "ṃ";
// ignoreDiacritics folds every letter to its base letter (đ→d, ā→a, ừ→u).
struct MatchOptions
{
    bool matchCase = false;
    bool ignoreDiacritics = false;
    int limit = 0; // hits per text; 0 for every occurrence
    // The texts are HTML documents: what their bodies show is matched. They are
    // parsed apart from the page, where nothing in them runs or loads.
    bool textIsHtml = false;
    // The paragraph (from 1, P elements in document order) the text was taken
    // from: of several occurrences, the one nearest to it is taken. 0 for none.
    int paragraph = 0;
};

// What highlightLongestRun() found: `found` of the text's `words` words in a row.
struct LongestRun
{
    int words = 0;
    int found = 0;
    int hits = 0;

    bool exact() const { return words > 0 && found == words; }
};

// Highlights text on a page as the reader sees it: across tags and paragraph
// breaks, whitespace collapsed as rendered. Every call first waits for the
// page's document; a page that is not there gives no hits. Answers come to a
// continuation, on HtmlPage's terms: later, from the event loop, and only
// while the page and `context` exist; calls without one ask for nothing back.
class TextHighlighter
{
public:
    template <class T>
    using Then = std::function<void(T)>;

    explicit TextHighlighter(HtmlPage &page);

    // Replaces the layer's highlights by every occurrence of the text; the number of hits.
    void highlight(const QString &layer, const QString &text, const HighlightStyle &style,
                   const MatchOptions &options = {}, QObject *context = nullptr, Then<int> hits = {});
    void highlight(const QString &layer, const QList<HighlightItem> &items, const MatchOptions &options = {},
                   QObject *context = nullptr, Then<int> hits = {});
    // Highlights the first occurrence of the text or, failing that, of the
    // longest run of its words that occurs (the one nearest to
    // options.paragraph when given; when nothing of it occurs, that
    // paragraph is scrolled into view).
    void highlightLongestRun(const QString &layer, const QString &text, const HighlightStyle &style,
                             const MatchOptions &options, QObject *context, Then<LongestRun> found);
    void clear(const QString &layer);

    // Hits are numbered from 0 in document order.
    void hitCount(const QString &layer, QObject *context, Then<int> count);
    // In view coordinates; none when the hit is not on the page.
    void hitBox(const QString &layer, int hit, QObject *context, Then<std::optional<QRectF>> box);
    // Brings the hit into the middle of the view and marks it as the current one.
    void scrollToHit(const QString &layer, int hit, QObject *context = nullptr, Then<bool> done = {});
    // The part of the view the page shows, scroll bars left out, in view coordinates.
    void visibleArea(QObject *context, Then<std::optional<QRectF>> area);
    // Scrolls the first occurrence to the top of the view, highlighted or not.
    void scrollToText(const QString &text, const MatchOptions &options = {}, QObject *context = nullptr,
                      Then<bool> found = {});
    // The paragraph the selection starts in, counted as MatchOptions::paragraph; 0 for none.
    void selectionParagraph(QObject *context, Then<int> paragraph);
    // The key of the layer's highlight under a point in view coordinates; empty for none.
    void keyAt(const QString &layer, const QPoint &clientPoint, QObject *context, Then<QString> key);

    // The text as the engine compares it, for checking the matching rules.
    void fold(const QString &text, const MatchOptions &options, QObject *context, Then<QString> folded);

private:
    void call(const char *function, const QJsonArray &arguments, QObject *context,
              std::function<void(const QVariant &)> then);

    HtmlPage &m_page;
};
