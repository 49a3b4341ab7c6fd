/*
 * Builds the canon database from a corpus: aligns the bilingual texts, writes headings and units,
 * then reads them back and compares them with what was written. build sets the order: alignment
 * changes its own copy of the units, and that same copy is inserted and checked. All inserts share
 * one transaction, so an exception before the commit leaves no rows of either table committed. A
 * mismatch found on reading back throws BuildError. The alignment figures go into the report,
 * which text lays out as a table.
 */
#include "CanonBuilder.h"

#include "BuildError.h"
#include "CanonCorpus.h"
#include "DatabaseFile.h"
#include "fb/FbConnection.h"
#include "fb/FbQuery.h"
#include "fb/FbTransaction.h"

#include <algorithm>

QString CanonBuildReport::text() const
{
    QString out = QStringLiteral("unit   rows  pali   vie  >3/col  frame  names beside\n");
    AlignmentFigures total;
    const auto line = [](const AlignmentFigures &f, const QString &name) {
        // A unit without shared names shows a dash, which also avoids dividing by zero; 12 names
        // beside out of 16 give "12/16 75.0%".
        const QString share = f.nameAnchors > 0
                                  ? QStringLiteral("%1/%2 %3%").arg(f.namesBeside).arg(f.nameAnchors)
                                        .arg(100.0 * f.namesBeside / f.nameAnchors, 0, 'f', 1)
                                  : QStringLiteral("-");
        return QStringLiteral("%1 %2 %3 %4 %5 %6  %7\n")
            .arg(name, -5)
            .arg(f.rows, 5)
            .arg(f.paliParagraphs, 5)
            .arg(f.vieParagraphs, 5)
            .arg(f.largeRows, 7)
            .arg(f.frameRows, 6)
            .arg(share);
    };
    for (const AlignmentFigures &f : units) {
        out += line(f, QString::number(f.unitId));
        total.rows += f.rows;
        total.paliParagraphs += f.paliParagraphs;
        total.vieParagraphs += f.vieParagraphs;
        total.largeRows += f.largeRows;
        total.frameRows += f.frameRows;
        total.nameAnchors += f.nameAnchors;
        total.namesBeside += f.namesBeside;
    }
    // The share in the last line comes from the summed counts, not from averaging the units: 1/1
    // and 1/3 give 2/4, 50.0%.
    return out + line(total, QStringLiteral("all"));
}

namespace CanonBuilder {

namespace {

// Keeps null and empty apart: a null array becomes an invalid QVariant, an empty one stays a
// value. checkUnits sends the expected texts through here too, so writing and comparing follow one
// rule.
QVariant nullable(const QByteArray &bytes)
{
    return bytes.isNull() ? QVariant() : QVariant(bytes);
}

void insertHeadings(fb::FbTransaction &tr, const QVector<CanonHeading> &headings)
{
    fb::FbQuery insert(tr, QStringLiteral("insert into VINAYA_TREE (ID_VIT, P_ID_VIT, NAME_VIT_VIE, NAME_VIT_PAL, "
                                          "NAME_VIT_ENG) values (:ID_VIT, :P_ID_VIT, :VIE, :PAL, :ENG)"));
    // One query object serves all headings, so each pass sets every parameter again before
    // execute.
    for (const CanonHeading &h : headings) {
        insert.setParam(QStringLiteral("ID_VIT"), h.id);
        insert.setParam(QStringLiteral("P_ID_VIT"), h.parentId);
        insert.setParam(QStringLiteral("VIE"), h.nameVie);
        insert.setParam(QStringLiteral("PAL"), h.namePal);
        insert.setParam(QStringLiteral("ENG"), h.nameEng);
        insert.execute();
    }
}

void insertUnits(fb::FbTransaction &tr, const QVector<CanonUnit> &units)
{
    fb::FbQuery insert(tr, QStringLiteral(
        "insert into VINAYA_CONTENT (ID_VIT, ID_VIC, NUMBER_VIC, NAME_VIC_PAL, NAME_VIC_VIE, NAME_VIC_ENG, "
        "CONTENT_VIC_PAL, CONTENT_VIC_VIE, CONTENT_VIC_ENG, CONTENT_VIC_PAL_VIE) values (:ID_VIT, :ID_VIC, "
        ":NUMBER_VIC, :PAL, :VIE, :ENG, :C_PAL, :C_VIE, :C_ENG, :C_PAL_VIE)"));
    for (const CanonUnit &u : units) {
        insert.setParam(QStringLiteral("ID_VIT"), u.headingId);
        insert.setParam(QStringLiteral("ID_VIC"), u.id);
        insert.setParam(QStringLiteral("NUMBER_VIC"), u.number);
        insert.setParam(QStringLiteral("PAL"), u.namePal);
        insert.setParam(QStringLiteral("VIE"), u.nameVie);
        // Of the names, only the English one turns null into an invalid QVariant; checkUnits has
        // to make the same choice.
        insert.setParam(QStringLiteral("ENG"), u.nameEng.isNull() ? QVariant() : QVariant(u.nameEng));
        insert.setParam(QStringLiteral("C_PAL"), nullable(u.contentPal));
        insert.setParam(QStringLiteral("C_VIE"), nullable(u.contentVie));
        insert.setParam(QStringLiteral("C_ENG"), nullable(u.contentEng));
        insert.setParam(QStringLiteral("C_PAL_VIE"), nullable(u.contentPalVie));
        insert.execute();
    }
}

// A read-only transaction: the check reads what the build wrote.
QStringList ReadWords()
{
    // In Firebird "concurrency" is snapshot isolation, so both checks see the database as it stood
    // when their transaction started.
    return {QStringLiteral("read"), QStringLiteral("concurrency")};
}

// Compares as bytes, so the number 12 matches even if it comes back in another integer type, as
// both become the text "12". Null and empty text both give empty bytes, so nullness is compared
// separately. The message names the record, not the column.
void requireSame(const QVariant &stored, const QVariant &written, const QString &what)
{
    if (stored.toByteArray() != written.toByteArray() || stored.isNull() != written.isNull())
        throw BuildError(what + QStringLiteral(" reads back different from what was written"));
}

void checkHeadings(fb::FbTransaction &tr, QVector<CanonHeading> headings)
{
    // Sorted by the key the query orders by, so that row i meets heading i whatever order the
    // corpus has. The list is a by-value copy, so the corpus itself stays as it was.
    std::sort(headings.begin(), headings.end(), [](const auto &a, const auto &b) { return a.id < b.id; });
    fb::FbQuery stored(tr, QStringLiteral("select ID_VIT, P_ID_VIT, NAME_VIT_VIE, NAME_VIT_PAL, NAME_VIT_ENG "
                                          "from VINAYA_TREE order by ID_VIT"));
    const QVector<fb::FbQuery::Row> rows = stored.fetchAll();
    // Equal counts also make headings.at(i) valid for each row below.
    if (rows.size() != headings.size())
        throw BuildError(QStringLiteral("VINAYA_TREE holds %1 headings, %2 were written").arg(rows.size()).arg(headings.size()));
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const CanonHeading &h = headings.at(i);
        const QString what = QStringLiteral("heading %1").arg(h.id);
        requireSame(rows[i][0], h.id, what);
        requireSame(rows[i][1], h.parentId, what);
        requireSame(rows[i][2], h.nameVie, what);
        requireSame(rows[i][3], h.namePal, what);
        requireSame(rows[i][4], h.nameEng, what);
    }
}

// Every unit and every text, blobs included, as the program will read them.
void checkUnits(fb::FbTransaction &tr, QVector<CanonUnit> units)
{
    // Matches the query's order, so that a row and the unit at the same count belong together.
    std::sort(units.begin(), units.end(), [](const auto &a, const auto &b) { return a.id < b.id; });
    fb::FbQuery stored(tr, QStringLiteral(
        "select ID_VIT, ID_VIC, NUMBER_VIC, NAME_VIC_PAL, NAME_VIC_VIE, NAME_VIC_ENG, CONTENT_VIC_PAL, "
        "CONTENT_VIC_VIE, CONTENT_VIC_ENG, CONTENT_VIC_PAL_VIE from VINAYA_CONTENT order by ID_VIC"));
    stored.execute();
    qsizetype count = 0;
    for (; stored.next(); ++count) {
        if (count >= units.size())
            break;
        const CanonUnit &u = units.at(count);
        const QString what = QStringLiteral("unit %1").arg(u.id);
        // The indexes follow the select list above; a column added or moved there shifts them.
        requireSame(stored.value(0), u.headingId, what);
        requireSame(stored.value(1), u.id, what);
        requireSame(stored.value(2), u.number, what);
        requireSame(stored.value(3), u.namePal, what);
        requireSame(stored.value(4), u.nameVie, what);
        requireSame(stored.value(5), u.nameEng.isNull() ? QVariant() : QVariant(u.nameEng), what);
        requireSame(stored.value(6), nullable(u.contentPal), what);
        requireSame(stored.value(7), nullable(u.contentVie), what);
        requireSame(stored.value(8), nullable(u.contentEng), what);
        requireSame(stored.value(9), nullable(u.contentPalVie), what);
    }
    if (count != units.size())
        throw BuildError(QStringLiteral("VINAYA_CONTENT holds other units than were written"));
}

// A unit lacking either text keeps the data pack's own bilingual text.
QVector<AlignmentFigures> alignBilingualTexts(QVector<CanonUnit> &units)
{
    QVector<BilingualText::UnitTexts> texts;
    // Maps each aligned result back to its unit, because skipped units make the two lists differ.
    // If the second of three units lacks a text, positions is {0, 2} and the second result goes to
    // the third unit. This relies on align returning one result per input, in input order.
    QVector<qsizetype> positions;
    for (qsizetype k = 0; k < units.size(); ++k) {
        const CanonUnit &u = units.at(k);
        if (u.contentPal.isEmpty() || u.contentVie.isEmpty())
            continue;
        texts.append({u.id, u.contentPal, u.contentVie, u.contentPalVie});
        positions.append(k);
    }
    const QVector<BilingualUnit> aligned = BilingualText::align(texts);
    QVector<AlignmentFigures> figures;
    for (qsizetype k = 0; k < aligned.size(); ++k) {
        units[positions.at(k)].contentPalVie = aligned.at(k).html;
        figures.append(aligned.at(k).figures);
    }
    return figures;
}

} // namespace

CanonBuildReport build(const std::shared_ptr<fb::FbClient> &client, const CanonCorpus &corpus, const QString &path)
{
    CanonBuildReport report;
    QVector<CanonUnit> units = corpus.units;
    // Runs before create, so a unit that fails its completeness check throws before work on the
    // database begins.
    report.units = alignBilingualTexts(units);
    DatabaseFile::create(client, path, QStringList{QStringLiteral("canon.sql")}, [&](fb::FbConnection &connection) {
        fb::FbTransaction tr(connection, {QStringLiteral("write"), QStringLiteral("concurrency")});
        tr.start();
        insertHeadings(tr, corpus.headings);
        insertUnits(tr, units);
        tr.commit();
    }, {.check = [&](fb::FbConnection &connection) {
            fb::FbTransaction tr(connection, ReadWords());
            tr.start();
            checkHeadings(tr, corpus.headings);
            // Compared with the aligned copy that was inserted, since corpus.units still holds the
            // pack's bilingual texts.
            checkUnits(tr, units);
        }, .readOnly = true});
    return report;
}

} // namespace CanonBuilder
