#pragma once

#include "canon/ContentLanguage.h"
#include "shared/InterfaceLanguage.h"

#include <QString>
#include <QStringList>

// Where a copied passage comes from.
struct CitationSource
{
    QStringList path;     // book, chapter(s), unit: titles as the tree shows them
    int firstNumber = 0;  // paragraph numbers of the passage; 0 when it has none
    int lastNumber = 0;
    ContentLanguage layout = ContentLanguage::Vietnamese;
};

struct CitedPassage
{
    QString text;
    QString html;
};

namespace Citation {

// "Pāli", "Việt" / "Vietnamese", "Pāli-Việt" / "Pāli-Vietnamese", "English".
QString LayoutName(ContentLanguage layout, InterfaceLanguage language);
// "§24", "§24–25", empty without numbers.
QString ParagraphLabel(int first, int last);
// "Bộ Pārājika › Chương Pārājika › Điều Pārājika thứ nhất, §24–25, Việt, Kelmora"
QString SourceLine(const CitationSource &source, InterfaceLanguage language);
// The passage followed by its source line, as plain text and as HTML.
CitedPassage Cite(const QString &selectedText, const QString &selectedHtml, const CitationSource &source,
                  InterfaceLanguage language);

} // namespace Citation
