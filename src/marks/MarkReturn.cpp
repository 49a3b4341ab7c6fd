#include "MarkReturn.h"

#include "MarksTexts.h"

#include "webview/HtmlView.h"

namespace MarkReturn {

LongestRun Show(HtmlView &pane, const QString &passageDocument, int paragraph)
{
    TextHighlighter &highlighter = pane.highlighter();
    MatchOptions options;
    options.limit = 1;
    options.textIsHtml = true;
    options.paragraph = paragraph;
    const LongestRun found = highlighter.highlightLongestRun(HighlightLayer::Mark, passageDocument,
                                                             HighlightStyle::Background(HighlightColor), options);
    if (found.hits > 0)
        highlighter.scrollToHit(HighlightLayer::Mark, 0);
    return found;
}

QString StatusText(const LongestRun &found, InterfaceLanguage language)
{
    if (found.words == 0 || found.exact())
        return {};
    if (found.found == 0)
        return MarksTexts::PassageNotFound.in(language);
    return MarksTexts::PassageChanged.in(language).arg(found.found).arg(found.words);
}

} // namespace MarkReturn
