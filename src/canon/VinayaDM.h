#pragma once

#include "ConnectionSettings.h"
#include "ContentLanguage.h"
#include "settings/SettingsRecord.h"
#include "shared/DatabaseFault.h"

#include <QObject>
#include <memory>

struct Context;

namespace fb {
class FbConnection;
class FbTransaction;
} // namespace fb

// The canon data module: the connection to VINAYA.FDB, its one transaction,
// and the user's settings record.
class TfrmVinayaDM : public QObject, public SettingsRecord
{
    Q_OBJECT

public:
    static constexpr const char *DatabaseFileName = "VINAYA.FDB";

    // Reads the settings into `context`, which outlives it (the session's).
    explicit TfrmVinayaDM(Context &context, QObject *parent = nullptr);
    ~TfrmVinayaDM() override;

    // Sets the context's gAppPath from the program file, connects, starts
    // trVinaya and reads the settings. On failure shows the failure message
    // and returns false; the caller ends the process.
    bool open(const QString &programFilePath);
    // The failure message for an error met while the canon is first read;
    // the caller ends the process after it.
    void ShowFailure(const std::exception &error) const;

    void ReadSystemOptions();
    void ReadActiveStyle();
    void WirteActiveStyle();

    Context &context() const { return m_context; }

    // The message of a canon that cannot be opened or read at start: the
    // headline, then which file, what happened and what to do.
    static QString failureMessage(const DatabaseFault &fault, InterfaceLanguage language);
    // An error met reading the canon, as a fault of this module's file.
    DatabaseFault faultOf(const std::exception &error) const;
    QString databasePath() const { return m_folder + QLatin1String(DatabaseFileName); }

    // The database account read from the program folder by open(); the other
    // databases attach with it too.
    const ConnectionSettings &connectionSettings() const { return m_credentials; }

    std::unique_ptr<fb::FbConnection> dbVinaya;
    std::unique_ptr<fb::FbTransaction> trVinaya;

private:
    Context &m_context;
    QString m_programFilePath;
    QString m_folder;
    ConnectionSettings m_credentials;
};
