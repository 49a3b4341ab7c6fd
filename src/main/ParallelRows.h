#pragma once

#include "TextParagraphs.h"
#include "canon/ContentLanguage.h"

#include <QList>

#include <optional>

// A place in a unit's text as the reading pane shows it: the paragraph at the
// top of the pane and how far down it (0 its top, 1 its bottom) the pane begins.
struct TextPosition
{
    int paragraph = 0;
    double offset = 0;
    bool operator==(const TextPosition &) const = default;
};

// How the paragraphs of one unit's layouts stand to each other. The bilingual
// text is a table whose rows hold Pali paragraphs beside the Vietnamese ones
// that translate them; its left cells hold the Pali text whole and its right
// cells the Vietnamese text whole, so a row names the same stretch of text in
// the Pali, Vietnamese and bilingual layouts. Within a row the paragraphs are
// matched by their share of the row: the finer the rows, the closer the match.
class ParallelRows
{
public:
    ParallelRows() = default;
    explicit ParallelRows(const TextParagraphs &bilingual);

    bool isEmpty() const { return m_rows.isEmpty(); }

    // The same stretch of text in another layout. Without rows (or for the
    // English text, which has none) the share of the whole text stands in.
    // The counts are the layouts' numbers of paragraphs.
    TextPosition translate(TextPosition from, ContentLanguage fromLayout, ContentLanguage toLayout, int fromCount, int toCount) const;

    // The paragraph numbers (first and last, 0 when none) that the paragraphs
    // first..last of a layout translate: numbers of the Pali text in force
    // over the rows those paragraphs stand in. For the Pali and bilingual
    // layouts' Pali cells it is exact; a Vietnamese paragraph answers for its row.
    struct NumberSpan
    {
        int first = 0;
        int last = 0;
    };
    NumberSpan numbersOf(ContentLanguage layout, int first, int last) const;

    // The first paragraph of a layout that stands in the row holding the Pali
    // paragraph with this number, at its share of that row; -1 when no Pali
    // paragraph has the number.
    int paragraphForNumber(int number, ContentLanguage layout) const;

private:
    struct Cell
    {
        int start = 0;  // first paragraph of the column's own text
        int count = 0;
    };
    struct Row
    {
        Cell cells[2];
        int bilingualStart = 0;  // first paragraph of the row in the bilingual text
        QList<int> numbers;         // per Pali paragraph of the row: its own number, or 0
        QList<int> numbersInForce;  // per Pali paragraph of the row
    };
    struct Spot
    {
        int row = 0;
        int column = 0;
        int local = 0;
    };

    std::optional<Spot> spotOf(ContentLanguage layout, int paragraph) const;
    int paragraphAt(ContentLanguage layout, const Spot &spot) const;
    // The local paragraph of another column of the same row, by share.
    Spot shifted(const Spot &spot, int column) const;

    QList<Row> m_rows;
};
