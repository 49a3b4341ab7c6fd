/*
 * Replaces a file's contents by way of a temporary sibling that is renamed over the target.
 * WriteWholeFile runs the steps in a fixed order: create, write, flush, close, read back, rename.
 * PartialFile owns the descriptor and the temporary name, so an exception thrown at one of these
 * steps cleans up through its destructor. The helpers report failure by returning false with errno
 * set, and WriteWholeFile turns that number into a FileWriteError.
 */
#include "WholeFile.h"

#include "SharedTexts.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Closes the descriptor and, unless released, removes the partial file.
class PartialFile
{
public:
    // A new file of its own beside the target, with the permissions the
    // user's mask gives a new file.
    PartialFile(const QByteArray &target, mode_t mode)
    {
        // A name already taken (EEXIST) gets a new random suffix, up to 16 tries; another error
        // ends the loop at once.
        for (int attempt = 0; attempt < 16 && m_fd < 0; ++attempt) {
            m_name = target + ".partial-" + QByteArray::number(QRandomGenerator::global()->generate(), 36);
            m_fd = ::open(m_name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
            if (m_fd < 0 && errno != EEXIST)
                break;
        }
        // Kept apart from m_fd, which close() resets to -1: the destructor must still know there
        // is a file to remove.
        m_created = m_fd >= 0;
    }
    ~PartialFile()
    {
        close();
        if (m_created && !m_kept)
            ::unlink(m_name.constData());
    }
    PartialFile(const PartialFile &) = delete;
    PartialFile &operator=(const PartialFile &) = delete;

    int fd() const { return m_fd; }
    const QByteArray &name() const { return m_name; }
    bool close()
    {
        if (m_fd < 0)
            return true;
        const int fd = m_fd;
        // Cleared first, so the destructor's close() does nothing after an explicit one.
        m_fd = -1;
        return ::close(fd) == 0;
    }
    void keep() { m_kept = true; }

private:
    QByteArray m_name;
    int m_fd = -1;
    bool m_created = false;
    bool m_kept = false;
};

bool writeAll(int fd, const QByteArray &bytes)
{
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        // write() may take fewer bytes than asked: of 10 bytes it may accept 4, and the next round
        // offers the remaining 6. Empty input skips the loop and succeeds.
        const ssize_t written = ::write(fd, data, static_cast<size_t>(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            if (written == 0)
                errno = EIO;
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
}

// What reached the disk is what was meant to: a file system that lost part of
// it says so here rather than later, when the file is read.
bool readsBack(const QByteArray &name, const QByteArray &bytes)
{
    QFile file(QFile::decodeName(name));
    if (!file.open(QIODevice::ReadOnly)) {
        errno = EIO;
        return false;
    }
    if (file.readAll() != bytes) {
        errno = EIO;
        return false;
    }
    return true;
}

} // namespace

FileWriteError::FileWriteError(const QString &path, int systemError)
    : std::runtime_error(
          QStringLiteral("Cannot write \"%1\": %2").arg(path, QString::fromLocal8Bit(std::strerror(systemError)))
              .toStdString())
    , m_path(path)
    , m_systemError(systemError)
{
}

bool FileWriteError::isDiskFull() const
{
    return m_systemError == ENOSPC || m_systemError == EDQUOT;
}

QString FileWriteError::message(InterfaceLanguage language) const
{
    if (isDiskFull())
        return SharedTexts::FileDiskFull.in(language).arg(m_path);
    return SharedTexts::FileWriteFailed.in(language).arg(m_path, QString::fromLocal8Bit(std::strerror(m_systemError)));
}

void WriteWholeFile(const QString &path, const QByteArray &bytes, FileAccess access)
{
    const QByteArray target = QFile::encodeName(path);
    PartialFile partial(target, access == FileAccess::OwnerOnly ? 0600 : 0666);
    // errno is passed as an argument, so it is read before the cleanup during unwinding can change
    // it.
    const auto fail = [&path](int systemError) { throw FileWriteError(path, systemError ? systemError : EIO); };
    if (partial.fd() < 0)
        fail(errno);
    if (!writeAll(partial.fd(), bytes) || ::fsync(partial.fd()) != 0)
        fail(errno);
    if (!partial.close())
        fail(errno);
    if (!readsBack(partial.name(), bytes))
        fail(errno);
    if (::rename(partial.name().constData(), target.constData()) != 0)
        fail(errno);
    // The temporary name is gone after the rename, so the destructor must not unlink it.
    partial.keep();
}
