/*
 * Reads the engine's version with a one-row query in a short transaction and compares its major
 * number with the one the program needs.
 */
#include "FbEngine.h"

#include "FbConnection.h"
#include "FbError.h"
#include "FbQuery.h"
#include "FbTransaction.h"

namespace fb {

QString EngineVersion(FbConnection &connection)
{
    FbTransaction tr(connection, {QStringLiteral("read"), QStringLiteral("read_committed"),
                                  QStringLiteral("rec_version"), QStringLiteral("nowait")});
    tr.start();
    FbQuery query(tr, QStringLiteral("select rdb$get_context('SYSTEM', 'ENGINE_VERSION') from RDB$DATABASE"));
    return query.fetchAll().value(0).value(0).toString().trimmed();
}

bool IsAtLeast(const QString &version, int major)
{
    // Only the part before the first dot counts: "2.5.9" gives 2 and fails for major 3. Text
    // without a leading number also counts as too old.
    bool ok = false;
    const int found = version.section(QLatin1Char('.'), 0, 0).toInt(&ok);
    return ok && found >= major;
}

void RequireEngine(FbConnection &connection, int major)
{
    const QString version = EngineVersion(connection);
    if (!IsAtLeast(version, major))
        throw EngineTooOldError(version);
}

} // namespace fb
