#pragma once

#include "ParagraphAligner.h"
#include "UnitParagraphs.h"

#include <QByteArray>
#include <QString>
#include <QVector>

// One row of the two-column text, each cell as its paragraphs.
struct BilingualRow
{
    QStringList pali;
    QStringList vie;
    int cellCount = 2;
};

// What the alignment of one unit came to.
struct AlignmentFigures
{
    int unitId = 0;
    int rows = 0;
    int paliParagraphs = 0;
    int vieParagraphs = 0;
    int largeRows = 0;     // rows with more than three paragraphs in a column
    int frameRows = 0;     // rows of the data pack's own table used as the frame; 0 without one
    int nameAnchors = 0;   // names a Vietnamese paragraph shares with the unit's Pali text
    int namesBeside = 0;   // of those, the names found in the Pali cell beside it
};

struct BilingualUnit
{
    QByteArray html;
    AlignmentFigures figures;
};

namespace BilingualText {

// The two-column table, one row per group.
QString compose(const UnitParagraphs &pali, const UnitParagraphs &vie, const QVector<AlignedGroup> &groups);

// The rows of a stored two-column text.
QVector<BilingualRow> rows(const QString &html);

// Throws BuildError naming the unit where the table loses, repeats or alters
// a paragraph of either text.
void requireComplete(int unitId, const UnitParagraphs &pali, const UnitParagraphs &vie, const QString &html);

// A unit's texts as the data pack holds them.
struct UnitTexts
{
    int id = 0;
    QByteArray pali;
    QByteArray vie;
    QByteArray packTable; // the pack's own two-column text
};

// Aligns each unit's Pali and Vietnamese texts into the two-column text. The
// pack's own table, where its rows hold exactly the two texts, fixes the
// sections (rules, chapters) that no group may cross. A first pass pairs
// paragraphs by length and shared names; the pairs it finds teach the
// translator's vocabulary, with which a second pass aligns again.
QVector<BilingualUnit> align(const QVector<UnitTexts> &units);

} // namespace BilingualText
