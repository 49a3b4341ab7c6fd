/*
 * Loads the HTML into a temporary HtmlPage and passes on the body's innerText, or nullopt when the
 * answer is invalid.
 */
#include "HtmlToPlainText.h"

#include "HtmlPage.h"

void HtmlToPlainText(const QString &html, QObject *context, std::function<void(std::optional<QString>)> text)
{
    auto *page = new HtmlPage(context);
    page->loadHtml(html.toUtf8());
    page->evaluateWhenReady(QStringLiteral("document.body ? document.body.innerText : ''"), context,
                            [page, text = std::move(text)](const QVariant &answer) {
                                // Deferred, because this runs inside a continuation of the page
                                // itself.
                                page->deleteLater();
                                text(answer.isValid() ? std::optional<QString>(answer.toString()) : std::nullopt);
                            });
}
