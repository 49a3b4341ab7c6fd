#pragma once

#include "MarkConflict.h"
#include "MarksTransfer.h"
#include "canon/ConnectionSettings.h"
#include "settings/MarksPlace.h"
#include "shared/DatabaseFault.h"

#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

class MarksBackups;
struct Context;

namespace fb {
struct ConnectionParams;
class FbClient;
class FbConnection;
class FbQuery;
class FbTransaction;
} // namespace fb

namespace data {
class DataSet;
class DataSource;
} // namespace data

// The user-database module: the connection to VAZADOROREVA.FDB, its one
// transaction, the one marks dataset shared by the mark editor and the marks
// browser, and a scratch query. Every write is committed as soon as it ran.
class TfrmClientsDM : public QObject
{
    Q_OBJECT

public:
    static constexpr const char *DatabaseFileName = "VAZADOROREVA.FDB";
    static constexpr int VinayaCollection = 6;

    // The context's program folder holds the client library and the database;
    // the context outlives the module (the session's). Any failure only
    // clears vIsOKClients and keeps its reason in vFault; nothing is shown. A
    // damaged file is never attached.
    // The marks are where `place` says: the file beside the program (or in
    // the user's data folder) by default, or a database on a server.
    TfrmClientsDM(const Context &context, const ConnectionSettings &credentials, MarksPlace place = {},
                  QObject *parent = nullptr);
    ~TfrmClientsDM() override;

    bool vIsOKClients = false;
    // Why the marks cannot be used, once they cannot.
    std::optional<DatabaseFault> vFault;
    // The marks select as designed; every list query starts from it.
    QString vDefFocusSQL;

    std::shared_ptr<fb::FbClient> client;
    std::unique_ptr<fb::FbConnection> dbClientNikaya;
    std::unique_ptr<fb::FbTransaction> trClientNikaya;
    std::unique_ptr<fb::FbQuery> qryTemp;
    // Null while vIsOKClients is false.
    std::unique_ptr<data::DataSet> qryFocus;
    data::DataSource *dsFocus = nullptr;

    // Posts the current mark. When the post fails, whatever part of it reached
    // the database is undone, the error passes on and the row keeps its
    // inserting or editing state with everything the reader typed.
    void PostFocus();
    // Asked before a mark is deleted, by the window that deletes it: returns to
    // let the delete run, or throws SilentAbort to keep the mark.
    using DeleteConfirmation = std::function<void()>;
    // Deletes the current mark once `confirm` lets it; a No unwinds with
    // SilentAbort, a failure passes on and the mark stays.
    void DeleteFocus(const DeleteConfirmation &confirm);

    // The message of an error met reading or writing marks, for the window to
    // show. A damaged file also ends the use of marks for this run, a server
    // gone away until Reconnect. Texts of this program's own (no engine
    // error) come back as they are.
    QString FailureMessage(const std::exception &error);

    // Whether the marks are on a server, where a reader sees their own and the group's.
    bool isOnServer() const { return m_place.isServer(); }
    const MarksPlace &place() const { return m_place; }
    // The connection's user on a server (the author of the reader's marks); empty for a file.
    QString CurrentUser();
    // Connects again, to `place` (the same one, or one the options changed);
    // a mark being inserted or edited keeps what was typed. False, with the
    // reason in vFault, when that failed.
    bool Reconnect(MarksPlace place);
    // The same to the place it had.
    bool Reconnect();
    // After a MarkConflict: the reader's version of the mark being edited is
    // stored as a new mark, the other stays as it is stored.
    void StoreEditAsNewMark();
    // The same for the day's backup, which is tried again at the next start.
    QString DailyBackupFailureMessage(std::exception_ptr error);

    // The named column of the single row of a scratch select.
    QVariant TempValue(const QString &sql, const QString &column);

    // Runs the unit-list script when the user database has no unit of this
    // collection yet; the script's titles come from the canon database. Errors
    // of the script itself are ignored.
    void FillUnitListIfEmpty(fb::FbTransaction &canon);

    // The display text of NAME_SUT_VIE for the current mark.
    QString qryFocusNAME_SUT_VIEGetText() const;

    // What the marks windows share with the rest of the run.
    const Context &context() const { return m_context; }

    // The database file the marks are in, or the server's database.
    const QString &databasePath() const { return m_path; }

    // The engine's backups of the marks database; null while vIsOKClients is false.
    const MarksBackups *backups() const { return m_backups.get(); }

    // The marks of this collection as a marks file carries them; only those
    // whose ID_FOC is in `ids` when given.
    QVector<MarkRecord> MarksForFile(const std::optional<QSet<int>> &ids = std::nullopt);
    // Merges marks read from a file in one transaction of its own: all of
    // them or, on any failure, none. The unit list is filled first if empty,
    // from the canon database when the context has one.
    MarksTransfer::Merged ImportMarks(const QVector<MarkRecord> &marks);
    // Replaces the marks database by a backup restored into a new file and
    // read back whole; the file replaced stays beside it under a name of its
    // own, which is returned. The marks dataset is closed. On any failure the
    // database is the one it was and the error passes on.
    QString RestoreBackup(const QString &backup);

signals:
    // The marks became usable or unusable (a server gone, reconnected).
    void availabilityChanged();

private:
    void DataModuleCreate();
    void createFocusDataSet();
    void qryFocusNewRecord(data::DataSet &marks);
    void qryFocusBeforePost(data::DataSet &marks);
    void qryFocusBeforeDelete(data::DataSet &marks);
    void holdUnchangedMark(data::DataSet &marks);
    std::optional<MarkVersion> storedVersion(const QVariant &id);
    static MarkVersion versionOf(const std::function<QVariant(const char *field)> &value);
    int nextId();
    void discardUnfinishedWrite();
    void openDatabase();
    fb::ConnectionParams connectionParams() const;
    void dropConnection();
    DatabaseFault faultOf(const std::exception &error) const;
    void markUnavailable(const DatabaseFault &fault);

    void connectAndStart();

    const Context &m_context;
    ConnectionSettings m_credentials;
    MarksPlace m_place;
    // The file, or the server's database.
    QString m_path;
    // Only for a file: a server's database is backed up by the server.
    std::unique_ptr<MarksBackups> m_backups;
    // The confirmation of the delete under way.
    DeleteConfirmation m_confirmDelete;
};
