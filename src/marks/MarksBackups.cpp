/*
 * Keeps dated copies of the marks database and restores one into a separate file for the caller to
 * put to use. The files themselves are the only record: the time in each name tells when it was
 * taken, which ones are the oldest and whether today has one. New files are made under a passing
 * name or removed again on failure. The daily backup runs the same steps on a worker thread and
 * reports back on its own object's thread.
 */
#include "MarksBackups.h"

#include "UserDatabaseCheck.h"

#include "fb/FbServices.h"
#include "shared/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>

#include <cerrno>

namespace {

const QString TimeFormat = QStringLiteral("yyyyMMdd-HHmmsszzz");

// "VAZADOROREVA-20260518-083000123.fbk": the database's name and the local time.
QRegularExpression BackupName(const QString &base)
{
    // The base name is escaped because it may hold dots or other pattern signs. The closing anchor
    // keeps unfinished ".fbk.part" files out of the list.
    return QRegularExpression(QStringLiteral("^%1-(\\d{8}-\\d{9})\\.fbk$").arg(QRegularExpression::escape(base)));
}

} // namespace

MarksBackups::MarksBackups(std::shared_ptr<fb::FbClient> client, ConnectionSettings credentials, QString database)
    : m_client(std::move(client))
    , m_credentials(std::move(credentials))
    , m_database(std::move(database))
    , m_folder(QFileInfo(m_database).absolutePath() + QLatin1Char('/') + QLatin1String(FolderName))
{
}

QVector<MarksBackups::Backup> MarksBackups::list() const
{
    const QRegularExpression pattern = BackupName(QFileInfo(m_database).completeBaseName());
    QVector<Backup> found;
    // The time has a fixed width with the year first, so names in reverse order are times from
    // newest to oldest; hasOneOf and dropOldest rely on this.
    const QFileInfoList files = QDir(m_folder).entryInfoList(QDir::Files, QDir::Name | QDir::Reversed);
    for (const QFileInfo &file : files) {
        const QRegularExpressionMatch match = pattern.match(file.fileName());
        if (!match.hasMatch())
            continue;
        const QDateTime taken = QDateTime::fromString(match.captured(1), TimeFormat);
        // Digits that fit the pattern but name no real time, such as month 13, are passed over, so
        // dropOldest does not touch such a file either.
        if (taken.isValid())
            found.append({file.absoluteFilePath(), taken, file.size()});
    }
    return found;
}

bool MarksBackups::hasOneOf(const QDate &day) const
{
    const QVector<Backup> backups = list();
    return !backups.isEmpty() && backups.first().taken.date() == day;
}

QString MarksBackups::take() const
{
    if (!QDir().mkpath(m_folder))
        throw FileWriteError(m_folder, EACCES);
    const QString name = QStringLiteral("%1/%2-%3.fbk")
                             .arg(m_folder, QFileInfo(m_database).completeBaseName(),
                                  QDateTime::currentDateTime().toString(TimeFormat));
    const QString partial = name + QStringLiteral(".part");
    QFile::remove(partial);
    try {
        fb::FbServices(m_client, m_credentials.user, m_credentials.password).backup(m_database, partial);
    } catch (...) {
        QFile::remove(partial);
        throw;
    }
    // QFile::rename does not replace an existing file, so a finished backup is never overwritten.
    if (!QFile::rename(partial, name)) {
        QFile::remove(partial);
        throw FileWriteError(name, EIO);
    }
    // Runs only once the new backup has its final name; a failed take leaves the older ones as
    // they were.
    dropOldest();
    return name;
}

void MarksBackups::dropOldest() const
{
    const QVector<Backup> backups = list();
    // The list is newest first: with eight backups, index 7 is the oldest and goes.
    for (qsizetype i = Kept; i < backups.size(); ++i)
        QFile::remove(backups.at(i).path);
}

QString MarksBackups::restoreToNewFile(const QString &backup) const
{
    const QFileInfo database(m_database);
    // "MARKS.fdb" restores to "MARKS.restoring.fdb", in the same folder as the database.
    const QString restored = database.absolutePath() + QLatin1Char('/') + database.completeBaseName()
                             + QStringLiteral(".restoring.") + database.suffix();
    // What a restore cut short left behind is nobody's.
    QFile::remove(restored);
    try {
        fb::FbServices(m_client, m_credentials.user, m_credentials.password).restore(backup, restored);
        // A restore that ends without an error is not enough; the new file must also be readable
        // before its path is returned.
        UserDatabaseCheck::ReadAll(m_client, m_credentials, restored);
    } catch (...) {
        QFile::remove(restored);
        throw;
    }
    return restored;
}

DailyBackup::DailyBackup(MarksBackups backups, QObject *parent)
    : QObject(parent)
    , m_backups(std::move(backups))
{
}

DailyBackup::~DailyBackup()
{
    // The worker uses m_backups and m_error, so it must end before these members are destroyed,
    // and before the base class deletes the thread.
    if (m_thread)
        m_thread->wait();
}

bool DailyBackup::isRunning() const
{
    return m_thread && m_thread->isRunning();
}

void DailyBackup::start()
{
    // The thread pointer is kept after the run, so a second call does nothing even when the first
    // one has failed.
    if (m_thread)
        return;
    m_thread = QThread::create([this] {
        try {
            if (!m_backups.hasOneOf(QDate::currentDate()))
                m_backups.take();
        } catch (...) {
            // An exception leaving the thread's function would end the program; it is kept and
            // handed over when the thread has finished.
            m_error = std::current_exception();
        }
    });
    m_thread->setParent(this);
    // With this object as context the handler runs on its thread, after the worker's last write to
    // m_error. A failure emits failed first and then finished as well.
    connect(m_thread, &QThread::finished, this, [this] {
        if (m_error)
            emit failed(m_error);
        emit finished();
    });
    m_thread->start(QThread::LowPriority);
}
