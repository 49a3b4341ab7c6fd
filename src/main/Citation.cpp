#include "Citation.h"

#include "ParallelRows.h"

namespace Citation {

QString LayoutName(int layout, int interfaceLang)
{
    const bool english = interfaceLang == 1;
    switch (layout) {
    case ParallelRows::Pali:
        return QStringLiteral("Pāli");
    case ParallelRows::Vietnamese:
        return english ? QStringLiteral("Vietnamese") : QStringLiteral("Việt");
    case ParallelRows::English:
        return english ? QStringLiteral("English") : QStringLiteral("Anh");
    case ParallelRows::Bilingual:
        return english ? QStringLiteral("Pāli-Vietnamese") : QStringLiteral("Pāli-Việt");
    default:
        return {};
    }
}

QString ParagraphLabel(int first, int last)
{
    if (first <= 0)
        return {};
    if (last <= first)
        return QStringLiteral("§%1").arg(first);
    return QStringLiteral("§%1–%2").arg(first).arg(last);
}

QString SourceLine(const CitationSource &source, int interfaceLang)
{
    QStringList parts;
    QStringList path = source.path;
    path.removeAll(QString());
    if (!path.isEmpty())
        parts << path.join(QStringLiteral(" › "));
    parts << ParagraphLabel(source.firstNumber, source.lastNumber) << LayoutName(source.layout, interfaceLang)
          << QStringLiteral("Kelmora");
    parts.removeAll(QString());
    return parts.join(QStringLiteral(", "));
}

CitedPassage Cite(const QString &selectedText, const QString &selectedHtml, const CitationSource &source,
                  int interfaceLang)
{
    const QString line = QStringLiteral("— ") + SourceLine(source, interfaceLang);
    CitedPassage cited;
    cited.text = selectedText.trimmed() + QLatin1Char('\n') + line;
    cited.html = QStringLiteral("<div>") + selectedHtml + QStringLiteral("<p><i>") + line.toHtmlEscaped()
                 + QStringLiteral("</i></p></div>");
    return cited;
}

} // namespace Citation
