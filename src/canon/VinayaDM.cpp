#include "VinayaDM.h"

#include "app/Globals.h"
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

QString TfrmVinayaDM::failureMessage(int interfaceLang)
{
    QStringList lines;
    if (interfaceLang == 0) {
        lines = {QStringLiteral("Kết nối dữ liệu không thành công!"),
                 QStringLiteral("Vào Control Panel -> System Security -> Change User Account Control Settings"),
                 QStringLiteral("-> Chọn mức Notyfi thấp hơn trong cửa sổ mới hiện ra (Never Notify)"),
                 QStringLiteral("-> OK và khởi động lại máy!")};
    } else if (interfaceLang == 1) {
        lines = {QStringLiteral("Can not connect to database!"),
                 QStringLiteral("(Control Panel -> System Security -> Change User Account Control Settings"),
                 QStringLiteral("-> Set lower notify (Never Notify)"),
                 QStringLiteral("-> OK and Restart operating system!)")};
    }
    return lines.join(QLatin1Char('\n'));
}

bool TfrmVinayaDM::open(const QString &programFilePath)
{
    m_programFilePath = QFileInfo(programFilePath).absoluteFilePath();
    gAppPath = QDir::toNativeSeparators(QFileInfo(m_programFilePath).absolutePath());
    if (!gAppPath.endsWith(QDir::separator()))
        gAppPath += QDir::separator();
    m_credentials = ConnectionSettings::read(gAppPath);
    try {
        dbVinaya = std::make_unique<fb::FbConnection>(fb::FbClient::load(gAppPath),
                                                      m_credentials.paramsFor(gAppPath + QLatin1String(DatabaseFileName)));
        dbVinaya->connect();
        trVinaya = std::make_unique<fb::FbTransaction>(
            *dbVinaya, QStringList{QStringLiteral("write"), QStringLiteral("isc_tpb_nowait"),
                                   QStringLiteral("read_committed"), QStringLiteral("rec_version")});
        trVinaya->start();
        ReadSystemOptions();
        return true;
    } catch (const std::exception &) {
        trVinaya.reset();
        dbVinaya.reset();
        ShowPlainMessage(failureMessage(gInterfaceLang));
        return false;
    }
}

void TfrmVinayaDM::ReadSystemOptions()
{
    ::ReadSystemOptions(*this, m_programFilePath);
}

void TfrmVinayaDM::ReadActiveStyle()
{
    ::ReadActiveStyle();
}

void TfrmVinayaDM::WirteActiveStyle()
{
    ::WirteActiveStyle();
}
