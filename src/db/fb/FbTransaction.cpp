/*
 * Wraps one engine transaction, whose parameter words are turned into a block each time start()
 * opens it. m_transaction is non-null exactly while the transaction counts as active. commit() and
 * rollback() end it and do nothing when none is active, while commitRetaining() and handle() throw
 * then.
 */
#include "FbTransaction.h"

#include "FbConnection.h"
#include "FbError.h"

#include <firebird/Interface.h>
#include <ibase.h>

#include <QHash>

namespace fb {

FbTransaction::FbTransaction(FbConnection &connection, QStringList words)
    : m_connection(connection), m_words(std::move(words))
{
}

FbTransaction::~FbTransaction()
{
    // An exception leaving a destructor would end the program.
    try {
        rollback();
    } catch (const FbError &) {
        // Nothing to report while tearing down.
    }
}

QByteArray FbTransaction::parameterBlock(const QStringList &words)
{
    static const QHash<QString, char> tags = {
        {QStringLiteral("consistency"), isc_tpb_consistency},
        {QStringLiteral("concurrency"), isc_tpb_concurrency},
        {QStringLiteral("wait"), isc_tpb_wait},
        {QStringLiteral("nowait"), isc_tpb_nowait},
        {QStringLiteral("read"), isc_tpb_read},
        {QStringLiteral("write"), isc_tpb_write},
        {QStringLiteral("read_committed"), isc_tpb_read_committed},
        {QStringLiteral("rec_version"), isc_tpb_rec_version},
        {QStringLiteral("no_rec_version"), isc_tpb_no_rec_version},
    };
    // The version byte leads the block: "write", "isc_tpb_nowait" gives three bytes, the version
    // and one tag per word, in the order given.
    QByteArray block(1, isc_tpb_version3);
    for (const QString &word : words) {
        QString key = word.trimmed().toLower();
        // The prefix is 8 characters, so "isc_tpb_nowait" and "nowait" find the same tag.
        if (key.startsWith(QLatin1String("isc_tpb_")))
            key = key.mid(8);
        const auto it = tags.constFind(key);
        if (it == tags.constEnd())
            throw FbError(QStringLiteral("Unknown transaction parameter \"%1\".").arg(word));
        block.append(it.value());
    }
    return block;
}

Firebird::ITransaction *FbTransaction::handle() const
{
    if (!m_transaction)
        throw FbError(QStringLiteral("The transaction is not active."));
    return m_transaction;
}

void FbTransaction::start()
{
    if (m_transaction)
        return;
    // Built before the engine is called, so an unknown word throws with nothing started.
    const QByteArray block = parameterBlock(m_words);
    FbStatus status(m_connection.client());
    Firebird::ITransaction *tra = m_connection.attachment()->startTransaction(
        status.get(), static_cast<unsigned>(block.size()), reinterpret_cast<const unsigned char *>(block.constData()));
    status.check();
    m_transaction = tra;
}

void FbTransaction::commit()
{
    if (!m_transaction)
        return;
    FbStatus status(m_connection.client());
    m_transaction->commit(status.get());
    status.check();
    // Reached only on success, when the engine has dropped the reference itself. A failed commit
    // throws above and leaves the transaction active, so it can still be rolled back.
    m_transaction = nullptr;
}

void FbTransaction::commitRetaining()
{
    FbStatus status(m_connection.client());
    handle()->commitRetaining(status.get());
    status.check();
}

void FbTransaction::rollback()
{
    if (!m_transaction)
        return;
    FbStatus status(m_connection.client());
    m_transaction->rollback(status.get());
    Firebird::ITransaction *failed = m_transaction;
    // Cleared before check() can throw, so the object is inactive even after a failed rollback;
    // the reference the engine then kept is released by hand.
    m_transaction = nullptr;
    if (status.get()->getState() & Firebird::IStatus::STATE_ERRORS)
        failed->release();
    status.check();
}

} // namespace fb
