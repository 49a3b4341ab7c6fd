#pragma once

#include "canon/ConnectionSettings.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QVector>

#include <exception>
#include <memory>

class QThread;

namespace fb {
class FbClient;
}

// Backups of the marks database made by the engine's own backup service
// (what gbak does), kept in a folder of their own beside the database: the
// user's data folder for an installed copy. The last seven are kept.
class MarksBackups
{
public:
    static constexpr int Kept = 7;
    static constexpr const char *FolderName = "backups";

    struct Backup
    {
        QString path;
        QDateTime taken;
        qint64 bytes = 0;
    };

    MarksBackups(std::shared_ptr<fb::FbClient> client, ConnectionSettings credentials, QString database);

    const QString &folder() const { return m_folder; }
    // The backups there are, newest first; other files in the folder are not ours.
    QVector<Backup> list() const;
    bool hasOneOf(const QDate &day) const;

    // Takes a backup now, under a partial name until the engine is done, then
    // drops the oldest beyond the last seven; the new backup's path. Throws
    // FbError (a full disk included) or FileWriteError.
    QString take() const;

    // Restores a backup into a new file beside the database and reads every
    // mark of it back; the new file's path. Nothing else is touched; on a
    // failure the new file is removed again and the error passes on.
    QString restoreToNewFile(const QString &backup) const;

private:
    void dropOldest() const;

    std::shared_ptr<fb::FbClient> m_client;
    ConnectionSettings m_credentials;
    QString m_database;
    QString m_folder;
};

// The day's backup, taken once a day at start on a thread of its own so the
// reader never waits for it. Destroying it waits for a backup under way.
class DailyBackup : public QObject
{
    Q_OBJECT

public:
    explicit DailyBackup(MarksBackups backups, QObject *parent = nullptr);
    ~DailyBackup() override;

    // Takes the backup unless one of today is there already.
    void start();
    bool isRunning() const;

signals:
    // On this object's thread, after the backup (or none) was taken.
    void finished();
    // Rethrow `error` to tell what it was.
    void failed(std::exception_ptr error);

private:
    MarksBackups m_backups;
    QThread *m_thread = nullptr;
    std::exception_ptr m_error;
};
