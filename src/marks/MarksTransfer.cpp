/*
 * Moves marks between the SUTTA_TEXT_FOCUS table and MarkRecord values, in both directions. Read
 * turns rows into records and joins the titles of their units; Merge takes such records and
 * decides for each one, by its uid, whether to insert it, update the stored row or leave that row
 * alone. Both work inside the caller's transaction and neither commits, so a merge that fails part
 * way can be rolled back as a whole. The Nullable helpers and OptionalInt carry absent values
 * across as NULL.
 */
#include "MarksTransfer.h"

#include "FocusStatements.h"
#include "MarkLayout.h"
#include "MarksSchema.h"

#include "fb/FbQuery.h"
#include "fb/FbTransaction.h"

#include <QHash>

namespace MarksTransfer {

namespace {

// Read takes these columns by position, so their order here and the numbers there must change
// together. The left join keeps a mark whose unit is not in SUTTA_LIST; its titles then come out
// empty. UID_FOC settles the order of marks created at the same time.
const QString ReadSql = QStringLiteral(
    "select F.ID_FOC, F.UID_FOC, F.NAME_FOC, F.PRIORITY_FOC, F.KEYWORD_FOC, F.DESC_FOC, F.NIK_SUT, F.NIC_SUT, "
    "S.NAME_SUT_VIE, S.NAME_SUT_PAL, S.NAME_SUT_ENG, F.LANG_FOC, F.PARA_FOC, F.TEXT_FOC, F.CREATED_FOC, "
    "F.DATETIME_FOC "
    "from SUTTA_TEXT_FOCUS F "
    "left join SUTTA_LIST S on (S.NIK_SUT = F.NIK_SUT and S.NIC_SUT = F.NIC_SUT) "
    "where F.NIK_SUT = 6 "
    "order by F.CREATED_FOC, F.UID_FOC");

// UID_FOC and AUTHOR_FOC are not set here, so the statement leaves a row's identity and author
// alone. The other names match those BindMark fills; ID_FOC is bound apart.
const QString UpdateSql = QStringLiteral(
    "update SUTTA_TEXT_FOCUS set NAME_FOC = :NAME_FOC, TEXT_FOC = :TEXT_FOC, PRIORITY_FOC = :PRIORITY_FOC, "
    "DESC_FOC = :DESC_FOC, NIK_SUT = :NIK_SUT, NIC_SUT = :NIC_SUT, DATETIME_FOC = :DATETIME_FOC, "
    "KEYWORD_FOC = :KEYWORD_FOC, LANG_FOC = :LANG_FOC, PARA_FOC = :PARA_FOC, CREATED_FOC = :CREATED_FOC "
    "where ID_FOC = :ID_FOC");

// Empty text is stored as NULL, which Read turns back into an empty string.
QVariant Nullable(const QString &text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

// Zero is a value and stays 0; only an optional that holds nothing becomes NULL.
QVariant Nullable(const std::optional<int> &value)
{
    return value ? QVariant(*value) : QVariant();
}

QVariant Nullable(const std::optional<ContentLanguage> &layout)
{
    return layout ? QVariant(CodeOf(*layout)) : QVariant();
}

QVariant Nullable(const QDateTime &time)
{
    return time.isValid() ? QVariant(time) : QVariant();
}

std::optional<int> OptionalInt(const QVariant &value)
{
    return value.isNull() ? std::nullopt : std::optional<int>(value.toInt());
}

// Fills the parameters that the insert and the update share; the caller adds ID_FOC, and for an
// insert UID_FOC. Absent values are bound too, as NULL, because one query object serves many marks
// in turn.
void BindMark(fb::FbQuery &query, const MarkRecord &mark)
{
    query.setParam(QStringLiteral("NAME_FOC"), Nullable(mark.title));
    query.setParam(QStringLiteral("TEXT_FOC"), mark.passage);
    query.setParam(QStringLiteral("PRIORITY_FOC"), mark.priority);
    query.setParam(QStringLiteral("DESC_FOC"), Nullable(mark.description));
    query.setParam(QStringLiteral("NIK_SUT"), mark.collection);
    query.setParam(QStringLiteral("NIC_SUT"), mark.unit);
    query.setParam(QStringLiteral("DATETIME_FOC"), Nullable(mark.changed));
    query.setParam(QStringLiteral("KEYWORD_FOC"), Nullable(mark.keywords));
    query.setParam(QStringLiteral("LANG_FOC"), Nullable(mark.layout));
    query.setParam(QStringLiteral("PARA_FOC"), Nullable(mark.paragraph));
    query.setParam(QStringLiteral("CREATED_FOC"), Nullable(mark.created));
}

struct Stored
{
    // Names the row to update when the incoming copy wins.
    int id;
    QDateTime changed;
    // On a server only the author may change a mark; in a file every mark is the reader's.
    bool mine;
};

// The units the list holds, as collection and unit id.
QSet<QPair<int, int>> ListedUnits(fb::FbTransaction &transaction)
{
    QSet<QPair<int, int>> units;
    fb::FbQuery query(transaction, QStringLiteral("select NIK_SUT, NIC_SUT from SUTTA_LIST"));
    for (const auto &row : query.fetchAll())
        units.insert({row.at(0).toInt(), row.at(1).toInt()});
    return units;
}

} // namespace

QVector<MarkRecord> Read(fb::FbTransaction &transaction, const std::optional<QSet<int>> &ids)
{
    // Has to come before the select, which reads the UID_FOC that Merge later matches marks by.
    MarksSchema::GiveIdentities(transaction);
    fb::FbQuery query(transaction, ReadSql);
    query.execute();
    QVector<MarkRecord> marks;
    while (query.next()) {
        // Without a set every row passes; an empty set lets none through.
        if (ids && !ids->contains(query.value(0).toInt()))
            continue;
        MarkRecord mark;
        mark.uid = query.value(1).toString();
        mark.title = query.value(2).toString();
        // A NULL priority becomes 2 in the record, and Merge then writes it as a plain 2.
        mark.priority = query.value(3).isNull() ? 2 : query.value(3).toInt();
        mark.keywords = query.value(4).toString();
        mark.description = query.value(5).toString();
        mark.collection = query.value(6).toInt();
        mark.unit = query.value(7).toInt();
        mark.unitVietnamese = query.value(8).toString();
        mark.unitPali = query.value(9).toString();
        mark.unitEnglish = query.value(10).toString();
        mark.layout = query.value(11).isNull() ? std::nullopt : MarkLayout::OfCode(query.value(11).toInt());
        mark.paragraph = OptionalInt(query.value(12));
        mark.passage = query.value(13).toByteArray();
        mark.created = query.value(14).toDateTime();
        mark.changed = query.value(15).toDateTime();
        marks.append(std::move(mark));
    }
    return marks;
}

Merged Merge(fb::FbTransaction &transaction, const QVector<MarkRecord> &marks)
{
    // Read once before the loop, so each mark costs a hash lookup and not a query. Rows without a
    // UID_FOC are left out, since nothing could match them.
    QHash<QString, Stored> stored;
    {
        fb::FbQuery query(transaction, QStringLiteral("select UID_FOC, ID_FOC, DATETIME_FOC, case when AUTHOR_FOC is "
                                                      "null or AUTHOR_FOC = CURRENT_USER then 1 else 0 end "
                                                      "from SUTTA_TEXT_FOCUS where UID_FOC is not null"));
        for (const auto &row : query.fetchAll())
            stored.insert(row.at(0).toString(), {row.at(1).toInt(), row.at(2).toDateTime(), row.at(3).toInt() == 1});
    }
    // Firebird sequences stand outside transaction control: ids drawn in a merge that is rolled
    // back are not given out again and leave a gap.
    fb::FbQuery nextId(transaction, QStringLiteral("select next value for %1 from RDB$DATABASE")
                                        .arg(MarksSchema::IdSequence));

    QSet<QPair<int, int>> units = ListedUnits(transaction);
    fb::FbQuery insertUnit(transaction, QStringLiteral("insert into SUTTA_LIST (NIK_SUT, NIC_SUT, NAME_SUT_VIE, "
                                                       "NAME_SUT_PAL, NAME_SUT_ENG) values (:NIK, :NIC, :VIE, :PAL, "
                                                       ":ENG)"));
    fb::FbQuery insert(transaction, FocusStatements::Insert);
    fb::FbQuery update(transaction, UpdateSql);
    Merged merged;
    for (const MarkRecord &mark : marks) {
        const auto found = stored.constFind(mark.uid);
        // With a stored time of 10:00, a copy from 10:00 is kept out and one from 10:05 is
        // written. If the stored row has no time, a copy with any valid time wins.
        if (found != stored.constEnd()) {
            // Only a later change wins; a copy without a time never does, nor
            // one of a mark someone else in the group wrote.
            if (!found->mine || !mark.changed.isValid()
                || (found->changed.isValid() && mark.changed <= found->changed)) {
                // Counts marks of other authors and copies without a time as well, not just those
                // the store has as new or newer.
                ++merged.kept;
                continue;
            }
            // The copy's own change time is stored, not the time of the merge, so later merges
            // still compare when the marks were edited.
            BindMark(update, mark);
            update.setParam(QStringLiteral("ID_FOC"), found->id);
            update.execute();
            ++merged.updated;
        } else {
            BindMark(insert, mark);
            // Runs the statement again for each added mark; RDB$DATABASE has exactly one row, so
            // each run draws one id.
            insert.setParam(QStringLiteral("ID_FOC"), nextId.fetchAll().value(0).value(0).toInt());
            insert.setParam(QStringLiteral("UID_FOC"), mark.uid);
            insert.execute();
            ++merged.added;
        }
        const QPair<int, int> unit{mark.collection, mark.unit};
        // The Vietnamese title is required, the other two may be NULL. A unit passed over for lack
        // of it can still be added by a later mark that carries the title.
        if (!units.contains(unit) && !mark.unitVietnamese.isEmpty()) {
            insertUnit.setParam(QStringLiteral("NIK"), mark.collection);
            insertUnit.setParam(QStringLiteral("NIC"), mark.unit);
            insertUnit.setParam(QStringLiteral("VIE"), mark.unitVietnamese);
            insertUnit.setParam(QStringLiteral("PAL"), Nullable(mark.unitPali));
            insertUnit.setParam(QStringLiteral("ENG"), Nullable(mark.unitEnglish));
            insertUnit.execute();
            // Keeps the next mark of the same unit from inserting the unit a second time.
            units.insert(unit);
        }
    }
    return merged;
}

} // namespace MarksTransfer
