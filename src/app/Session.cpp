#include "Session.h"

#include "Globals.h"
#include "canon/ConnectionSettings.h"
#include "canon/VinayaDM.h"
#include "dictionary/DictionaryDM.h"
#include "main/MainWindow.h"
#include "search/SearchSutas.h"

Session::Session() = default;

Session::~Session()
{
    frmMain = nullptr;
    m_main.reset();
    frmDictionaryDM = nullptr;
    m_dictionary.reset();
    frmVinayaDM = nullptr;
    m_vinaya.reset();
}

bool Session::start(const QString &programFilePath)
{
    m_vinaya = std::make_unique<TfrmVinayaDM>();
    frmVinayaDM = m_vinaya.get();
    if (!m_vinaya->open(programFilePath))
        return false;
    const ConnectionSettings credentials = ConnectionSettings::read(gAppPath);
    m_dictionary = std::make_unique<TfrmDictionaryDM>(gAppPath, credentials.password);
    frmDictionaryDM = m_dictionary.get();
    m_main = std::make_unique<TfrmMain>();
    frmMain = m_main.get();
    m_main->isDictionaryReady = [] { return frmDictionaryDM->vIsOKDictionary; };
    TfrmSearchSutas::RegisterWith(*m_main);
    m_main->show();
    return true;
}
