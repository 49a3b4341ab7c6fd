/*
 * Maps a place in one layout of a text to the matching place in another through the rows of the
 * bilingual table. The constructor walks the bilingual paragraphs once and notes where each row
 * begins in three countings: Pali alone, Vietnamese alone and both together. A query turns a
 * paragraph into a Spot (row, column, index within the cell), shifts it to the other column if
 * needed and turns it back into a paragraph number. A table that breaks the expected order leaves
 * no rows, and translate then goes by share of the whole text.
 */
#include "ParallelRows.h"

#include <algorithm>

namespace {

// The bilingual text holds both columns, so the caller says which one to stay in.
int columnOfLayout(ContentLanguage layout, int bilingualColumn)
{
    if (layout == ContentLanguage::Pali)
        return 0;
    if (layout == ContentLanguage::Vietnamese)
        return 1;
    return bilingualColumn;
}

bool hasRows(ContentLanguage layout)
{
    return layout == ContentLanguage::Pali || layout == ContentLanguage::Vietnamese || layout == ContentLanguage::PaliVietnamese;
}

// Paragraph 30 of 120 becomes paragraph 10 of 40. The product is taken in 64 bits, and the clamp
// covers a place beyond the given count. An empty text on either side gives the top.
TextPosition byShare(TextPosition from, int fromCount, int toCount)
{
    if (fromCount <= 0 || toCount <= 0)
        return {};
    const int paragraph = static_cast<int>(static_cast<qint64>(from.paragraph) * toCount / fromCount);
    return {std::clamp(paragraph, 0, toCount - 1), 0};
}

} // namespace

ParallelRows::ParallelRows(const TextParagraphs &bilingual)
{
    // Paragraphs met so far in each column, which is also the index the next one has in the text
    // of that language alone.
    int columnTotals[2] = {0, 0};
    for (int index = 0; index < bilingual.size(); ++index) {
        const TextParagraph &paragraph = bilingual.paragraphs().at(index);
        // Only a table of Pali cells beside Vietnamese ones pairs the texts.
        if (paragraph.row < 0 || paragraph.column < 0 || paragraph.column > 1) {
            m_rows.clear();
            return;
        }
        if (m_rows.isEmpty() || paragraph.row != m_rows.size() - 1) {
            // Rows may only go forward; a return to an earlier one would break the running starts.
            if (paragraph.row < m_rows.size()) {
                m_rows.clear();
                return;
            }
            // Row numbers without paragraphs get entries too, so that the index in m_rows stays
            // equal to the row number. Such entries have zero counts and are never found by
            // spotOf.
            while (m_rows.size() <= paragraph.row) {
                Row row;
                row.bilingualStart = index;
                row.cells[0].start = columnTotals[0];
                row.cells[1].start = columnTotals[1];
                m_rows.append(row);
            }
        }
        Row &row = m_rows.last();
        // The Pali cell comes first in the text; a Pali paragraph after a Vietnamese one breaks the order.
        if (paragraph.column == 0 && row.cells[1].count > 0) {
            m_rows.clear();
            return;
        }
        ++row.cells[paragraph.column].count;
        ++columnTotals[paragraph.column];
        if (paragraph.column == 0) {
            // Both lists grow together, so a Spot's local index in column 0 fits either.
            row.numbers.append(paragraph.number);
            row.numbersInForce.append(bilingual.numberInForce(index));
        }
    }
}

std::optional<ParallelRows::Spot> ParallelRows::spotOf(ContentLanguage layout, int paragraph) const
{
    if (!hasRows(layout) || paragraph < 0)
        return std::nullopt;
    for (int index = 0; index < m_rows.size(); ++index) {
        const Row &row = m_rows.at(index);
        if (layout == ContentLanguage::PaliVietnamese) {
            // In a row that starts at 10 with 2 Pali and 3 Vietnamese paragraphs, paragraph 13 has
            // local 3 and becomes column 1, local 1.
            const int local = paragraph - row.bilingualStart;
            if (local >= 0 && local < row.cells[0].count + row.cells[1].count) {
                const bool pali = local < row.cells[0].count;
                return Spot{index, pali ? 0 : 1, pali ? local : local - row.cells[0].count};
            }
            continue;
        }
        const int column = columnOfLayout(layout, 0);
        const int local = paragraph - row.cells[column].start;
        if (local >= 0 && local < row.cells[column].count)
            return Spot{index, column, local};
    }
    return std::nullopt;
}

// The inverse of spotOf: column 1, local 1 in that row gives 10 + 2 + 1 = 13. The local index must
// not be negative, so callers test the result of shifted first.
int ParallelRows::paragraphAt(ContentLanguage layout, const Spot &spot) const
{
    const Row &row = m_rows.at(spot.row);
    if (layout == ContentLanguage::PaliVietnamese)
        return row.bilingualStart + (spot.column == 1 ? row.cells[0].count : 0) + spot.local;
    return row.cells[spot.column].start + spot.local;
}

ParallelRows::Spot ParallelRows::shifted(const Spot &spot, int column) const
{
    if (spot.column == column)
        return spot;
    const Row &row = m_rows.at(spot.row);
    const int fromCount = row.cells[spot.column].count;
    const int toCount = row.cells[column].count;
    // fromCount is at least 1, since the spot lies in that cell. Local 2 of 3 goes to 2 * 2 / 3 =
    // 1 of 2, and the result stays below toCount.
    if (toCount > 0)
        return Spot{spot.row, column, static_cast<int>(static_cast<qint64>(spot.local) * toCount / fromCount)};
    // A row with nothing on the other side: the next row that has something there, else the last before.
    for (int next = spot.row + 1; next < m_rows.size(); ++next) {
        if (m_rows.at(next).cells[column].count > 0)
            return Spot{next, column, 0};
    }
    for (int before = spot.row - 1; before >= 0; --before) {
        if (m_rows.at(before).cells[column].count > 0)
            return Spot{before, column, m_rows.at(before).cells[column].count - 1};
    }
    // No row has anything in the wanted column; the negative local tells the callers so.
    return Spot{spot.row, column, -1};
}

TextPosition ParallelRows::translate(TextPosition from, ContentLanguage fromLayout, ContentLanguage toLayout, int fromCount,
                                     int toCount) const
{
    if (fromLayout == toLayout)
        return from;
    const std::optional<Spot> spot = hasRows(toLayout) ? spotOf(fromLayout, from.paragraph) : std::nullopt;
    if (!spot)
        return byShare(from, fromCount, toCount);
    const Spot target = shifted(*spot, columnOfLayout(toLayout, spot->column));
    if (target.local < 0)
        return byShare(from, fromCount, toCount);
    // With the column unchanged it is the same paragraph, so the offset still holds. In the other
    // column it is a different paragraph, shown from its top.
    return {paragraphAt(toLayout, target), target.column == spot->column ? from.offset : 0.0};
}

ParallelRows::NumberSpan ParallelRows::numbersOf(ContentLanguage layout, int first, int last) const
{
    NumberSpan span;
    // Widens the span by one number. Zero stands for "none yet" in the span and for "no number" in
    // the lists, so it is never taken.
    const auto take = [&span](int number) {
        if (number <= 0)
            return;
        span.first = span.first == 0 ? number : std::min(span.first, number);
        span.last = std::max(span.last, number);
    };
    // Paragraphs outside any row are skipped, so a selection with -1 at both ends gives an empty
    // span.
    for (int paragraph = first; paragraph <= last; ++paragraph) {
        const std::optional<Spot> spot = spotOf(layout, paragraph);
        if (!spot)
            continue;
        const Row &row = m_rows.at(spot->row);
        if (spot->column == 0) {
            take(row.numbersInForce.value(spot->local));
            continue;
        }
        // A Vietnamese paragraph answers for the Pali of its whole row: the
        // numbers the row holds, or the one in force through it.
        bool ownNumbers = false;
        for (const int number : row.numbers) {
            take(number);
            ownNumbers = ownNumbers || number > 0;
        }
        if (ownNumbers)
            continue;
        if (!row.numbersInForce.isEmpty()) {
            take(row.numbersInForce.last());
            continue;
        }
        // The row has no Pali at all, so the number in force comes from the nearest row above that
        // has some.
        for (int before = spot->row - 1; before >= 0; --before) {
            if (!m_rows.at(before).numbersInForce.isEmpty()) {
                take(m_rows.at(before).numbersInForce.last());
                break;
            }
        }
    }
    return span;
}

// Looks at the paragraphs' own numbers, not those in force; if a number occurs twice, the first
// row wins. When that row is empty in the wanted column, shifted may answer from a neighbouring
// row.
int ParallelRows::paragraphForNumber(int number, ContentLanguage layout) const
{
    if (!hasRows(layout) || number <= 0)
        return -1;
    for (int index = 0; index < m_rows.size(); ++index) {
        const int local = static_cast<int>(m_rows.at(index).numbers.indexOf(number));
        if (local < 0)
            continue;
        const Spot pali{index, 0, local};
        const Spot target = shifted(pali, columnOfLayout(layout, 0));
        return target.local < 0 ? -1 : paragraphAt(layout, target);
    }
    return -1;
}
