/*
 * Brings the marks table of a local database to the layout the program needs, and checks that of a
 * server without changing it. Upgrade() makes each change of the layout in a transaction of its
 * own after looking in the system tables whether it is there, so a run that was cut short is
 * completed by the next one. It then raises the id sequence and fills in missing identities.
 * RequireCurrent() goes by the same list of columns, but gathers what is absent into one error.
 */
#include "MarksSchema.h"

#include "fb/FbConnection.h"
#include "fb/FbError.h"
#include "fb/FbQuery.h"
#include "fb/FbTransaction.h"

#include <QStringList>

#include <functional>

namespace MarksSchema {

namespace {

struct Column
{
    const char *name;
    const char *type;
};

// Upgrade adds these columns to a local file and RequireCurrent demands them of a server, so an
// entry put here affects both. UID_FOC has room for exactly a UUID as text: 32 hexadecimal digits
// and 4 hyphens.
const Column Added[] = {
    {"LANG_FOC", "INTEGER"},
    {"PARA_FOC", "INTEGER"},
    {"UID_FOC", "VARCHAR(36) CHARACTER SET ASCII"},
    {"CREATED_FOC", "TIMESTAMP"},
    {"AUTHOR_FOC", "VARCHAR(63) CHARACTER SET UNICODE_FSS"},
    {"VISIBILITY_FOC", "SMALLINT"},
    {"REV_FOC", "INTEGER"},
};

const QString RevisionTrigger = QStringLiteral("SUTTA_TEXT_FOCUS_REV");

const QString UidIndex = QStringLiteral("UX_SUTTA_TEXT_FOCUS_UID");

// With read_committed a check sees what another program has just committed, which the second look
// in Ensure depends on.
const QStringList ReadWords{QStringLiteral("read"), QStringLiteral("read_committed"), QStringLiteral("rec_version"),
                            QStringLiteral("nowait")};

QStringList ColumnsOfMarks(fb::FbConnection &connection)
{
    fb::FbTransaction tr(connection, ReadWords);
    tr.start();
    // The system tables pad names with blanks; without trim, the comparison with a plain column
    // name would fail.
    fb::FbQuery query(tr, QStringLiteral("select trim(RDB$FIELD_NAME) from RDB$RELATION_FIELDS "
                                         "where RDB$RELATION_NAME = 'SUTTA_TEXT_FOCUS'"));
    QStringList names;
    for (const auto &row : query.fetchAll())
        names << row.value(0).toString();
    return names;
}

// Whether a system table has a row of that name.
bool Has(fb::FbConnection &connection, const char *table, const char *column, const QString &name)
{
    fb::FbTransaction tr(connection, ReadWords);
    tr.start();
    // Table and column names cannot be SQL parameters, so they are put into the text; the callers
    // here pass literals. The name looked for goes in as a parameter.
    fb::FbQuery query(tr, QStringLiteral("select count(*) from %1 where %2 = :NAME")
                              .arg(QLatin1String(table), QLatin1String(column)));
    query.setParam(QStringLiteral("NAME"), name);
    return query.fetchAll().value(0).value(0).toInt() > 0;
}

bool HasIndex(fb::FbConnection &connection, const QString &name)
{
    return Has(connection, "RDB$INDICES", "RDB$INDEX_NAME", name);
}

bool HasSequence(fb::FbConnection &connection)
{
    return Has(connection, "RDB$GENERATORS", "RDB$GENERATOR_NAME", IdSequence);
}

const QStringList WriteWords{QStringLiteral("write"), QStringLiteral("read_committed"), QStringLiteral("rec_version"),
                             QStringLiteral("nowait")};

// Runs a change of the layout unless it is there already; another program
// that made the same change at the same moment is no failure. It never waits:
// a table another program is using fails at once.
void Ensure(fb::FbConnection &connection, const QString &ddl, const std::function<bool()> &present)
{
    if (present())
        return;
    try {
        fb::FbTransaction tr(connection, WriteWords);
        tr.start();
        // Firebird does part of a layout change only at the commit, so the commit has to stay
        // inside the try as well.
        fb::FbQuery(tr, ddl).execute();
        tr.commit();
    } catch (const fb::FbError &) {
        // If two programs add LANG_FOC at once, the statement of one fails, but the column is now
        // there and the work goes on. If it is still absent, the first error is passed on.
        if (!present())
            throw;
    }
}

} // namespace

void Upgrade(fb::FbConnection &connection)
{
    // One statement for each column, so a file that already has some of them gets just the rest.
    for (const Column &column : Added) {
        const QString name = QLatin1String(column.name);
        Ensure(connection,
               QStringLiteral("ALTER TABLE SUTTA_TEXT_FOCUS ADD %1 %2").arg(name, QLatin1String(column.type)),
               [&] { return ColumnsOfMarks(connection).contains(name); });
    }
    // Needs UID_FOC from the loop above. A unique index in Firebird admits many nulls, so marks
    // still without an identity do not stand in its way.
    Ensure(connection, QStringLiteral("CREATE UNIQUE INDEX %1 ON SUTTA_TEXT_FOCUS (UID_FOC)").arg(UidIndex),
           [&] { return HasIndex(connection, UidIndex); });
    Ensure(connection, QStringLiteral("CREATE SEQUENCE %1").arg(IdSequence), [&] { return HasSequence(connection); });
    // Counts in the database itself, whichever program writes, and overrides a value the update
    // brings: null becomes 1, and 4 becomes 5. The update in GiveIdentities counts too.
    Ensure(connection,
           QStringLiteral("CREATE TRIGGER %1 FOR SUTTA_TEXT_FOCUS BEFORE UPDATE AS BEGIN "
                          "NEW.REV_FOC = COALESCE(OLD.REV_FOC, 0) + 1; END")
               .arg(RevisionTrigger),
           [&] { return Has(connection, "RDB$TRIGGERS", "RDB$TRIGGER_NAME", RevisionTrigger); });

    // An older program numbers marks as the highest plus one: the sequence
    // stays above them, so that a new mark never takes an id in use.
    {
        // gen_id with 0 reads the sequence without moving it. With a highest id of 57 and the
        // sequence at 40, it is moved by 17 to 57, and the next id drawn is 58; a sequence at 60
        // stays. An empty table counts as 0.
        fb::FbTransaction tr(connection, WriteWords);
        tr.start();
        fb::FbQuery(tr, QStringLiteral("execute block as declare highest integer; declare next_id bigint; begin "
                                       "select coalesce(max(ID_FOC), 0) from SUTTA_TEXT_FOCUS into highest; "
                                       "next_id = gen_id(%1, 0); "
                                       "if (next_id < highest) then next_id = gen_id(%1, highest - next_id); end")
                            .arg(IdSequence))
            .execute();
        tr.commit();
    }

    // The layout is complete by now, so a failure here does not stop the file from being used.
    // Marks left without an identity still have a null UID_FOC, by which the next run finds them.
    try {
        fb::FbTransaction tr(connection, WriteWords);
        tr.start();
        GiveIdentities(tr);
        tr.commit();
    } catch (const fb::FbError &) {
        // A mark another program is writing now gets its identity later.
    }
}

// Collects everything absent before throwing, so that one message names it all, for example
// "PARA_FOC, GEN_SUTTA_TEXT_FOCUS".
void RequireCurrent(fb::FbConnection &connection)
{
    const QStringList present = ColumnsOfMarks(connection);
    QStringList missing;
    for (const Column &column : Added) {
        if (!present.contains(QLatin1String(column.name)))
            missing << QLatin1String(column.name);
    }
    if (!HasSequence(connection))
        missing << IdSequence;
    if (!missing.isEmpty())
        throw fb::FbError(QStringLiteral("The marks database on the server lacks %1: it was made for an older "
                                         "Kelmora; its administrator makes it anew with db/marks-server.sql.")
                              .arg(missing.join(QStringLiteral(", "))));
}

// Leaves the commit to the caller. Firebird writes a UUID in upper case, and lower() brings it to
// the form a MarkRecord carries. A creation time already there is kept, and since only marks with
// a null UID_FOC are touched, running it again never changes an identity once given.
void GiveIdentities(fb::FbTransaction &transaction)
{
    fb::FbQuery(transaction, QStringLiteral("update SUTTA_TEXT_FOCUS set UID_FOC = lower(uuid_to_char(gen_uuid())), "
                                            "CREATED_FOC = coalesce(CREATED_FOC, DATETIME_FOC) "
                                            "where UID_FOC is null"))
        .execute();
}

} // namespace MarksSchema
