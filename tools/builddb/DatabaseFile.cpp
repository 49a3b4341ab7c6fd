/*
 * Stages a new database in a `.part` file and gives it its final name as the last step. create()
 * sets the order: fill runs the scripts and the callback, setReadOnly marks the file, check reads
 * it back, and one of the two moves publishes it. Each stage attaches through its own connection
 * and disconnects before the next starts, so the file is free for the mode change and the rename.
 */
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

fb::ConnectionParams ownerParams(const QString &path)
{
    fb::ConnectionParams params;
    params.database = path;
    params.user = QString::fromLatin1(OwnerName);
    return params;
}

void fill(const std::shared_ptr<fb::FbClient> &client, const QString &partial, const QStringList &scriptNames,
          const Populate &populate)
{
    fb::FbConnection connection(client, ownerParams(partial));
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
    // An empty callback leaves just what the scripts made; calling it would throw
    // std::bad_function_call.
    if (populate)
        populate(connection);
    connection.disconnect();
}

void check(const std::shared_ptr<fb::FbClient> &client, const QString &partial, const Check &checkFile)
{
    fb::FbConnection connection(client, ownerParams(partial));
    connection.connect();
    try {
        checkFile(connection);
    } catch (const fb::FbError &error) {
        throw BuildError(partial, 0, QStringLiteral("reading the file back failed: ") + error.text());
    }
    connection.disconnect();
}

// A rename that never replaces: the link fails when the target exists.
void moveWithoutReplacing(const QString &partial, const QString &target)
{
    std::error_code error;
    // A hard link needs both names on one filesystem, which holds because create() puts the
    // partial file beside the target.
    std::filesystem::create_hard_link(partial.toStdString(), target.toStdString(), error);
    if (error)
        throw BuildError(target, 0, QString::fromStdString(error.message()));
    QFile::remove(partial);
}

void move(const QString &partial, const QString &target)
{
    std::error_code error;
    std::filesystem::rename(partial.toStdString(), target.toStdString(), error);
    if (error)
        throw BuildError(target, 0, QString::fromStdString(error.message()));
}

} // namespace

void create(const std::shared_ptr<fb::FbClient> &client, const QString &path, const QStringList &scriptNames,
            const Populate &populate, const Finish &finish)
{
    const QString target = QFileInfo(path).absoluteFilePath();
    // Refusing early saves a whole build; a file that appears later is still caught by the link in
    // moveWithoutReplacing.
    if (!finish.replace && QFileInfo::exists(target))
        throw BuildError(target, 0, QStringLiteral("exists already and is never replaced"));
    const QString partial = target + QStringLiteral(".part");
    QFile::remove(partial);
    try {
        fill(client, partial, scriptNames, populate);
        // Done after the fill, which needs to write, and before the check, which then reads the
        // file in its published state.
        if (finish.readOnly)
            setReadOnly(client, partial, true);
        if (finish.check)
            check(client, partial, finish.check);
        if (finish.replace)
            move(partial, target);
        else
            moveWithoutReplacing(partial, target);
    } catch (...) {
        QFile::remove(partial);
        throw;
    }
}

void setReadOnly(const std::shared_ptr<fb::FbClient> &client, const QString &path, bool readOnly)
{
    fb::ConnectionParams params = ownerParams(path);
    // The mode travels as a connection parameter, so attaching and detaching is the whole
    // operation.
    params.setAccessMode = readOnly ? fb::ConnectionParams::AccessMode::ReadOnly
                                    : fb::ConnectionParams::AccessMode::ReadWrite;
    fb::FbConnection connection(client, params);
    connection.connect();
    connection.disconnect();
}

} // namespace DatabaseFile
