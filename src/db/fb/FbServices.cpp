/*
 * Runs backups and restores through the engine's service manager. backup() and restore() both go
 * through start(), which builds the request block, and run(), which attaches on first use, starts
 * the action and waits for its output to end. The attached service is kept in m_service for later
 * requests and detached by the destructor. Engine errors surface through FbStatus::check().
 */
#include "FbServices.h"

#include "FbError.h"

#include <firebird/Interface.h>
#include <ibase.h>

namespace fb {

namespace {

// Frees a parameter-block builder on every path.
struct XpbHolder
{
    Firebird::IXpbBuilder *builder;
    ~XpbHolder() { builder->dispose(); }
};

// Copies the block out of the builder, so the bytes stay valid after XpbHolder disposes of it. The
// check comes before the pointer and length are used.
QByteArray bufferOf(FbStatus &status, Firebird::IXpbBuilder *builder)
{
    const auto *data = reinterpret_cast<const char *>(builder->getBuffer(status.get()));
    const auto length = static_cast<int>(builder->getBufferLength(status.get()));
    status.check();
    return QByteArray(data, length);
}

} // namespace

FbServices::FbServices(std::shared_ptr<FbClient> client, QString user, QString password, QString server)
    : m_client(std::move(client)), m_user(std::move(user)), m_password(std::move(password)), m_server(std::move(server))
{
}

FbServices::~FbServices()
{
    if (!m_service)
        return;
    // A successful detach drops the reference itself, so release() is called only when it failed.
    // The status is read directly because check() would throw out of a destructor.
    FbStatus status(*m_client);
    m_service->detach(status.get());
    if (status.get()->getState() & Firebird::IStatus::STATE_ERRORS)
        m_service->release();
}

void FbServices::attach()
{
    if (m_service)
        return;
    FbStatus status(*m_client);
    XpbHolder spb{m_client->util()->getXpbBuilder(status.get(), Firebird::IXpbBuilder::SPB_ATTACH, nullptr, 0)};
    status.check();
    spb.builder->insertString(status.get(), isc_spb_user_name, m_user.toUtf8().constData());
    spb.builder->insertString(status.get(), isc_spb_password, m_password.toUtf8().constData());
    status.check();
    const QByteArray block = bufferOf(status, spb.builder);
    // A server "host" gives "host:service_mgr"; an empty one gives plain "service_mgr".
    const QByteArray name = (m_server.isEmpty() ? QString() : m_server + QLatin1Char(':')).toUtf8() + "service_mgr";
    Firebird::IService *service = m_client->provider()->attachServiceManager(
        status.get(), name.constData(), static_cast<unsigned>(block.size()),
        reinterpret_cast<const unsigned char *>(block.constData()));
    status.check();
    // Stored only after the check, so a failed attach leaves m_service null and the next request
    // tries again.
    m_service = service;
}

// Starts the action and reads its output until the engine says it is done;
// a failed action comes back as the error of the last read.
void FbServices::run(const QByteArray &request)
{
    attach();
    FbStatus status(*m_client);
    m_service->start(status.get(), static_cast<unsigned>(request.size()),
                     reinterpret_cast<const unsigned char *>(request.constData()));
    status.check();
    const unsigned char receive[] = {isc_info_svc_line};
    unsigned char buffer[4096];
    for (;;) {
        // Each query asks for one line of output, which is dropped; only its length matters here.
        m_service->query(status.get(), 0, nullptr, sizeof receive, receive, sizeof buffer, buffer);
        status.check();
        if (buffer[0] != isc_info_svc_line)
            return;
        // Lengths in the answer are two bytes, least significant first.
        const int length = buffer[1] | buffer[2] << 8;
        // An empty line marks the end of the output, and with it the end of the action.
        if (length == 0)
            return;
    }
}

void FbServices::start(unsigned char action, const QByteArray &database, const QByteArray &backupFile, int options)
{
    FbStatus status(*m_client);
    XpbHolder spb{m_client->util()->getXpbBuilder(status.get(), Firebird::IXpbBuilder::SPB_START, nullptr, 0)};
    status.check();
    spb.builder->insertTag(status.get(), action);
    spb.builder->insertString(status.get(), isc_spb_dbname, database.constData());
    spb.builder->insertString(status.get(), isc_spb_bkp_file, backupFile.constData());
    if (options)
        spb.builder->insertInt(status.get(), isc_spb_options, options);
    // Verbose output gives run() lines to wait on while the engine works.
    spb.builder->insertTag(status.get(), isc_spb_verbose);
    status.check();
    run(bufferOf(status, spb.builder));
}

void FbServices::backup(const QString &database, const QString &backupFile)
{
    start(isc_action_svc_backup, database.toUtf8(), backupFile.toUtf8(), 0);
}

void FbServices::restore(const QString &backupFile, const QString &database)
{
    // The database still comes first, as start() expects, though here it is the target; the option
    // makes the engine create it.
    start(isc_action_svc_restore, database.toUtf8(), backupFile.toUtf8(), isc_spb_res_create);
}

} // namespace fb
