#pragma once

#include "FbClient.h"

#include <QStringList>
#include <memory>

namespace Firebird {
class IAttachment;
}

namespace fb {

struct ConnectionParams
{
    QString database;   // a plain local file path, or "host[/port]:path-or-alias" on a server
    QString user;
    QString password;
    QString charset = QStringLiteral("UNICODE_FSS");
    int dialect = 3;
    // Changes the database's own access mode on attach (owner only, no other attachment).
    enum class AccessMode { Unchanged, ReadOnly, ReadWrite };
    AccessMode setAccessMode = AccessMode::Unchanged;
};

// One attachment to a database file; detached on destruction, or abandoned
// when the engine can no longer detach it.
class FbConnection
{
public:
    FbConnection(std::shared_ptr<FbClient> client, ConnectionParams params);
    ~FbConnection();
    FbConnection(const FbConnection &) = delete;
    FbConnection &operator=(const FbConnection &) = delete;

    void connect();
    // Creates a new database file and stays attached to it.
    void create(int pageSize = 8192);
    // Detaches; when the engine left a page latched (FbClient::leftPageLatched)
    // the attachment is abandoned instead: never detached nor released, since
    // either would wait for ever.
    void disconnect();
    bool isConnected() const { return m_attachment != nullptr; }
    // The databases whose attachments were abandoned in this process.
    static QStringList abandonedDatabases();

    // Runs one parameterless statement (DDL, PSQL bodies) in its own transaction.
    void executeImmediate(const QString &sql);

    const ConnectionParams &params() const { return m_params; }
    // For the next connect; only while disconnected.
    void setParams(ConnectionParams params);
    FbClient &client() const { return *m_client; }
    // For another attachment to the same database.
    std::shared_ptr<FbClient> sharedClient() const { return m_client; }
    Firebird::IAttachment *attachment() const;

private:
    QByteArray parameterBlock(bool forCreate, int pageSize) const;
    void abandon();

    std::shared_ptr<FbClient> m_client;
    ConnectionParams m_params;
    Firebird::IAttachment *m_attachment = nullptr;
};

// What main returns. When an attachment was abandoned, the process ends here
// instead, without the engine's teardown at exit, which would wait on it for
// ever; so this comes last, once everything of the run is written and closed.
int ProcessExitCode(int code);

} // namespace fb
