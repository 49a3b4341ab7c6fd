#include "DatabaseFile.h"

#include "BuildError.h"
#include "SqlScript.h"
#include "fb/FbConnection.h"
#include "fb/FbError.h"

#include <QFile>
#include <QFileInfo>
#include <filesystem>

namespace DatabaseFile {

namespace {

void fill(const std::shared_ptr<fb::FbClient> &client, const QString &partial, const QStringList &scriptNames,
          const Populate &populate)
{
    fb::ConnectionParams params;
    params.database = partial;
    params.user = QString::fromLatin1(OwnerName);
    fb::FbConnection connection(client, params);
    connection.create();
    for (const QString &name : scriptNames) {
        for (const QString &statement : SqlScript::split(SqlScript::load(name))) {
            try {
                connection.executeImmediate(statement);
            } catch (const fb::FbError &error) {
                throw BuildError(name, 0, error.text());
            }
        }
    }
    if (populate)
        populate(connection);
    connection.disconnect();
}

} // namespace

void create(const std::shared_ptr<fb::FbClient> &client, const QString &path, const QStringList &scriptNames,
            const Populate &populate)
{
    const QString target = QFileInfo(path).absoluteFilePath();
    const QString partial = target + QStringLiteral(".part");
    QFile::remove(partial);
    try {
        fill(client, partial, scriptNames, populate);
        std::error_code error;
        std::filesystem::rename(partial.toStdString(), target.toStdString(), error);
        if (error)
            throw BuildError(target, 0, QString::fromStdString(error.message()));
    } catch (...) {
        QFile::remove(partial);
        throw;
    }
}

} // namespace DatabaseFile
