#pragma once

#include <QByteArray>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QString>

#include <unistd.h>

// The ways a file in the program folder is found damaged.
enum class Damage { Truncated, ZeroBytes, RandomBytes };

inline QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void WriteAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}

// Rewrites the file as damaged and returns the damaged bytes.
inline QByteArray DamageFile(const QString &path, Damage damage)
{
    QByteArray bytes = ReadAll(path);
    switch (damage) {
    case Damage::Truncated:
        // Past the header page, so that attaching may succeed and the reads fail.
        bytes.truncate(bytes.size() / 3);
        break;
    case Damage::ZeroBytes:
        bytes.clear();
        break;
    case Damage::RandomBytes: {
        QRandomGenerator random(20240611);
        for (char &c : bytes)
            c = char(random.bounded(256));
        break;
    }
    }
    WriteAll(path, bytes);
    return bytes;
}

// What the file holds, so that a test sees whether anything wrote over it.
struct FileState
{
    QByteArray sha1;
    qint64 size = -1;

    static FileState of(const QString &path)
    {
        return {QCryptographicHash::hash(ReadAll(path), QCryptographicHash::Sha1), QFileInfo(path).size()};
    }
    bool operator==(const FileState &) const = default;
};

// Makes a file or folder read-only for the life of the object. Permissions do
// not bind the super-user, so it is also given the immutable attribute then.
class ReadOnlyPath
{
public:
    explicit ReadOnlyPath(const QString &path) : m_path(path), m_permissions(QFile::permissions(path))
    {
        QFile::setPermissions(path, m_permissions & ~(QFile::WriteOwner | QFile::WriteUser | QFile::WriteGroup
                                                      | QFile::WriteOther));
        if (geteuid() == 0)
            m_immutable = QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), path}) == 0;
    }
    ~ReadOnlyPath()
    {
        if (m_immutable)
            QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), m_path});
        QFile::setPermissions(m_path, m_permissions);
    }
    ReadOnlyPath(const ReadOnlyPath &) = delete;
    ReadOnlyPath &operator=(const ReadOnlyPath &) = delete;

    // False when nothing keeps the super-user from writing (no immutable attribute here).
    bool binds() const { return geteuid() != 0 || m_immutable; }

private:
    QString m_path;
    QFile::Permissions m_permissions;
    bool m_immutable = false;
};
