/*
 * Turns a unit's Pali and Vietnamese texts into one two-column HTML table, then reads the table
 * back to check that no paragraph was lost, repeated or changed. align drives the work in two
 * passes: the first pairs paragraphs and feeds a lexicon shared by all units, the second aligns
 * again with it, composes, checks and counts. rows undoes what compose does and also reads the
 * pack's own table, so both must keep to the same row and cell tags. A failed check throws
 * BuildError and ends the whole align call.
 */
#include "BilingualText.h"

#include "BuildError.h"

#include <QSet>

namespace {

const QLatin1String TableOpening(
    "<table class=\"parallel\" width=\"100%\" border=\"0\" cellspacing=\"0\" cellpadding=\"6\" "
    "style=\"table-layout:fixed\">\n");
// Long words and headings wrap inside their half rather than widen it.
const QLatin1String CellOpening("<td width=\"50%\" valign=\"top\" style=\"overflow-wrap:anywhere\">\n");

// An empty block list still yields a cell, so a group with nothing on one side keeps its row at
// the two cells requireComplete demands.
QString cell(const QStringList &blocks, const QString &opening, const QString &closing)
{
    QString out = CellOpening + opening;
    for (const QString &block : blocks)
        out += block + QLatin1Char('\n');
    return out + closing + QLatin1String("</td>");
}

qsizetype tagEnd(const QString &html, qsizetype from)
{
    const qsizetype end = html.indexOf(QLatin1Char('>'), from);
    return end < 0 ? html.size() : end + 1;
}

QString snippet(const QString &block)
{
    const QString text = visibleText(block).simplified();
    return text.size() > 60 ? text.left(60) + QStringLiteral("…") : text;
}

// Finds the first position k where the lists part and names the damage from what stands there. The
// lost and repeated cases are tested before the plain difference, which would otherwise cover
// them.
void requireSame(int unitId, const char *language, const QStringList &original, const QStringList &stored)
{
    qsizetype k = 0;
    while (k < original.size() && k < stored.size() && original.at(k) == stored.at(k))
        ++k;
    if (k == original.size() && k == stored.size())
        return;
    const QString unit = QStringLiteral("unit %1: the bilingual text ").arg(unitId);
    const QLatin1String side(language);
    // Lost if the stored list goes on with the paragraph after k: original A B C against stored A
    // C gives k = 1, and C matches, so paragraph 2 is reported. The last paragraph has no
    // successor, so there the stored list must end at k. value returns an empty string past the
    // end.
    if (k < original.size() && (k + 1 >= original.size() ? k == stored.size() : original.at(k + 1) == stored.value(k)))
        throw BuildError(unit + QStringLiteral("loses %1 paragraph %2 (\"%3\")").arg(side).arg(k + 1).arg(snippet(original.at(k))));
    // With original A B and stored A A B, k is 1 and the second A is already among the matched
    // paragraphs, so it is reported as a repeat after paragraph 1.
    if (k < stored.size() && original.mid(0, k).contains(stored.at(k)))
        throw BuildError(unit + QStringLiteral("repeats %1 paragraph \"%2\" after paragraph %3").arg(side, snippet(stored.at(k))).arg(k));
    if (k < original.size())
        throw BuildError(unit + QStringLiteral("differs from the %1 text at paragraph %2 (\"%3\")").arg(side).arg(k + 1).arg(snippet(original.at(k))));
    throw BuildError(unit + QStringLiteral("holds more than the %1 text after paragraph %2").arg(side).arg(k));
}

// Each pack row becomes a section of paragraph counts: 2 Pali and 3 Vietnamese paragraphs give {2,
// 3}. Such counts fit only the very same paragraph lists, so one row without two cells, or any
// difference from the split texts, discards the whole frame.
QVector<AlignmentSection> frameOf(const QVector<BilingualRow> &packRows, const UnitParagraphs &pali,
                                  const UnitParagraphs &vie)
{
    QStringList paliBlocks;
    QStringList vieBlocks;
    QVector<AlignmentSection> sections;
    for (const BilingualRow &row : packRows) {
        if (row.cellCount != 2)
            return {};
        paliBlocks += row.pali;
        vieBlocks += row.vie;
        sections.append({int(row.pali.size()), int(row.vie.size())});
    }
    if (paliBlocks != pali.blocks || vieBlocks != vie.blocks)
        return {};
    return sections;
}

AlignmentFigures figuresOf(int unitId, const QStringList &pali, const QStringList &vie,
                           const QVector<AlignedGroup> &groups)
{
    AlignmentFigures f;
    f.unitId = unitId;
    f.rows = int(groups.size());
    f.paliParagraphs = int(pali.size());
    f.vieParagraphs = int(vie.size());
    const SharedWords shared(pali, vie);
    for (const AlignedGroup &g : groups) {
        if (g.paliCount > 3 || g.vieCount > 3)
            ++f.largeRows;
        // Pools the words of all Pali paragraphs in the row, so a name is beside wherever in the
        // cell it stands. A name shared by two Vietnamese paragraphs counts in nameAnchors for
        // both.
        QSet<int> beside;
        for (int i = g.paliFirst; i < g.paliFirst + g.paliCount; ++i) {
            for (int w : shared.pali(i))
                beside.insert(w);
        }
        for (int j = g.vieFirst; j < g.vieFirst + g.vieCount; ++j) {
            for (int w : shared.vieNames(j)) {
                ++f.nameAnchors;
                f.namesBeside += beside.contains(w);
            }
        }
    }
    return f;
}

} // namespace

namespace BilingualText {

QString compose(const UnitParagraphs &pali, const UnitParagraphs &vie, const QVector<AlignedGroup> &groups)
{
    // One wrapper round the table where both texts share it, else each cell keeps its own.
    const bool sameWrapper = pali.opening == vie.opening && pali.closing == vie.closing;
    QString out = sameWrapper ? pali.opening : QString();
    if (!out.isEmpty() && !out.endsWith(QLatin1Char('\n')))
        out += QLatin1Char('\n');
    out += TableOpening;
    for (const AlignedGroup &g : groups) {
        out += QLatin1String("<tr>");
        out += cell(pali.blocks.mid(g.paliFirst, g.paliCount), sameWrapper ? QString() : pali.opening,
                    sameWrapper ? QString() : pali.closing);
        out += cell(vie.blocks.mid(g.vieFirst, g.vieCount), sameWrapper ? QString() : vie.opening,
                    sameWrapper ? QString() : vie.closing);
        out += QLatin1String("</tr>\n");
    }
    out += QLatin1String("</table>");
    if (sameWrapper)
        out += pali.closing.startsWith(QLatin1Char('\n')) ? pali.closing : QLatin1Char('\n') + pali.closing;
    return out;
}

QVector<BilingualRow> rows(const QString &html)
{
    QVector<BilingualRow> result;
    qsizetype pos = 0;
    // A row or cell without its end tag runs to the end of the text being read, and the search
    // then stops. Resuming at the end tag is enough, since its slash keeps it from matching as an
    // opening tag.
    while ((pos = html.indexOf(QLatin1String("<tr"), pos, Qt::CaseInsensitive)) >= 0) {
        const qsizetype rowEnd = html.indexOf(QLatin1String("</tr"), pos, Qt::CaseInsensitive);
        const QString row = html.mid(pos, rowEnd < 0 ? -1 : rowEnd - pos);
        QVector<QStringList> cells;
        qsizetype c = 0;
        while ((c = row.indexOf(QLatin1String("<td"), c, Qt::CaseInsensitive)) >= 0) {
            const qsizetype start = tagEnd(row, c);
            const qsizetype end = row.indexOf(QLatin1String("</td"), start, Qt::CaseInsensitive);
            cells.append(UnitParagraphs::split(row.mid(start, end < 0 ? -1 : end - start)).blocks);
            c = end < 0 ? row.size() : end;
        }
        // value gives an empty list for an absent cell, while cellCount keeps the true number, by
        // which frameOf and requireComplete reject the row.
        result.append({cells.value(0), cells.value(1), int(cells.size())});
        pos = rowEnd < 0 ? html.size() : rowEnd;
    }
    return result;
}

void requireComplete(int unitId, const UnitParagraphs &pali, const UnitParagraphs &vie, const QString &html)
{
    QStringList storedPali;
    QStringList storedVie;
    const QVector<BilingualRow> stored = rows(html);
    for (qsizetype r = 0; r < stored.size(); ++r) {
        const BilingualRow &row = stored.at(r);
        if (row.cellCount != 2)
            throw BuildError(QStringLiteral("unit %1: row %2 of the bilingual text has %3 cells").arg(unitId).arg(r + 1).arg(row.cellCount));
        storedPali += row.pali;
        storedVie += row.vie;
    }
    requireSame(unitId, "Pali", pali.blocks, storedPali);
    requireSame(unitId, "Vietnamese", vie.blocks, storedVie);
}

QVector<BilingualUnit> align(const QVector<UnitTexts> &units)
{
    struct Parsed
    {
        UnitParagraphs pali, vie;
        QVector<AlignmentSection> frame;
        QVector<AlignedGroup> groups;
    };
    QVector<Parsed> parsed;
    TranslationLexicon lexicon;
    for (const UnitTexts &unit : units) {
        Parsed p{UnitParagraphs::split(QString::fromUtf8(unit.pali)), UnitParagraphs::split(QString::fromUtf8(unit.vie))};
        p.frame = frameOf(rows(QString::fromUtf8(unit.packTable)), p.pali, p.vie);
        for (const AlignedGroup &g : ParagraphAligner::align(p.pali.blocks, p.vie.blocks, p.frame)) {
            // Only one-to-one groups teach the lexicon, since a larger group leaves open which
            // paragraph renders which.
            if (g.paliCount == 1 && g.vieCount == 1)
                lexicon.addPair(p.pali.blocks.at(g.paliFirst), p.vie.blocks.at(g.vieFirst));
        }
        parsed.append(p);
    }
    // Comes after the loop so that pairs from later units also help earlier ones in the second
    // pass.
    lexicon.learn();
    QVector<BilingualUnit> result;
    for (qsizetype k = 0; k < units.size(); ++k) {
        const Parsed &p = parsed.at(k);
        const int id = units.at(k).id;
        const QVector<AlignedGroup> groups = ParagraphAligner::align(p.pali.blocks, p.vie.blocks, p.frame, &lexicon);
        const QString html = compose(p.pali, p.vie, groups);
        requireComplete(id, p.pali, p.vie, html);
        BilingualUnit unit{html.toUtf8(), figuresOf(id, p.pali.blocks, p.vie.blocks, groups)};
        unit.figures.frameRows = int(p.frame.size());
        result.append(unit);
    }
    return result;
}

} // namespace BilingualText
