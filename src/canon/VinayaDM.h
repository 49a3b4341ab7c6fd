#pragma once

#include "ConnectionSettings.h"
#include "settings/SettingsRecord.h"

#include <QObject>
#include <memory>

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

    explicit TfrmVinayaDM(QObject *parent = nullptr);
    ~TfrmVinayaDM() override;

    // Sets gAppPath from the program file, connects, starts trVinaya and reads
    // the settings. On failure shows the connection failure message and
    // returns false; the caller ends the process.
    bool open(const QString &programFilePath);

    void ReadSystemOptions();
    void ReadActiveStyle();
    void WirteActiveStyle();

    // Four lines, chosen by the interface language.
    static QString failureMessage(int interfaceLang);

    // The database account read from the program folder by open(); the other
    // databases attach with it too.
    const ConnectionSettings &connectionSettings() const { return m_credentials; }

    std::unique_ptr<fb::FbConnection> dbVinaya;
    std::unique_ptr<fb::FbTransaction> trVinaya;

private:
    QString m_programFilePath;
    ConnectionSettings m_credentials;
};
