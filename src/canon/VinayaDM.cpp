#include "VinayaDM.h"

#include "CanonTexts.h"
#include "shared/InterfaceLanguage.h"
#include "shared/ProgramFolder.h"
#include "fb/FbConnection.h"
#include "fb/FbError.h"
#include "fb/FbTransaction.h"
#include "settings/SettingsStore.h"
#include "shared/Messages.h"

#include <QDir>
#include <QFileInfo>

TfrmVinayaDM::TfrmVinayaDM(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("frmVinayaDM"));
}

TfrmVinayaDM::~TfrmVinayaDM()
{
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
    ShowPlainMessage(failureMessage(faultOf(error), gInterfaceLang));
}

bool TfrmVinayaDM::open(const QString &programFilePath)
{
    m_programFilePath = QFileInfo(programFilePath).absoluteFilePath();
    gAppPath = QDir::toNativeSeparators(QFileInfo(m_programFilePath).absolutePath());
    if (!gAppPath.endsWith(QDir::separator()))
        gAppPath += QDir::separator();
    m_folder = gAppPath;
    m_credentials = ConnectionSettings::read(gAppPath);
    try {
        dbVinaya = std::make_unique<fb::FbConnection>(fb::FbClient::load(gAppPath),
                                                      m_credentials.paramsFor(databasePath()));
        dbVinaya->connect();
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

void TfrmVinayaDM::ReadSystemOptions()
{
    ::ReadSystemOptions(*this, m_programFilePath);
    // A stored code that names no language reads as the default.
    if (!RowOf(ContentLanguageOf(vLanguageSutta)))
        vLanguageSutta = CodeOf(ContentLanguage::Vietnamese);
}

void TfrmVinayaDM::ReadActiveStyle()
{
    ::ReadActiveStyle();
}

void TfrmVinayaDM::WirteActiveStyle()
{
    ::WirteActiveStyle();
}
