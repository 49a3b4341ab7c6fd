#pragma once

#include <QString>
#include <atomic>
#include <memory>

namespace Firebird {
class IMaster;
class IProvider;
class IUtil;
class IStatus;
class CheckStatusWrapper;
} // namespace Firebird

namespace fb {

// The Firebird client library, loaded from one given folder only.
class FbClient
{
public:
    static constexpr const char *LibraryFileName = "libfbclient.so.2";

    // Throws FbError when the library or its entry point is missing.
    static std::shared_ptr<FbClient> load(const QString &folder);

    ~FbClient();
    FbClient(const FbClient &) = delete;
    FbClient &operator=(const FbClient &) = delete;

    Firebird::IMaster *master() const { return m_master; }
    Firebird::IProvider *provider() const { return m_provider; }
    Firebird::IUtil *util() const { return m_util; }

    // Set once the engine raised, through this client, an error that leaves
    // one of its pages latched for good (see FbStatus::check): an attachment
    // made through it then waits for ever when detached.
    bool leftPageLatched() const { return m_pageLatched; }
    void noteLeftPageLatched() const { m_pageLatched = true; }

private:
    explicit FbClient(Firebird::IMaster *master);

    Firebird::IMaster *m_master = nullptr;
    Firebird::IProvider *m_provider = nullptr;
    Firebird::IUtil *m_util = nullptr;
    mutable std::atomic<bool> m_pageLatched{false};
};

// One status vector for a sequence of calls; check() turns an error into FbError.
class FbStatus
{
public:
    explicit FbStatus(const FbClient &client);
    ~FbStatus();
    FbStatus(const FbStatus &) = delete;
    FbStatus &operator=(const FbStatus &) = delete;

    Firebird::CheckStatusWrapper *get() { return m_wrapper.get(); }
    void check();

private:
    const FbClient &m_client;
    Firebird::IStatus *m_status;
    std::unique_ptr<Firebird::CheckStatusWrapper> m_wrapper;
};

} // namespace fb
