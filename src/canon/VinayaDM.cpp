/*
 * Opens the canon database and keeps its connection and transaction for the rest of the program.
 * open() works out the program folder, reads the credentials from it, connects, starts the
 * transaction and then reads the settings. An exception in the last three steps releases both
 * objects and is shown as a fault of the canon file.
 */
#include "VinayaDM.h"

#include "CanonTexts.h"
#include "shared/Context.h"
#include "shared/ReadOnlyDatabase.h"
#include "fb/FbConnection.h"
#include "fb/FbError.h"
#include "fb/FbTransaction.h"
#include "settings/SettingsStore.h"
#include "shared/Messages.h"

#include <QDir>
#include <QFileInfo>

TfrmVinayaDM::TfrmVinayaDM(Context &context, QObject *parent) : QObject(parent), m_context(context)
{
    setObjectName(QStringLiteral("frmVinayaDM"));
}

TfrmVinayaDM::~TfrmVinayaDM()
{
    // The transaction was created on this connection, so it has to go first.
    trVinaya.reset();
    dbVinaya.reset();
}

QString TfrmVinayaDM::failureMessage(const DatabaseFault &fault, InterfaceLanguage language)
{
    return CanonTexts::CannotConnect.in(language) + QStringLiteral("\n\n")
           + fault.message(language, CanonTexts::WillClose.in(language));
}

DatabaseFault TfrmVinayaDM::faultOf(const std::exception &error) const
{
    return DatabaseFault::of(error, DatabaseRole::Canon, databasePath());
}

void TfrmVinayaDM::ShowFailure(const std::exception &error) const
{
    ShowPlainMessage(failureMessage(faultOf(error), m_context.gInterfaceLang));
}

bool TfrmVinayaDM::open(const QString &programFilePath)
{
    m_programFilePath = QFileInfo(programFilePath).absoluteFilePath();
    QString &folder = m_context.gAppPath;
    folder = QDir::toNativeSeparators(QFileInfo(m_programFilePath).absolutePath());
    // databasePath() appends the file name without a separator. A root folder already ends with
    // one and gets no second.
    if (!folder.endsWith(QDir::separator()))
        folder += QDir::separator();
    // Must be set before the try block: databasePath() builds on it, both for connecting and for
    // naming the file in a failure message.
    m_folder = folder;
    m_credentials = ConnectionSettings::read(folder);
    try {
        dbVinaya = ReadOnlyDatabase::Connect(fb::FbClient::load(m_folder), m_credentials.paramsFor(databasePath()));
        trVinaya = std::make_unique<fb::FbTransaction>(
            *dbVinaya, QStringList{QStringLiteral("write"), QStringLiteral("isc_tpb_nowait"),
                                   QStringLiteral("read_committed"), QStringLiteral("rec_version")});
        trVinaya->start();
        ReadSystemOptions();
        return true;
    } catch (const std::exception &error) {
        trVinaya.reset();
        dbVinaya.reset();
        ShowFailure(error);
        return false;
    }
}

// The leading :: reaches the free function, which this member's name would otherwise hide. A
// stored code 3 has no row in ContentLanguages and becomes 1; code 10 has one and stays.
void TfrmVinayaDM::ReadSystemOptions()
{
    ::ReadSystemOptions(*this, m_context, m_programFilePath);
    // A stored code that names no language reads as the default.
    if (!RowOf(ContentLanguageOf(vLanguageSutta)))
        vLanguageSutta = CodeOf(ContentLanguage::Vietnamese);
}

void TfrmVinayaDM::ReadActiveStyle()
{
    ::ReadActiveStyle(m_context.options);
}

void TfrmVinayaDM::WirteActiveStyle()
{
    ::WirteActiveStyle(m_context.options, m_context.gInterfaceLang);
}
