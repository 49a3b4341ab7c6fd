#pragma once

#include "TextHighlighter.h"

#include <QString>

#include <functional>

class QObject;

// The find box's walk through a page: every hit highlighted in its own layer,
// one of them current and in the middle of the view.
class FindInPage
{
public:
    explicit FindInPage(TextHighlighter &highlighter);

    // Moves to the next (or previous) hit, wrapping round; `found` hears false
    // when there is none. It runs later, while `context` (not null) exists.
    void step(const QString &text, bool backward, const MatchOptions &options, QObject *context,
              std::function<void(bool found)> found);
    // Takes the find highlights off the page.
    void clear();

    int hitCount() const { return m_hits; }
    // From 0; -1 before the first step.
    int currentHit() const { return m_current; }

private:
    void startAfresh(const QString &text, bool backward, const MatchOptions &options, QObject *context,
                     std::function<void(bool)> found);
    void advance(bool backward, QObject *context, const std::function<void(bool)> &found);

    TextHighlighter &m_highlighter;
    QString m_text;
    MatchOptions m_options;
    int m_hits = 0;
    int m_current = -1;
    // The hits of m_text are being counted: a step asked meanwhile follows on.
    bool m_starting = false;
};
