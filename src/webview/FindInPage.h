#pragma once

#include "TextHighlighter.h"

#include <QString>

// The find box's walk through a page: every hit highlighted in its own layer,
// one of them current and in the middle of the view.
class FindInPage
{
public:
    explicit FindInPage(TextHighlighter &highlighter);

    // Moves to the next (or previous) hit, wrapping round; false when there is none.
    bool step(const QString &text, bool backward, const MatchOptions &options);
    // Takes the find highlights off the page.
    void clear();

    int hitCount() const { return m_hits; }
    // From 0; -1 before the first step.
    int currentHit() const { return m_current; }

private:
    TextHighlighter &m_highlighter;
    QString m_text;
    MatchOptions m_options;
    int m_hits = 0;
    int m_current = -1;
};
