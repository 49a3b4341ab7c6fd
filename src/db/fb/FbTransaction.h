#pragma once

#include <QStringList>

namespace Firebird {
class ITransaction;
}

namespace fb {

class FbConnection;

// A transaction described by parameter-block words such as "write",
// "isc_tpb_nowait", "read_committed", "rec_version". Rolled back if still
// active when destroyed.
class FbTransaction
{
public:
    FbTransaction(FbConnection &connection, QStringList words);
    ~FbTransaction();
    FbTransaction(const FbTransaction &) = delete;
    FbTransaction &operator=(const FbTransaction &) = delete;

    void start();
    void commit();
    void commitRetaining();
    void rollback();
    bool isActive() const { return m_transaction != nullptr; }

    FbConnection &connection() const { return m_connection; }
    Firebird::ITransaction *handle() const;

    // Throws FbError on an unknown word.
    static QByteArray parameterBlock(const QStringList &words);

private:
    FbConnection &m_connection;
    QStringList m_words;
    Firebird::ITransaction *m_transaction = nullptr;
};

} // namespace fb
