/*
 * Tests whether a user database can be read by fetching its two tables in full and letting any
 * error reach the caller. ReadAll does the reading on the file it is given; ReadCopy first copies
 * the file to a temporary folder and runs ReadAll on that copy.
 */
#include "UserDatabaseCheck.h"

#include "canon/ConnectionSettings.h"
#include "fb/FbConnection.h"
#include "fb/FbError.h"
#include "fb/FbQuery.h"
#include "fb/FbTransaction.h"

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace UserDatabaseCheck {

void ReadCopy(const std::shared_ptr<fb::FbClient> &client, const ConnectionSettings &credentials,
              const QString &path)
{
    QFile original(path);
    if (!original.exists())
        throw fb::FbError(QStringLiteral("%1 does not exist.").arg(path));
    // The runtime folder is the user's own; the copy is seen by nobody else.
    const QTemporaryDir folder(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation)
                               + QStringLiteral("/kelmora-check-XXXXXX"));
    const QString copy = folder.filePath(QStringLiteral("check.fdb"));
    // The folder is tested first, since without it there is no valid path to copy to.
    if (!folder.isValid() || !original.copy(copy))
        throw fb::FbError(QStringLiteral("%1 cannot be read: %2").arg(path, original.errorString()));
    // QFile::copy carries the permissions over, so the copy of a read-only file would be read-only
    // too, and attaching needs to write.
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    // The connection is local to ReadAll and gone when it returns or throws; only then does the
    // temporary folder delete itself with the copy.
    ReadAll(client, credentials, copy);
}

int ReadAll(const std::shared_ptr<fb::FbClient> &client, const ConnectionSettings &credentials, const QString &path)
{
    fb::FbConnection connection(client, credentials.paramsFor(path));
    connection.connect();
    fb::FbTransaction tr(connection, {QStringLiteral("read"), QStringLiteral("read_committed"),
                                      QStringLiteral("rec_version"), QStringLiteral("nowait")});
    tr.start();
    // The rows are dropped; fetching them is the test.
    fb::FbQuery(tr, QStringLiteral("select * from SUTTA_LIST")).fetchAll();
    return static_cast<int>(
        fb::FbQuery(tr, QStringLiteral("select * from SUTTA_TEXT_FOCUS")).fetchAll(fb::FbQuery::Blobs::Read).size());
}

} // namespace UserDatabaseCheck
