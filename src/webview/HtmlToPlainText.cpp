#include "HtmlToPlainText.h"

#include "HtmlPage.h"

#include <stdexcept>

QString HtmlToPlainText(const QString &html)
{
    HtmlPage page;
    page.loadHtml(html.toUtf8());
    if (!page.waitForDocument())
        throw std::runtime_error("The HTML text could not be rendered.");
    const QVariant text = page.evaluate(QStringLiteral("document.body ? document.body.innerText : ''"));
    if (!text.isValid())
        throw std::runtime_error("The rendered HTML text could not be read.");
    return text.toString();
}
