#include "FbClient.h"

#include "FbError.h"

#include <firebird/Interface.h>
#include <ibase.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QSaveFile>
#include <QStandardPaths>

#include <clocale>
#include <langinfo.h>

namespace fb {

namespace {

using GetMasterInterface = Firebird::IMaster *(*)();

// The engine's default mode takes each database file for itself, so a second
// program (another user, another copy of this user's program with another
// runtime folder) was refused the installed canon. Ours runs in the mode that
// shares files between processes. Processes writing one file must also share
// a lock folder: the marks file is opened only by its owner's copies of the
// program, which all find this user's folder (not the runtime folder, which
// differs between sessions). Engines of different users keep separate lock
// folders (the engine makes its lock files private to their owner) and meet
// only on the read-only databases, where nothing changes. The engine's old
// default lock folder, /tmp/firebird, belonged to whichever user came first.
QString engineFolder(const char *name)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)
                           + QStringLiteral("/Brekkan/Kelmora/") + QLatin1String(name);
    return QDir().mkpath(folder) ? folder : QString();
}

void useLockFolderOfThisUser()
{
    if (qEnvironmentVariableIsSet("FIREBIRD_LOCK"))
        return;
    const QString folder = engineFolder("firebird-lock");
    if (!folder.isEmpty())
        qputenv("FIREBIRD_LOCK", QFile::encodeName(folder));
}

// The engine reads its mode from firebird.conf in its root folder. Ours is the
// system's root (plugins, character sets, messages) with a configuration of
// its own that shares database files between processes.
const QByteArray EngineConfiguration = "ServerMode = SuperClassic\n";

void useSharingEngine(const QString &libraryPath)
{
    if (qEnvironmentVariableIsSet("FIREBIRD"))
        return;
    const QDir systemRoot(QFileInfo(QFileInfo(libraryPath).canonicalFilePath()).absolutePath()
                          + QStringLiteral("/firebird/3.0"));
    const QString root = engineFolder("firebird-engine");
    if (!systemRoot.exists() || root.isEmpty())
        return;
    for (const QFileInfo &entry : systemRoot.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        if (entry.fileName() == QLatin1String("firebird.conf"))
            continue;
        const QString link = QDir(root).filePath(entry.fileName());
        if (QFileInfo(link).symLinkTarget() == entry.absoluteFilePath())
            continue;
        QFile::remove(link);
        if (!QFile::link(entry.absoluteFilePath(), link))
            return;
    }
    const QString conf = QDir(root).filePath(QStringLiteral("firebird.conf"));
    QFile current(conf);
    if (!current.open(QIODevice::ReadOnly) || current.readAll() != EngineConfiguration) {
        current.close();
        QSaveFile written(conf);
        if (!written.open(QIODevice::WriteOnly) || written.write(EngineConfiguration) != EngineConfiguration.size()
            || !written.commit())
            return;
    }
    qputenv("FIREBIRD", QFile::encodeName(root));
}

// The engine converts file names between UTF-8 and the locale's character
// set, which under the C locale (or one that is not installed) is ASCII: a
// folder with Vietnamese letters then cannot be named at all. Qt takes file
// names as UTF-8 whatever the locale says; the engine is told the same.
void useUtf8FileNames()
{
    const QByteArray codeset = QByteArray(nl_langinfo(CODESET)).toUpper().replace('-', "");
    if (codeset == "UTF8")
        return;
    for (const char *locale : {"C.UTF-8", "C.utf8", "en_US.UTF-8"}) {
        if (std::setlocale(LC_CTYPE, locale))
            return;
    }
}

// The engine (3.0) raises a damaged page met in the middle of a read, such as
// "cannot find BLOB page", and its internal consistency checks with that page
// still latched, and nothing ever releases the latch: the last detach of the
// database, and the engine's own teardown at exit, then wait on it for ever.
// A page of the wrong type (isc_page_type_err beside isc_db_corrupt) and read
// errors are unwound before they are raised.
bool leavesPageLatched(const QVector<qint64> &codes)
{
    return codes.contains(isc_bug_check) || (codes.contains(isc_db_corrupt) && !codes.contains(isc_page_type_err));
}

} // namespace

std::shared_ptr<FbClient> FbClient::load(const QString &folder)
{
    const QString path = QDir(folder).absoluteFilePath(QString::fromLatin1(LibraryFileName));
    // A path with a directory part keeps the loader from searching the system.
    if (!QFileInfo(path).isFile())
        throw ClientLibraryError(QStringLiteral("The database client library %1 is missing.").arg(path));
    useLockFolderOfThisUser();
    useSharingEngine(path);
    useUtf8FileNames();
    QLibrary library(path);
    if (!library.load())
        throw ClientLibraryError(library.errorString());
    // The library stays loaded for the life of the process: the engine it hosts
    // cannot be unloaded safely while attachments may still exist.
    const auto entry = reinterpret_cast<GetMasterInterface>(library.resolve("fb_get_master_interface"));
    if (!entry)
        throw ClientLibraryError(QStringLiteral("%1 has no fb_get_master_interface.").arg(path));
    return std::shared_ptr<FbClient>(new FbClient(entry()));
}

FbClient::FbClient(Firebird::IMaster *master)
    : m_master(master), m_provider(master->getDispatcher()), m_util(master->getUtilInterface())
{
}

FbClient::~FbClient()
{
    m_provider->release();
}

FbStatus::FbStatus(const FbClient &client)
    : m_client(client),
      m_status(client.master()->getStatus()),
      m_wrapper(std::make_unique<Firebird::CheckStatusWrapper>(m_status))
{
}

FbStatus::~FbStatus()
{
    m_status->dispose();
}

void FbStatus::check()
{
    if (!(m_wrapper->getState() & Firebird::IStatus::STATE_ERRORS))
        return;
    char buffer[2048];
    const unsigned length = m_client.util()->formatStatus(buffer, sizeof buffer, m_wrapper.get());
    QVector<qint64> codes;
    QVector<int> systemCodes;
    // The vector is a list of (kind, value) pairs; a counted string takes one slot more.
    for (const intptr_t *item = m_wrapper->getErrors(); item && *item != isc_arg_end;
         item += *item == isc_arg_cstring ? 3 : 2) {
        if (*item == isc_arg_gds)
            codes.append(item[1]);
        else if (*item == isc_arg_unix)
            systemCodes.append(static_cast<int>(item[1]));
    }
    m_wrapper->init();
    if (leavesPageLatched(codes))
        m_client.noteLeftPageLatched();
    throw FbError(QString::fromUtf8(buffer, static_cast<int>(qMin<unsigned>(length, sizeof buffer))).trimmed(),
                  std::move(codes), std::move(systemCodes));
}

} // namespace fb
