#include "FindInPage.h"

#include "TextHighlighter.h"

namespace {

const QString FindColor = QStringLiteral("#ffd180");

} // namespace

FindInPage::FindInPage(TextHighlighter &highlighter)
    : m_highlighter(highlighter)
{
}

bool FindInPage::step(const QString &text, bool backward, const MatchOptions &options)
{
    if (text.trimmed().isEmpty())
        return false;
    // A new text or rule, or a page that lost our hits (another unit, new
    // content), starts afresh.
    if (text != m_text || options.matchCase != m_options.matchCase
        || options.ignoreDiacritics != m_options.ignoreDiacritics || m_hits == 0
        || m_highlighter.hitCount(HighlightLayer::Find) != m_hits) {
        m_text = text;
        m_options = options;
        m_hits = m_highlighter.highlight(HighlightLayer::Find, text, HighlightStyle::Background(FindColor), options);
        m_current = -1;
    }
    if (m_hits == 0)
        return false;
    if (backward)
        m_current = m_current <= 0 ? m_hits - 1 : m_current - 1;
    else
        m_current = (m_current + 1) % m_hits;
    m_highlighter.scrollToHit(HighlightLayer::Find, m_current);
    return true;
}

void FindInPage::clear()
{
    m_highlighter.clear(HighlightLayer::Find);
    m_text.clear();
    m_hits = 0;
    m_current = -1;
}
