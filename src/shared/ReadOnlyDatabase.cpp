/*
 * Tries the installed database in place and turns to a copy of the user's own when the engine
 * reports the file as already opened. The copy's folder is derived from the installed file's full
 * path, and its size and modification time decide whether it can be used again. Other errors of
 * the first attempt go to the caller unchanged.
 */
#include "ReadOnlyDatabase.h"

#include "fb/FbError.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <ibase.h>

namespace ReadOnlyDatabase {

namespace {

bool isCurrent(const QFileInfo &copy, const QFileInfo &installed)
{
    // Equal times, not newer ones: an installed file replaced by an older one also renews the
    // copy.
    return copy.exists() && copy.size() == installed.size()
           && copy.lastModified().toUTC() == installed.lastModified().toUTC();
}

// Under a temporary name, then renamed: a full disk never leaves half a
// database under the real name. False when it could not be made.
bool refreshCopy(const QString &installed, const QString &copy)
{
    const QFileInfo source(installed);
    if (isCurrent(QFileInfo(copy), source))
        return true;
    if (!QDir().mkpath(QFileInfo(copy).absolutePath()))
        return false;
    const QString partial = copy + QStringLiteral(".part");
    QFile::remove(partial);
    if (!QFile::copy(installed, partial))
        return false;
    QFile made(partial);
    // A fresh copy bears the time of copying; without the source's time isCurrent would fail at
    // the next start and copy everything again.
    if (!made.open(QIODevice::ReadWrite)
        || !made.setFileTime(source.lastModified().toUTC(), QFileDevice::FileModificationTime)) {
        made.remove();
        return false;
    }
    made.close();
    // QFile::rename does not replace an existing file, so the outdated copy has to go first.
    QFile::remove(copy);
    if (!QFile::rename(partial, copy)) {
        QFile::remove(partial);
        return false;
    }
    return true;
}

} // namespace

QString CopyPath(const QString &installed)
{
    // One folder for each installed file, so two installations never share a copy.
    const QByteArray where = QCryptographicHash::hash(QFileInfo(installed).absoluteFilePath().toUtf8(),
                                                      QCryptographicHash::Sha1)
                                 .toHex()
                                 .left(16);
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)
           + QStringLiteral("/Brekkan/Kelmora/databases/") + QString::fromLatin1(where) + QLatin1Char('/')
           + QFileInfo(installed).fileName();
}

std::unique_ptr<fb::FbConnection> Connect(std::shared_ptr<fb::FbClient> client, const fb::ConnectionParams &params)
{
    // The client pointer is copied here, not moved, because the fallback below needs it again.
    auto connection = std::make_unique<fb::FbConnection>(client, params);
    try {
        connection->connect();
        return connection;
    } catch (const fb::FbError &error) {
        if (!error.hasCode(isc_already_opened))
            throw;
        fb::ConnectionParams own = params;
        own.database = CopyPath(params.database);
        // Without a copy, the engine's first error is thrown on, so the caller still learns that
        // the file is in use.
        if (!refreshCopy(params.database, own.database))
            throw;
        connection = std::make_unique<fb::FbConnection>(std::move(client), own);
        connection->connect();
        return connection;
    }
}

} // namespace ReadOnlyDatabase
