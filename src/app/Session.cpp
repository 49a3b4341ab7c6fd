#include "Session.h"

#include "Globals.h"
#include "canon/VinayaDM.h"
#include "main/MainWindow.h"

Session::Session() = default;

Session::~Session()
{
    frmMain = nullptr;
    m_main.reset();
    frmVinayaDM = nullptr;
    m_vinaya.reset();
}

bool Session::start(const QString &programFilePath)
{
    m_vinaya = std::make_unique<TfrmVinayaDM>();
    frmVinayaDM = m_vinaya.get();
    if (!m_vinaya->open(programFilePath))
        return false;
    m_main = std::make_unique<TfrmMain>();
    frmMain = m_main.get();
    m_main->show();
    return true;
}
