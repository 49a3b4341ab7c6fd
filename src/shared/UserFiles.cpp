/*
 * Chooses paths for the files a reader writes, by a test made anew in each call: may the program
 * folder be written? If so, the file lies beside the program; if not, in a folder of the user's,
 * made when missing. Only the marks database starts as a copy of a shipped file and reports what
 * failed.
 */
#include "UserFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <unistd.h>

namespace UserFiles {

namespace {

const QString VendorFolder = QStringLiteral("/Brekkan/Kelmora");

QString withSeparator(const QString &folder)
{
    return folder.endsWith(QLatin1Char('/')) || folder.endsWith(QDir::separator()) ? folder : folder + QLatin1Char('/');
}

// Copies under a temporary name and renames, so a full disk or a crash never
// leaves half a database under the real name, and a file that appeared in the
// meantime is never overwritten.
QString copyOnce(const QString &source, const QString &target)
{
    const QString partial = target + QStringLiteral(".part");
    // QFile::copy refuses an existing target, so a leftover from a crash would block every later
    // attempt.
    QFile::remove(partial);
    if (!QFile::copy(source, partial))
        return QStringLiteral("%1 → %2").arg(source, partial);
    // The copy inherits the shipped file's permissions, which may be read-only; the owner must be
    // able to write marks.
    QFile::setPermissions(partial, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (!QFile::rename(partial, target)) {
        QFile::remove(partial);
        // If the target exists by now, another start was quicker, and its file counts as success.
        if (!QFileInfo::exists(target))
            return QStringLiteral("%1 → %2").arg(partial, target);
    }
    return {};
}

} // namespace

bool isProgramFolderWritable(const QString &programFolder)
{
    // Asks about the folder itself, not the files in it.
    return ::access(QFile::encodeName(QDir(programFolder).absolutePath()).constData(), W_OK) == 0;
}

QString userDataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + VendorFolder;
}

Result marksDatabase(const QString &programFolder, const QString &fileName)
{
    const QString shipped = withSeparator(programFolder) + fileName;
    if (isProgramFolderWritable(programFolder))
        return {shipped, {}};
    const QString folder = userDataFolder();
    const QString own = folder + QLatin1Char('/') + fileName;
    // Checked before the shipped file, which is needed only for the first copy.
    if (QFileInfo::exists(own))
        return {own, {}};
    if (!QDir().mkpath(folder))
        return {own, folder, true};
    // cannotCreate stays false: the installation lacks the file, and the user's folder is fine.
    if (!QFileInfo::exists(shipped))
        return {own, shipped};
    const QString failed = copyOnce(shipped, own);
    return {own, failed, !failed.isEmpty()};
}

QString dataFile(const QString &programFolder, const QString &fileName)
{
    if (isProgramFolderWritable(programFolder))
        return withSeparator(programFolder) + fileName;
    const QString folder = userDataFolder();
    QDir().mkpath(folder);
    return folder + QLatin1Char('/') + fileName;
}

QString passageFile(const QString &programFolder, const QString &fileName)
{
    if (isProgramFolderWritable(programFolder))
        return withSeparator(programFolder) + fileName;
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + VendorFolder;
    QDir().mkpath(folder);
    // The runtime folder is shared with other programs, hence the prefix: "a.txt" becomes
    // "kelmora-a.txt".
    return folder + QStringLiteral("/kelmora-") + fileName;
}

} // namespace UserFiles
