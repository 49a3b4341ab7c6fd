#include "FbClient.h"

#include "FbError.h"

#include <firebird/Interface.h>
#include <ibase.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QStandardPaths>

namespace fb {

namespace {

using GetMasterInterface = Firebird::IMaster *(*)();

// The embedded engine keeps its lock files in one folder that every process
// opening a database must share; the engine's default, /tmp/firebird, belongs
// to whichever user came first and locks out the others. Each user gets a
// folder of their own unless one is configured for the engine already.
void useLockFolderOfThisUser()
{
    if (qEnvironmentVariableIsSet("FIREBIRD_LOCK"))
        return;
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + QStringLiteral("/firebird");
    if (QDir().mkpath(folder))
        qputenv("FIREBIRD_LOCK", QFile::encodeName(folder));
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
