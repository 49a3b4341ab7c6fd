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

const Column Added[] = {
    {"LANG_FOC", "INTEGER"},
    {"PARA_FOC", "INTEGER"},
    {"UID_FOC", "VARCHAR(36) CHARACTER SET ASCII"},
    {"CREATED_FOC", "TIMESTAMP"},
};

const QString UidIndex = QStringLiteral("UX_SUTTA_TEXT_FOCUS_UID");

const QStringList ReadWords{QStringLiteral("read"), QStringLiteral("read_committed"), QStringLiteral("rec_version"),
                            QStringLiteral("nowait")};

QStringList ColumnsOfMarks(fb::FbConnection &connection)
{
    fb::FbTransaction tr(connection, ReadWords);
    tr.start();
    fb::FbQuery query(tr, QStringLiteral("select trim(RDB$FIELD_NAME) from RDB$RELATION_FIELDS "
                                         "where RDB$RELATION_NAME = 'SUTTA_TEXT_FOCUS'"));
    QStringList names;
    for (const auto &row : query.fetchAll())
        names << row.value(0).toString();
    return names;
}

bool HasIndex(fb::FbConnection &connection, const QString &name)
{
    fb::FbTransaction tr(connection, ReadWords);
    tr.start();
    fb::FbQuery query(tr, QStringLiteral("select count(*) from RDB$INDICES where RDB$INDEX_NAME = :NAME"));
    query.setParam(QStringLiteral("NAME"), name);
    return query.fetchAll().value(0).value(0).toInt() > 0;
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
        fb::FbQuery(tr, ddl).execute();
        tr.commit();
    } catch (const fb::FbError &) {
        if (!present())
            throw;
    }
}

} // namespace

void Upgrade(fb::FbConnection &connection)
{
    for (const Column &column : Added) {
        const QString name = QLatin1String(column.name);
        Ensure(connection,
               QStringLiteral("ALTER TABLE SUTTA_TEXT_FOCUS ADD %1 %2").arg(name, QLatin1String(column.type)),
               [&] { return ColumnsOfMarks(connection).contains(name); });
    }
    Ensure(connection, QStringLiteral("CREATE UNIQUE INDEX %1 ON SUTTA_TEXT_FOCUS (UID_FOC)").arg(UidIndex),
           [&] { return HasIndex(connection, UidIndex); });

    try {
        fb::FbTransaction tr(connection, WriteWords);
        tr.start();
        GiveIdentities(tr);
        tr.commit();
    } catch (const fb::FbError &) {
        // A mark another program is writing now gets its identity later.
    }
}

void GiveIdentities(fb::FbTransaction &transaction)
{
    fb::FbQuery(transaction, QStringLiteral("update SUTTA_TEXT_FOCUS set UID_FOC = lower(uuid_to_char(gen_uuid())), "
                                            "CREATED_FOC = coalesce(CREATED_FOC, DATETIME_FOC) "
                                            "where UID_FOC is null"))
        .execute();
}

} // namespace MarksSchema
