#include "ClientsDM.h"

#include <QDir>

#include "FocusStatements.h"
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
#include <QScopeGuard>
#include <QUuid>

#include <cerrno>
#include <cstdio>

namespace {

const QStringList TransactionWords{QStringLiteral("write"), QStringLiteral("isc_tpb_nowait"),
                                   QStringLiteral("read_committed"), QStringLiteral("rec_version")};

const QStringList NullWhenEmpty{QStringLiteral("NAME_FOC"), QStringLiteral("KEYWORD_FOC"),
                                QStringLiteral("DESC_FOC")};

} // namespace

TfrmClientsDM::TfrmClientsDM(const Context &context, const ConnectionSettings &credentials, QObject *parent)
    : QObject(parent)
    , dsFocus(new data::DataSource(nullptr, this))
    , m_context(context)
{
    setObjectName(QStringLiteral("frmClientsDM"));
    DataModuleCreate(context.gAppPath, credentials);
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

void TfrmClientsDM::DataModuleCreate(const QString &programFolder, const ConnectionSettings &credentials)
{
    vIsOKClients = true;
    const UserFiles::Result database = UserFiles::marksDatabase(programFolder, QLatin1String(DatabaseFileName));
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
        client = fb::FbClient::load(programFolder);
        UserDatabaseCheck::ReadCopy(client, credentials, m_path);
        dbClientNikaya = std::make_unique<fb::FbConnection>(client, credentials.paramsFor(m_path));
        trClientNikaya = std::make_unique<fb::FbTransaction>(*dbClientNikaya, TransactionWords);
        connectAndStart();
    } catch (const std::exception &error) {
        // Without the user database the program runs on without marks.
        trClientNikaya.reset();
        dbClientNikaya.reset();
        vIsOKClients = false;
        vFault = DatabaseFault::of(error, DatabaseRole::Marks, m_path);
        return;
    }
    m_credentials = credentials;
    m_backups = std::make_unique<MarksBackups>(client, credentials, m_path);
    qryTemp = std::make_unique<fb::FbQuery>(*trClientNikaya);
    createFocusDataSet();
    vDefFocusSQL = qryFocus->selectSql();
}

void TfrmClientsDM::connectAndStart()
{
    dbClientNikaya->connect();
    MarksSchema::Upgrade(*dbClientNikaya);
    trClientNikaya->start();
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
    connect(qryFocus.get(), &data::DataSet::stateChanged, this, [this] {
        if (qryFocus->state() == data::DataSetState::Edit && m_editedId.isNull())
            m_editedId = qryFocus->value(QStringLiteral("ID_FOC"));
        else if (qryFocus->state() != data::DataSetState::Edit)
            m_editedId = QVariant();
    });
    dsFocus->setDataSet(qryFocus.get());
}

void TfrmClientsDM::qryFocusNewRecord(data::DataSet &marks)
{
    marks.setValue(QStringLiteral("PRIORITY_FOC"), MarkFields::DefaultPriority);
}

void TfrmClientsDM::qryFocusBeforePost(data::DataSet &marks)
{
    if (marks.state() == data::DataSetState::Edit)
        requireEditedMarkStored();
    const QVariant highest = TempValue(FocusStatements::HighestId, QStringLiteral("ID_FOC"));
    marks.setValue(QStringLiteral("ID_FOC"), highest.isNull() ? 1 : highest.toInt() + 1);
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

// The update finds its row by the id it was read with; another program may
// have renumbered or deleted it since, and then the update would change nothing.
void TfrmClientsDM::requireEditedMarkStored() const
{
    fb::FbQuery stored(*trClientNikaya,
                       QStringLiteral("select count(*) from SUTTA_TEXT_FOCUS S where S.ID_FOC = :ID_FOC"));
    stored.setParam(QStringLiteral("ID_FOC"), m_editedId);
    stored.execute();
    const bool found = stored.next() && stored.value(0).toInt() > 0;
    stored.close();
    if (!found)
        throw fb::FbError(MarksTexts::ChangedElsewhere.in(m_context.gInterfaceLang));
}

void TfrmClientsDM::qryFocusBeforeDelete(data::DataSet &)
{
    if (!m_confirmDelete)
        throw SilentAbort();
    m_confirmDelete();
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
        trClientNikaya->rollback();
        trClientNikaya->start();
    } catch (const std::exception &) {
        // The connection is gone; the next write reports it.
    }
}

QString TfrmClientsDM::FailureMessage(const std::exception &error)
{
    if (const auto *file = dynamic_cast<const FileWriteError *>(&error))
        return file->message(m_context.gInterfaceLang);
    const auto *database = dynamic_cast<const fb::FbError *>(&error);
    if (!database || database->codes().isEmpty())
        return QString::fromUtf8(error.what());
    const DatabaseFault fault = DatabaseFault::of(error, DatabaseRole::Marks, m_path);
    QString consequence;
    if (fault.kind == DatabaseFaultKind::Damaged) {
        // Reading on could only meet the damage again, and writing could spread it.
        vIsOKClients = false;
        vFault = fault;
        consequence = MarksTexts::WithoutMarks.in(m_context.gInterfaceLang);
    }
    return fault.message(m_context.gInterfaceLang, consequence);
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
    const auto clear = qScopeGuard([this] {
        qryTemp->close();
        qryTemp->setSql(QString());
    });
    qryTemp->execute();
    return qryTemp->next() ? qryTemp->value(column) : QVariant();
}

void TfrmClientsDM::FillUnitListIfEmpty(fb::FbTransaction &canon)
{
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
