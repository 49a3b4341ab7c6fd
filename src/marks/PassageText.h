#pragma once

#include <QString>

// The text a stored passage (or a unit's HTML) shows, without a page to
// render it in: tags gone, paragraphs and line breaks as line breaks, blank
// runs as one blank, character references decoded. Fast enough for a whole
// unit or thousands of marks.
namespace PassageText {

QString Of(const QString &html);

// The text as compared to find a passage: letters in lower case, "ṁ" as "ṃ",
// and no blanks at all, so line breaks and tags between words never matter.
QString Comparable(const QString &text);

} // namespace PassageText
