#include "MarkReturn.h"

#include "webview/HtmlView.h"

namespace MarkReturn {

void Show(HtmlView &pane, const QString &passageDocument, QObject *context,
          std::function<void(const LongestRun &)> found)
{
    MatchOptions options;
    options.limit = 1;
    options.textIsHtml = true;
    TextHighlighter &highlighter = pane.highlighter();
    highlighter.highlightLongestRun(HighlightLayer::Mark, passageDocument, HighlightStyle::Background(HighlightColor),
                                    options, context,
                                    [&highlighter, found = std::move(found)](const LongestRun &run) {
                                        if (run.hits > 0)
                                            highlighter.scrollToHit(HighlightLayer::Mark, 0);
                                        found(run);
                                    });
}

QString StatusText(const LongestRun &found, int interfaceLang)
{
    if (found.words == 0 || found.exact() || (interfaceLang != 0 && interfaceLang != 1))
        return {};
    const bool english = interfaceLang == 1;
    if (found.found == 0)
        return english ? QStringLiteral("The marked passage is not in the text shown: it may be in another "
                                        "language, or the text has changed.")
                       : QStringLiteral("Không tìm thấy đoạn đã đánh dấu trong bài kinh đang xem: đoạn này có thể "
                                        "thuộc ngôn ngữ khác, hoặc bài kinh đã thay đổi.");
    return (english ? QStringLiteral("The text has changed since the mark was made: the longest part still found "
                                     "is highlighted (%1 of %2 words).")
                    : QStringLiteral("Bài kinh đã thay đổi từ khi đánh dấu: đã tô sáng phần dài nhất còn tìm thấy "
                                     "(%1 trên %2 từ)."))
        .arg(found.found)
        .arg(found.words);
}

} // namespace MarkReturn
