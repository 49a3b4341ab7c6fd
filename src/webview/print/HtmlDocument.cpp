#include "HtmlDocument.h"

QByteArray CompleteHtmlDocument(const QByteArray &utf8Page, const QString &title, const QString &hostStyleSheet)
{
    QByteArray page = utf8Page;
    if (page.startsWith("\xEF\xBB\xBF"))
        page.remove(0, 3);
    QByteArray document = QByteArrayLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n");
    document += "<title>" + title.toHtmlEscaped().toUtf8() + "</title>\n";
    if (!hostStyleSheet.isEmpty()) {
        // A style sheet cannot end a style element early, whatever its text.
        QString css = hostStyleSheet;
        css.replace(QLatin1String("</"), QLatin1String("<\\/"));
        document += "<style>\n" + css.toUtf8() + "\n</style>\n";
    }
    // Tags of a whole document inside the page are ignored by the parser in a
    // body, so such a page shows as it did in the view.
    document += "</head>\n<body>\n" + page + "\n</body>\n</html>\n";
    return document;
}
