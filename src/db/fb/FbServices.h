#pragma once

#include "FbClient.h"

#include <QString>
#include <memory>

namespace Firebird {
class IService;
}

namespace fb {

// The engine's service manager, the one gbak talks to: backups and restores
// made by the engine itself, of a database it can reach by `database` (a file
// for the embedded engine). An empty server means the embedded engine.
class FbServices
{
public:
    FbServices(std::shared_ptr<FbClient> client, QString user, QString password, QString server = QString());
    ~FbServices();
    FbServices(const FbServices &) = delete;
    FbServices &operator=(const FbServices &) = delete;

    // Writes a backup of the database to `backupFile`, replacing it; returns
    // when the engine is done. Throws FbError with the engine's text.
    void backup(const QString &database, const QString &backupFile);
    // Restores a backup into `database`, which must not exist yet.
    void restore(const QString &backupFile, const QString &database);

private:
    void attach();
    // The action on the database and backup file, with its options, run to its end.
    void start(unsigned char action, const QByteArray &database, const QByteArray &backupFile, int options);
    void run(const QByteArray &request);

    std::shared_ptr<FbClient> m_client;
    QString m_user;
    QString m_password;
    QString m_server;
    Firebird::IService *m_service = nullptr;
};

} // namespace fb
