#include "ClientsDM.h"

#include <QDir>

#include "FocusStatements.h"
#include "MarkConflict.h"
#include "MarkFields.h"
#include "MarksBackups.h"
#include "MarksSchema.h"
#include "MarksTexts.h"
#include "canon/VinayaDM.h"
#include "UnitListScript.h"
#include "UserDatabaseCheck.h"
#include "shared/Context.h"
#include "canon/ConnectionSettings.h"
#include "db/DataSet.h"
#include "fb/FbConnection.h"
#include "fb/FbEngine.h"
#include "fb/FbError.h"
#include "fb/FbQuery.h"
#include "fb/FbTransaction.h"
#include "db/SilentAbort.h"
#include "shared/UserFiles.h"
#include "shared/WholeFile.h"

#include <ibase.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QScopeGuard>
#include <QUuid>

#include <cerrno>
#include <cstdio>

namespace {

// With nowait a lock conflict fails at once instead of blocking the window. Read committed with
// record versions lets this long-lived transaction see what other windows have committed, even
// while a newer version of a row is still uncommitted.
const QStringList TransactionWords{QStringLiteral("write"), QStringLiteral("isc_tpb_nowait"),
                                   QStringLiteral("read_committed"), QStringLiteral("rec_version")};

const QStringList NullWhenEmpty{QStringLiteral("NAME_FOC"), QStringLiteral("KEYWORD_FOC"),
                                QStringLiteral("DESC_FOC")};

} // namespace

TfrmClientsDM::TfrmClientsDM(const Context &context, const ConnectionSettings &credentials, MarksPlace place,
                             QObject *parent)
    : QObject(parent)
    , dsFocus(new data::DataSource(nullptr, this))
    , m_context(context)
    , m_credentials(credentials)
    , m_place(std::move(place))
{
    setObjectName(QStringLiteral("frmClientsDM"));
    DataModuleCreate();
}

TfrmClientsDM::~TfrmClientsDM()
{
    m_backups.reset();
    dsFocus->setDataSet(nullptr);
    qryFocus.reset();
    qryTemp.reset();
    trClientNikaya.reset();
    dbClientNikaya.reset();
}

void TfrmClientsDM::DataModuleCreate()
{
    vIsOKClients = true;
    vFault.reset();
    UserFiles::Result database{m_place.server, {}, false};
    if (!m_place.isServer())
        database = UserFiles::marksDatabase(m_context.gAppPath, QLatin1String(DatabaseFileName));
    m_path = database.path;
    if (database.cannotCreate) {
        // Not a file gone missing: the user's own folder cannot take it.
        vIsOKClients = false;
        vFault = DatabaseFault{DatabaseRole::Marks, DatabaseFaultKind::CannotCreate, QDir::toNativeSeparators(m_path),
                               database.error};
        return;
    }
    try {
        if (!database.error.isEmpty())
            throw fb::FbError(QStringLiteral("The marks database %1 could not be made: %2").arg(m_path, database.error));
        openDatabase();
    } catch (const std::exception &error) {
        // Without the user database the program runs on without marks.
        vIsOKClients = false;
        vFault = faultOf(error);
        if (dbClientNikaya)
            dropConnection();
        return;
    }
    if (!qryTemp)
        qryTemp = std::make_unique<fb::FbQuery>(*trClientNikaya);
    if (!qryFocus) {
        createFocusDataSet();
        vDefFocusSQL = qryFocus->selectSql();
    }
}

// The file of this computer is first read whole on a copy, so a damaged one
// is never attached; a server's database is the server's to keep.
void TfrmClientsDM::openDatabase()
{
    const QString &programFolder = m_context.gAppPath;
    m_backups.reset();
    if (!client)
        client = fb::FbClient::load(programFolder);
    if (!m_place.isServer())
        UserDatabaseCheck::ReadCopy(client, m_credentials, m_path);
    if (!dbClientNikaya) {
        dbClientNikaya = std::make_unique<fb::FbConnection>(client, connectionParams());
        trClientNikaya = std::make_unique<fb::FbTransaction>(*dbClientNikaya, TransactionWords);
    } else {
        dbClientNikaya->setParams(connectionParams());
    }
    connectAndStart();
    if (!m_place.isServer())
        m_backups = std::make_unique<MarksBackups>(client, m_credentials, m_path);
}

fb::ConnectionParams TfrmClientsDM::connectionParams() const
{
    if (!m_place.isServer())
        return m_credentials.paramsFor(m_path);
    fb::ConnectionParams params = m_credentials.paramsFor(m_place.server);
    params.user = m_place.user;
    params.password = m_place.password;
    return params;
}

void TfrmClientsDM::connectAndStart()
{
    dbClientNikaya->connect();
    if (m_place.isServer()) {
        // The schema of a server's marks needs what Firebird 3 brought.
        fb::RequireEngine(*dbClientNikaya, 3);
        MarksSchema::RequireCurrent(*dbClientNikaya);
    } else {
        MarksSchema::Upgrade(*dbClientNikaya);
    }
    trClientNikaya->start();
}

// The connection and its transaction let go, whatever state the server is in.
void TfrmClientsDM::dropConnection()
{
    try {
        trClientNikaya->rollback();
    } catch (const std::exception &) {
    }
    try {
        dbClientNikaya->disconnect();
    } catch (const std::exception &) {
    }
}

DatabaseFault TfrmClientsDM::faultOf(const std::exception &error) const
{
    return m_place.isServer() ? DatabaseFault::ofServer(error, m_place.server)
                              : DatabaseFault::of(error, DatabaseRole::Marks, m_path);
}

void TfrmClientsDM::createFocusDataSet()
{
    qryFocus = std::make_unique<data::DataSet>(*trClientNikaya);
    qryFocus->setObjectName(QStringLiteral("qryFocus"));
    qryFocus->setSelectSql(FocusStatements::Select);
    qryFocus->setRefreshSql(FocusStatements::Refresh);
    qryFocus->setInsertSql(FocusStatements::Insert);
    qryFocus->setUpdateSql(FocusStatements::Update);
    qryFocus->setDeleteSql(FocusStatements::Delete);
    qryFocus->setAutoCommit(true);
    qryFocus->onNewRecord = [this](data::DataSet &marks) { qryFocusNewRecord(marks); };
    qryFocus->beforePost = [this](data::DataSet &marks) { qryFocusBeforePost(marks); };
    qryFocus->beforeDelete = [this](data::DataSet &marks) { qryFocusBeforeDelete(marks); };
    dsFocus->setDataSet(qryFocus.get());
}

void TfrmClientsDM::qryFocusNewRecord(data::DataSet &marks)
{
    marks.setValue(QStringLiteral("PRIORITY_FOC"), MarkFields::DefaultPriority);
}

void TfrmClientsDM::qryFocusBeforePost(data::DataSet &marks)
{
    // An edit keeps its id; a new mark takes the next one of the sequence.
    if (marks.state() == data::DataSetState::Edit)
        holdUnchangedMark(marks);
    else
        marks.setValue(QStringLiteral("ID_FOC"), nextId());
    const QDateTime now = QDateTime::currentDateTime();
    marks.setValue(QStringLiteral("DATETIME_FOC"), now);
    if (marks.value(QStringLiteral("UID_FOC")).toString().isEmpty())
        marks.setValue(QStringLiteral("UID_FOC"), QUuid::createUuid().toString(QUuid::WithoutBraces));
    if (marks.value(QStringLiteral("CREATED_FOC")).isNull())
        marks.setValue(QStringLiteral("CREATED_FOC"), now);
    for (const QString &field : NullWhenEmpty) {
        if (marks.value(field).toString().isEmpty())
            marks.setValue(field, QVariant());
    }
    // The refresh reads the unit's titles back with the row; a mark whose unit
    // is not in the list has none and keeps the values it was written with.
    fb::FbQuery listed(*trClientNikaya, QStringLiteral("select count(*) from SUTTA_LIST S "
                                                       "where S.NIK_SUT = :NIK_SUT and S.NIC_SUT = :NIC_SUT"));
    listed.setParam(QStringLiteral("NIK_SUT"), marks.value(QStringLiteral("NIK_SUT")));
    listed.setParam(QStringLiteral("NIC_SUT"), marks.value(QStringLiteral("NIC_SUT")));
    listed.execute();
    const bool hasUnitRow = listed.next() && listed.value(0).toInt() > 0;
    listed.close();
    marks.setRefreshSql(hasUnitRow ? FocusStatements::Refresh : QString());
}

// Several programs may take ids at once; the sequence hands out each one
// once. In a file an older program may have numbered marks itself since the
// file was opened: the sequence then moves past the highest id.
int TfrmClientsDM::nextId()
{
    const QString next = QStringLiteral("next value for %1").arg(MarksSchema::IdSequence);
    if (m_place.isServer())
        return TempValue(QStringLiteral("select %1 ID_FOC from RDB$DATABASE").arg(next), QStringLiteral("ID_FOC"))
            .toInt();
    return TempValue(QStringLiteral("execute block returns (ID_FOC integer) as declare highest integer; begin "
                                    "ID_FOC = %1; select coalesce(max(ID_FOC), 0) from SUTTA_TEXT_FOCUS into highest; "
                                    "if (ID_FOC <= highest) then ID_FOC = gen_id(%2, highest - ID_FOC + 1); "
                                    "suspend; end")
                         .arg(next, MarksSchema::IdSequence),
                     QStringLiteral("ID_FOC"))
        .toInt();
}

MarkVersion TfrmClientsDM::versionOf(const std::function<QVariant(const char *field)> &value)
{
    return {value("NAME_FOC").toString(), value("PRIORITY_FOC").toInt(), value("KEYWORD_FOC").toString(),
            value("DESC_FOC").toString(), value("DATETIME_FOC").toDateTime()};
}

// The mark as it was read is locked in this transaction until its write is
// committed, as long as nobody stored it since (its count of writes is the
// same); otherwise MarkConflict says what happened and keeps both versions.
void TfrmClientsDM::holdUnchangedMark(data::DataSet &marks)
{
    const int row = marks.currentRow();
    const QVariant id = marks.value(row, marks.fieldIndex(QStringLiteral("ID_FOC")));
    const QVariant revision = marks.value(row, marks.fieldIndex(QStringLiteral("REV_FOC")));
    const MarkVersion edited = versionOf([&](const char *field) { return marks.value(QLatin1String(field)); });
    fb::FbQuery hold(*trClientNikaya, QStringLiteral("update SUTTA_TEXT_FOCUS set ID_FOC = ID_FOC "
                                                     "where ID_FOC = :ID and REV_FOC is not distinct from :REV"));
    hold.setParam(QStringLiteral("ID"), id);
    hold.setParam(QStringLiteral("REV"), revision);
    try {
        hold.execute();
    } catch (const fb::FbError &error) {
        if (!error.hasCode(isc_lock_conflict) && !error.hasCode(isc_update_conflict) && !error.hasCode(isc_deadlock))
            throw;
        throw MarkConflict(MarkConflict::Kind::BeingWritten, edited, storedVersion(id));
    }
    if (hold.affectedRows() == 1)
        return;
    const std::optional<MarkVersion> stored = storedVersion(id);
    throw MarkConflict(stored ? MarkConflict::Kind::Changed : MarkConflict::Kind::Deleted, edited, stored);
}

std::optional<MarkVersion> TfrmClientsDM::storedVersion(const QVariant &id)
{
    fb::FbQuery stored(*trClientNikaya, QStringLiteral("select NAME_FOC, PRIORITY_FOC, KEYWORD_FOC, DESC_FOC, "
                                                       "DATETIME_FOC from SUTTA_TEXT_FOCUS where ID_FOC = :ID"));
    stored.setParam(QStringLiteral("ID"), id);
    stored.execute();
    if (!stored.next())
        return std::nullopt;
    return versionOf([&](const char *field) { return stored.value(QLatin1String(field)); });
}

void TfrmClientsDM::qryFocusBeforeDelete(data::DataSet &marks)
{
    if (!m_confirmDelete)
        throw SilentAbort();
    m_confirmDelete();
    // A version stored elsewhere since it was read is not deleted unseen.
    holdUnchangedMark(marks);
}

void TfrmClientsDM::PostFocus()
{
    try {
        qryFocus->post();
    } catch (...) {
        discardUnfinishedWrite();
        throw;
    }
}

void TfrmClientsDM::DeleteFocus(const DeleteConfirmation &confirm)
{
    m_confirmDelete = confirm;
    const auto forget = qScopeGuard([this] { m_confirmDelete = nullptr; });
    try {
        qryFocus->deleteRecord();
    } catch (...) {
        discardUnfinishedWrite();
        throw;
    }
}

// Every write is committed on its own, so all the transaction can hold
// uncommitted is the failed write: a statement that ran before its re-read or
// commit failed. Left there it would be committed with the next write.
void TfrmClientsDM::discardUnfinishedWrite()
{
    try {
        // The rollback ends the transaction, so a new one is started for the statements that
        // follow. Errors are swallowed here so that the caller rethrows the original failure and
        // not this one.
        trClientNikaya->rollback();
        trClientNikaya->start();
    } catch (const std::exception &) {
        // The connection is gone; the next write reports it.
    }
}

QString TfrmClientsDM::FailureMessage(const std::exception &error)
{
    const InterfaceLanguage language = m_context.gInterfaceLang;
    if (const auto *file = dynamic_cast<const FileWriteError *>(&error))
        return file->message(language);
    if (const auto *conflict = dynamic_cast<const MarkConflict *>(&error))
        return conflict->message(language);
    const auto *database = dynamic_cast<const fb::FbError *>(&error);
    if (!database || database->codes().isEmpty())
        return QString::fromUtf8(error.what());
    if (database->hasCode(isc_except) && database->text().contains(QLatin1String("E_MARK_NOT_YOURS")))
        return MarksTexts::NotYours.in(language);
    const DatabaseFault fault = faultOf(error);
    QString consequence;
    if (fault.kind == DatabaseFaultKind::Damaged && !fault.onServer) {
        // Reading on could only meet the damage again, and writing could spread it.
        markUnavailable(fault);
        consequence = MarksTexts::WithoutMarks.in(language);
    } else if (fault.kind == DatabaseFaultKind::ConnectionLost) {
        markUnavailable(fault);
    }
    return fault.message(language, consequence);
}

void TfrmClientsDM::markUnavailable(const DatabaseFault &fault)
{
    vIsOKClients = false;
    vFault = fault;
    emit availabilityChanged();
}

bool TfrmClientsDM::Reconnect()
{
    return Reconnect(m_place);
}

bool TfrmClientsDM::Reconnect(MarksPlace place)
{
    if (dbClientNikaya)
        dropConnection();
    m_place = std::move(place);
    // The marks dataset keeps its rows and what is being typed into it: they
    // were read committed, and the next write or reading goes through the new
    // connection's transaction.
    DataModuleCreate();
    emit availabilityChanged();
    return vIsOKClients;
}

QString TfrmClientsDM::CurrentUser()
{
    if (!m_place.isServer() || !vIsOKClients)
        return {};
    return TempValue(QStringLiteral("select CURRENT_USER NAME from RDB$DATABASE"), QStringLiteral("NAME"))
        .toString()
        .trimmed();
}

void TfrmClientsDM::StoreEditAsNewMark()
{
    if (qryFocus->state() != data::DataSetState::Edit)
        return;
    QHash<QString, QVariant> mine;
    for (const QString &field : qryFocus->fieldNames())
        mine.insert(field, qryFocus->value(field));
    qryFocus->cancel();
    // The other version, as it is stored now, takes the row's place.
    try {
        qryFocus->refresh();
    } catch (const std::exception &) {
        // Deleted elsewhere: the list drops it on its next reading.
    }
    qryFocus->append();
    for (const char *field : {"NAME_FOC", "TEXT_FOC", "PRIORITY_FOC", "DESC_FOC", "NIK_SUT", "NIC_SUT", "KEYWORD_FOC",
                              "LANG_FOC", "PARA_FOC", "VISIBILITY_FOC"})
        qryFocus->setValue(QLatin1String(field), mine.value(QLatin1String(field)));
    PostFocus();
}

QString TfrmClientsDM::DailyBackupFailureMessage(std::exception_ptr error)
{
    const QString head = MarksTexts::DailyBackupFailed.in(m_context.gInterfaceLang);
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &failure) {
        return head + QStringLiteral("\n\n") + FailureMessage(failure);
    } catch (...) {
        return head;
    }
}

QVariant TfrmClientsDM::TempValue(const QString &sql, const QString &column)
{
    qryTemp->close();
    qryTemp->setSql(sql);
    // Empties the shared scratch query on every way out, also when execute throws. The returned
    // value is built before the guard runs.
    const auto clear = qScopeGuard([this] {
        qryTemp->close();
        qryTemp->setSql(QString());
    });
    qryTemp->execute();
    return qryTemp->next() ? qryTemp->value(column) : QVariant();
}

void TfrmClientsDM::FillUnitListIfEmpty(fb::FbTransaction &canon)
{
    // A null count converts to 0 and so also counts as an empty list. This query is outside the
    // try, so its failure reaches the caller, while a failure to read the canon titles is ignored
    // along with those of the script.
    if (TempValue(FocusStatements::CountVinayaUnits, QStringLiteral("CNT_VINAYA")).toInt() != 0)
        return;
    try {
        UnitListScript::Run(*trClientNikaya, UnitListScript::Build(UnitListScript::ReadTitles(canon)));
    } catch (const std::exception &) {
        // Without the list the mark is still written; it is only not listed.
    }
}

QString TfrmClientsDM::qryFocusNAME_SUT_VIEGetText() const
{
    if (!qryFocus || qryFocus->currentRow() < 0)
        return {};
    return MarkFields::UnitLabel(m_context.gInterfaceLang, qryFocus->value(QStringLiteral("NIK_SUT")).toInt(),
                                 qryFocus->value(QStringLiteral("NAME_SUT_VIE")).toString(),
                                 qryFocus->value(QStringLiteral("NAME_SUT_PAL")).toString(),
                                 qryFocus->value(QStringLiteral("NAME_SUT_ENG")).toString());
}

QVector<MarkRecord> TfrmClientsDM::MarksForFile(const std::optional<QSet<int>> &ids)
{
    fb::FbTransaction tr(*dbClientNikaya, TransactionWords);
    tr.start();
    QVector<MarkRecord> marks = MarksTransfer::Read(tr, ids);
    tr.commit();
    return marks;
}

MarksTransfer::Merged TfrmClientsDM::ImportMarks(const QVector<MarkRecord> &marks)
{
    // Marks of units the list lacks would keep the whole list from being filled later.
    if (m_context.frmVinayaDM && m_context.frmVinayaDM->trVinaya)
        FillUnitListIfEmpty(*m_context.frmVinayaDM->trVinaya);
    fb::FbTransaction tr(*dbClientNikaya, TransactionWords);
    tr.start();
    const MarksTransfer::Merged merged = MarksTransfer::Merge(tr, marks);
    tr.commit();
    return merged;
}

QString TfrmClientsDM::RestoreBackup(const QString &backup)
{
    // The engine would go on serving another attachment's file under the old
    // name, and the restore would not take. The monitoring tables are read in
    // a transaction of their own: they hold still for a transaction's life.
    {
        fb::FbTransaction look(*dbClientNikaya, TransactionWords);
        look.start();
        fb::FbQuery others(look, QStringLiteral("select count(*) from MON$ATTACHMENTS where MON$SYSTEM_FLAG = 0 "
                                                "and MON$ATTACHMENT_ID <> CURRENT_CONNECTION"));
        if (others.fetchAll().value(0).value(0).toInt() > 0)
            throw fb::FbError(QStringLiteral("%1 is open in another program or task.").arg(m_path),
                              {isc_already_opened});
    }
    const QString restored = m_backups->restoreToNewFile(backup);
    const QFileInfo database(m_path);
    const QString aside = database.absolutePath() + QLatin1Char('/') + database.completeBaseName()
                          + QStringLiteral(".before-restore-")
                          + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")) + QLatin1Char('.')
                          + database.suffix();
    const auto rename = [](const QString &from, const QString &to) {
        return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
    };
    qryFocus->close();
    trClientNikaya->rollback();
    dbClientNikaya->disconnect();
    if (!rename(m_path, aside)) {
        const int reason = errno;
        QFile::remove(restored);
        connectAndStart();
        throw FileWriteError(m_path, reason);
    }
    if (!rename(restored, m_path)) {
        const int reason = errno;
        rename(aside, m_path);
        QFile::remove(restored);
        connectAndStart();
        throw FileWriteError(m_path, reason);
    }
    try {
        connectAndStart();
    } catch (...) {
        // The restored file would not open after all: the old one goes back.
        trClientNikaya->rollback();
        dbClientNikaya->disconnect();
        QFile::remove(m_path);
        rename(aside, m_path);
        connectAndStart();
        throw;
    }
    return aside;
}
