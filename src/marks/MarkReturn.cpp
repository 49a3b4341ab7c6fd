/*
 * Brings a stored passage back into view and words how much of it was found. Show returns before
 * the result is known; the highlighter's answer scrolls first and is then passed on, ready for
 * StatusText.
 */
#include "MarkReturn.h"

#include "MarksTexts.h"

#include "webview/HtmlView.h"

namespace MarkReturn {

void Show(HtmlView &pane, const QString &passageDocument, int paragraph, QObject *context,
          std::function<void(const LongestRun &)> found)
{
    MatchOptions options;
    // One hit is enough, which is why the scroll below asks for hit 0.
    options.limit = 1;
    options.textIsHtml = true;
    options.paragraph = paragraph;
    TextHighlighter &highlighter = pane.highlighter();
    highlighter.highlightLongestRun(HighlightLayer::Mark, passageDocument, HighlightStyle::Background(HighlightColor),
                                    options, context,
                                    [&highlighter, found = std::move(found)](const LongestRun &run) {
                                        if (run.hits > 0)
                                            highlighter.scrollToHit(HighlightLayer::Mark, 0);
                                        found(run);
                                    });
}

QString StatusText(const LongestRun &found, InterfaceLanguage language)
{
    // Nothing to look for and a whole match both keep the status line empty. Otherwise 7 of 12
    // words found gives the changed text with 7 and 12.
    if (found.words == 0 || found.exact())
        return {};
    if (found.found == 0)
        return MarksTexts::PassageNotFound.in(language);
    return MarksTexts::PassageChanged.in(language).arg(found.found).arg(found.words);
}

} // namespace MarkReturn
