/*
 * Builds the source line for a copied passage and attaches it to the passage as text and as HTML.
 * Cite calls SourceLine, which joins the titles, the paragraph label, the layout name and a fixed
 * name, leaving out whatever is empty.
 */
#include "Citation.h"

#include "MainTexts.h"

namespace Citation {

QString LayoutName(ContentLanguage layout, InterfaceLanguage language)
{
    switch (layout) {
    case ContentLanguage::Pali:
        return MainTexts::PaliLayout.in(language);
    case ContentLanguage::Vietnamese:
        return MainTexts::VietnameseLayout.in(language);
    case ContentLanguage::English:
        return MainTexts::EnglishLayout.in(language);
    case ContentLanguage::PaliVietnamese:
        return MainTexts::BilingualLayout.in(language);
    }
    return {};
}

QString ParagraphLabel(int first, int last)
{
    if (first <= 0)
        return {};
    // A `last` of 0 or one equal to `first` gives the single form: 24 and 0 make "§24".
    if (last <= first)
        return QStringLiteral("§%1").arg(first);
    return QStringLiteral("§%1–%2").arg(first).arg(last);
}

QString SourceLine(const CitationSource &source, InterfaceLanguage language)
{
    QStringList parts;
    QStringList path = source.path;
    // Empty titles would otherwise leave two separators in a row.
    path.removeAll(QString());
    if (!path.isEmpty())
        parts << path.join(QStringLiteral(" › "));
    parts << ParagraphLabel(source.firstNumber, source.lastNumber) << LayoutName(source.layout, language)
          << QStringLiteral("Kelmora");
    // A passage without numbers has an empty label, which must not leave a stray comma.
    parts.removeAll(QString());
    return parts.join(QStringLiteral(", "));
}

CitedPassage Cite(const QString &selectedText, const QString &selectedHtml, const CitationSource &source,
                  InterfaceLanguage language)
{
    const QString line = QStringLiteral("— ") + SourceLine(source, language);
    CitedPassage cited;
    cited.text = selectedText.trimmed() + QLatin1Char('\n') + line;
    // The source line is plain text and is escaped here, while the selection is already HTML and
    // goes in as it is.
    cited.html = QStringLiteral("<div>") + selectedHtml + QStringLiteral("<p><i>") + line.toHtmlEscaped()
                 + QStringLiteral("</i></p></div>");
    return cited;
}

} // namespace Citation
