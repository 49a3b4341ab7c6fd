/*
 * Attaches to a Firebird database, runs single statements on it and lets it go again. Both connect
 * and create pack the ConnectionParams into a parameter block, hand it to the client's provider
 * and store the attachment only once the call has succeeded, so a non-null m_attachment means
 * connected. On the way out, disconnect first asks the client whether a page was left latched; if
 * so, the database name goes into a process-wide list, which ProcessExitCode consults at the end
 * of the run.
 */
#include "FbConnection.h"

#include "FbError.h"

#include <firebird/Interface.h>
#include <ibase.h>

#include <QMutex>
#include <QScopeGuard>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>

namespace fb {

namespace {

// Guards the list below, which belongs to the process and not to one connection, so that
// connections on several threads can share it.
QMutex abandonedMutex;
QStringList abandoned;

} // namespace

FbConnection::FbConnection(std::shared_ptr<FbClient> client, ConnectionParams params)
    : m_client(std::move(client)), m_params(std::move(params))
{
}

FbConnection::~FbConnection()
{
    try {
        disconnect();
    } catch (const FbError &) {
        // Nothing to report while tearing down.
    }
}

Firebird::IAttachment *FbConnection::attachment() const
{
    if (!m_attachment)
        throw FbError(QStringLiteral("The database %1 is not connected.").arg(m_params.database));
    return m_attachment;
}

QByteArray FbConnection::parameterBlock(bool forCreate, int pageSize) const
{
    FbStatus status(*m_client);
    Firebird::IXpbBuilder *dpb = m_client->util()->getXpbBuilder(status.get(), Firebird::IXpbBuilder::DPB, nullptr, 0);
    status.check();
    const QByteArray charset = m_params.charset.toUtf8();
    dpb->insertString(status.get(), isc_dpb_lc_ctype, charset.constData());
    dpb->insertString(status.get(), isc_dpb_user_name, m_params.user.toUtf8().constData());
    dpb->insertString(status.get(), isc_dpb_password, m_params.password.toUtf8().constData());
    dpb->insertInt(status.get(), isc_dpb_sql_dialect, m_params.dialect);
    // The file name travels as UTF-8 whatever the locale says: without this
    // the engine reads it in the locale's character set, and a folder with
    // Vietnamese letters under LANG=C cannot be converted.
    dpb->insertTag(status.get(), isc_dpb_utf8_filename);
    if (m_params.setAccessMode != ConnectionParams::AccessMode::Unchanged)
        dpb->insertInt(status.get(), isc_dpb_set_db_readonly,
                       m_params.setAccessMode == ConnectionParams::AccessMode::ReadOnly ? 1 : 0);
    // Both settings belong to a new file only; connect passes a page size of 0, which is never
    // read.
    if (forCreate) {
        dpb->insertInt(status.get(), isc_dpb_page_size, pageSize);
        dpb->insertString(status.get(), isc_dpb_set_db_charset, charset.constData());
    }
    status.check();
    // The bytes are copied out here because the buffer belongs to the builder and goes away with
    // dispose().
    QByteArray block(reinterpret_cast<const char *>(dpb->getBuffer(status.get())),
                     static_cast<int>(dpb->getBufferLength(status.get())));
    dpb->dispose();
    status.check();
    return block;
}

void FbConnection::setParams(ConnectionParams params)
{
    // The parameters must keep describing the open attachment: disconnect, abandon and the error
    // texts take the database name from them.
    if (m_attachment)
        throw FbError(QStringLiteral("Still connected to %1.").arg(m_params.database));
    m_params = std::move(params);
}

void FbConnection::connect()
{
    if (m_attachment)
        return;
    const QByteArray block = parameterBlock(false, 0);
    FbStatus status(*m_client);
    Firebird::IAttachment *attachment = m_client->provider()->attachDatabase(
        status.get(), m_params.database.toUtf8().constData(), static_cast<unsigned>(block.size()),
        reinterpret_cast<const unsigned char *>(block.constData()));
    status.check();
    m_attachment = attachment;
}

void FbConnection::create(int pageSize)
{
    if (m_attachment)
        throw FbError(QStringLiteral("Already connected to %1.").arg(m_params.database));
    const QByteArray block = parameterBlock(true, pageSize);
    FbStatus status(*m_client);
    Firebird::IAttachment *attachment = m_client->provider()->createDatabase(
        status.get(), m_params.database.toUtf8().constData(), static_cast<unsigned>(block.size()),
        reinterpret_cast<const unsigned char *>(block.constData()));
    status.check();
    m_attachment = attachment;
}

void FbConnection::disconnect()
{
    if (!m_attachment)
        return;
    // Asked before any engine call, since detach itself is the call that would not return.
    if (m_client->leftPageLatched()) {
        abandon();
        return;
    }
    FbStatus status(*m_client);
    m_attachment->detach(status.get());
    if (status.get()->getState() & Firebird::IStatus::STATE_ERRORS) {
        // Detach failed (e.g. the engine already went away): drop our reference.
        m_attachment->release();
    }
    // Cleared before check() can throw, so that a later disconnect, such as the destructor's,
    // finds nothing left to detach.
    m_attachment = nullptr;
    status.check();
}

void FbConnection::abandon()
{
    qWarning("The database engine cannot detach %s after a damaged page; the attachment is left open.",
             qUtf8Printable(m_params.database));
    const QMutexLocker lock(&abandonedMutex);
    abandoned.append(m_params.database);
    m_attachment = nullptr;
}

QStringList FbConnection::abandonedDatabases()
{
    const QMutexLocker lock(&abandonedMutex);
    return abandoned;
}

int ProcessExitCode(int code)
{
    if (FbConnection::abandonedDatabases().isEmpty())
        return code;
    // _Exit runs neither static destructors nor atexit handlers and need not flush the C streams,
    // so buffered output is flushed by hand first.
    std::fflush(nullptr);
    std::_Exit(code);
}

void FbConnection::executeImmediate(const QString &sql)
{
    FbStatus status(*m_client);
    Firebird::ITransaction *transaction = attachment()->startTransaction(status.get(), 0, nullptr);
    status.check();
    // Rolled back on every path but a commit that went through, and let go
    // when even the rollback is refused.
    const auto unfinished = qScopeGuard([this, &transaction] {
        if (!transaction)
            return;
        // The guard may run while an FbError is unwinding, and a second exception would end the
        // process. It therefore uses a status of its own and looks at the state instead of calling
        // check().
        FbStatus rollbackStatus(*m_client);
        transaction->rollback(rollbackStatus.get());
        if (rollbackStatus.get()->getState() & Firebird::IStatus::STATE_ERRORS)
            transaction->release();
    });
    const QByteArray text = sql.toUtf8();
    attachment()->execute(status.get(), transaction, static_cast<unsigned>(text.size()), text.constData(),
                          static_cast<unsigned>(m_params.dialect), nullptr, nullptr, nullptr, nullptr);
    status.check();
    transaction->commit(status.get());
    status.check();
    // A successful commit has used up the transaction; the null pointer tells the guard, which
    // holds this variable by reference, to do nothing.
    transaction = nullptr;
}

} // namespace fb
