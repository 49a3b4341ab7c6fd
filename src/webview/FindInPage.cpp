/*
 * Steps through the matches of a search text, using TextHighlighter to mark and count them. step()
 * either starts a new search or, when text and options are unchanged, checks that the page still
 * has the same hits and moves on. Both ways end in advance(), which picks the current hit, scrolls
 * to it and calls back. The work is asynchronous, so hit count and position are settled in the
 * highlighter's answers.
 */
#include "FindInPage.h"

#include "TextHighlighter.h"

#include <QTimer>

namespace {

const QString FindColor = QStringLiteral("#ffd180");

} // namespace

FindInPage::FindInPage(TextHighlighter &highlighter)
    : m_highlighter(highlighter)
{
}

void FindInPage::step(const QString &text, bool backward, const MatchOptions &options, QObject *context,
                      std::function<void(bool)> found)
{
    if (text.trimmed().isEmpty()) {
        // Deferred, so that the caller is not called back from within its own call to step().
        QTimer::singleShot(0, context, [found] { found(false); });
        return;
    }
    // A search that found nothing is repeated in full, unless its count is still under way.
    const bool sameQuestion = text == m_text && options.matchCase == m_options.matchCase
                              && options.ignoreDiacritics == m_options.ignoreDiacritics
                              && (m_hits > 0 || m_starting);
    if (!sameQuestion) {
        startAfresh(text, backward, options, context, std::move(found));
        return;
    }
    // A page that lost our hits (another unit, new content) starts afresh.
    // Answers come in the order asked, so a count still under way is known by then.
    m_highlighter.hitCount(HighlightLayer::Find, context,
                           [this, text, backward, options, context, found = std::move(found)](int count) {
                               // m_hits is read when the answer arrives, not when step() was
                               // called, since a running search may have set it in between.
                               if (m_hits == 0 || count != m_hits)
                                   startAfresh(text, backward, options, context, found);
                               else
                                   advance(backward, context, found);
                           });
}

void FindInPage::startAfresh(const QString &text, bool backward, const MatchOptions &options, QObject *context,
                             std::function<void(bool)> found)
{
    m_text = text;
    m_options = options;
    m_starting = true;
    m_highlighter.highlight(HighlightLayer::Find, text, HighlightStyle::Background(FindColor), options, context,
                            [this, backward, context, found = std::move(found)](int hits) {
                                m_starting = false;
                                m_hits = hits;
                                m_current = -1;
                                advance(backward, context, found);
                            });
}

void FindInPage::advance(bool backward, QObject *context, const std::function<void(bool)> &found)
{
    // Also keeps the modulo below from dividing by zero.
    if (m_hits == 0) {
        found(false);
        return;
    }
    // With 5 hits, forward goes from -1 to 0 and from 4 back to 0; backward goes from -1 or 0 to
    // 4.
    if (backward)
        m_current = m_current <= 0 ? m_hits - 1 : m_current - 1;
    else
        m_current = (m_current + 1) % m_hits;
    m_highlighter.scrollToHit(HighlightLayer::Find, m_current, context);
    found(true);
}

void FindInPage::clear()
{
    m_highlighter.clear(HighlightLayer::Find);
    m_text.clear();
    m_hits = 0;
    m_current = -1;
    m_starting = false;
}
