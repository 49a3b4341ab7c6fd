/*
 * Builds the bytes and the style sheet the reading pane shows, keeping no state between calls.
 * UnitPage works in a fixed order: it turns away a language with no content column, rewrites the
 * font name, enlarges "150%", then wraps the margin quotes round the result. An empty result means
 * there is nothing to show; EmptyPageMessage and EmptyPage build a message page for such a case.
 */
#include "ReadingPage.h"

#include "MainTexts.h"

namespace ReadingPage {

namespace {

const QByteArray StoredFontName = QByteArrayLiteral("Segoe UI");
const QByteArray CR = QByteArrayLiteral("\r");

} // namespace

QString HostStyleSheet(const QString &htmlColor)
{
    return QStringLiteral("body {background-color: %0:s}").replace(QLatin1String("%0:s"), htmlColor)
           + QStringLiteral("\r\np {\r\nline-height: 175%\r\n}\r\n");
}

MarginWrappers MarginWrappersFor(ContentLanguage language, int marginWidth)
{
    // The bilingual text lays out its own columns.
    if (language == ContentLanguage::PaliVietnamese || ContentColumn(language).isEmpty())
        return {};
    // Any level outside 1 to 3, including 0 and negative values, gives empty wrappers, which
    // UnitPage reads as no margin.
    switch (marginWidth) {
    case 1:
        return {"<blockquote>", "</blockquote>"};
    case 2:
        return {"<blockquote> <blockquote>", "</blockquote> </blockquote>"};
    case 3:
        return {"<blockquote> <blockquote> <blockquote>", "</blockquote> </blockquote> </blockquote>"};
    default:
        return {};
    }
}

QByteArray ReplaceIgnoringCase(QByteArray text, const QByteArray &from, const QByteArray &to)
{
    // An empty pattern would be found at every start without moving it on, and the loop would not
    // end.
    if (from.isEmpty())
        return text;
    // Bytes of multi-byte UTF-8 sequences are never ASCII letters, so an ASCII
    // pattern cannot match inside one.
    const QByteArray lowerFrom = from.toLower();
    QByteArray result;
    result.reserve(text.size());
    qsizetype start = 0;
    qsizetype found = 0;
    // The search runs on a lower-cased copy while the output is cut from the original. Offsets
    // agree because toLower() on bytes changes ASCII letters one for one and keeps the length.
    const QByteArray lowerText = text.toLower();
    while ((found = lowerText.indexOf(lowerFrom, start)) >= 0) {
        result.append(text.constData() + start, found - start);
        result.append(to);
        // Continuing after the match keeps inserted text out of the search, so a replacement that
        // contains the pattern is not replaced again.
        start = found + from.size();
    }
    result.append(text.constData() + start, text.size() - start);
    return result;
}

QByteArray UnitPage(const QByteArray &storedText, ContentLanguage language, int marginWidth, const QString &fontName)
{
    if (ContentColumn(language).isEmpty())
        return {};
    QByteArray text = storedText;
    if (fontName != QLatin1String(StoredFontName))
        text = ReplaceIgnoringCase(text, StoredFontName, fontName.toUtf8());
    text.replace("150%", "200%");
    if (text.isEmpty())
        return {};
    const MarginWrappers margin = MarginWrappersFor(language, marginWidth);
    if (margin.opening.isEmpty())
        return text;
    return margin.opening + CR + text + CR + margin.closing;
}

QString EmptyPageMessage(int treeIdVic, const QString &titleVie, const QString &titleEng, InterfaceLanguage language)
{
    // Id 999 still gives the no-data line; 1000 gives the title.
    if (treeIdVic < 1000)
        return MainTexts::NoData.in(language);
    return Wording{titleVie, titleEng}.in(language);
}

QByteArray EmptyPage(const QString &message)
{
    return QByteArrayLiteral("<HTML>") + CR + "<head>" + CR
           + "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\" />" + CR
           + "<font face = \"Segoe UI\">" + CR
           + "<h3> <p ALIGN=\"CENTER\"> <br> <font face=\"Times New Roman\" color=\"#800000\">"
           + message.toUtf8() + "</font> </p> </h3>" + "</font>" + CR + "</head>" + CR + "</HTML>";
}

} // namespace ReadingPage
