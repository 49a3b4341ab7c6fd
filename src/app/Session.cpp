#include "Session.h"

#include "canon/VinayaDM.h"
#include "dictionary/DictionaryDM.h"
#include "dictionary/PaliEquivalents.h"
#include "dictionary/DictionaryWindow.h"
#include "fb/FbError.h"
#include "main/MainWindow.h"
#include "marks/ClientsDM.h"
#include "marks/MarkCommands.h"
#include "search/SearchSutas.h"
#include "settings/DamagedSettingsNotice.h"
#include "settings/InterfaceDM.h"
#include "shared/ProgramFolder.h"

Session::Session() = default;

Session::~Session()
{
    frmMain = nullptr;
    m_main.reset();
    frmDictionaryDM = nullptr;
    m_dictionary.reset();
    frmClientsDM = nullptr;
    m_clients.reset();
    frmVinayaDM = nullptr;
    m_vinaya.reset();
    InterfaceDM = nullptr;
    m_interface.reset();
}

TfrmMain *Session::mainWindow() const
{
    return m_main.get();
}

bool Session::start(const QString &programFilePath)
{
    m_interface = std::make_unique<TInterfaceDM>();
    InterfaceDM = m_interface.get();
    m_vinaya = std::make_unique<TfrmVinayaDM>();
    frmVinayaDM = m_vinaya.get();
    if (!m_vinaya->open(programFilePath))
        return false;
    const ConnectionSettings &credentials = m_vinaya->connectionSettings();
    m_clients = std::make_unique<TfrmClientsDM>(gAppPath, credentials);
    frmClientsDM = m_clients.get();
    m_dictionary = std::make_unique<TfrmDictionaryDM>(gAppPath, credentials.password);
    frmDictionaryDM = m_dictionary.get();
    try {
        m_main = std::make_unique<TfrmMain>();
    } catch (const fb::FbError &error) {
        // The canon opened but its tree cannot be read: nothing could be read.
        m_vinaya->ShowFailure(error);
        return false;
    }
    frmMain = m_main.get();
    m_main->isDictionaryReady = [] { return frmDictionaryDM->vIsOKDictionary; };
    m_main->isClientsReady = [] { return frmClientsDM->vIsOKClients; };
    m_main->dictionaryFault = [] { return frmDictionaryDM->vFault; };
    m_main->clientsFault = [] { return frmClientsDM->vFault; };
    m_main->dictionaryLookup = [](QWidget *window) -> WordLookup * { return qobject_cast<TfrmDictionary *>(window); };
    m_main->paliEquivalents = [equivalents = std::make_shared<PaliEquivalents>(*m_dictionary)](const QString &term) {
        return equivalents->of(term);
    };
    RegisterFocusHighlight(m_main->windows(), m_main->marksHost());
    TfrmSearchSutas::RegisterWith(m_main->windows(), m_main->searchHost());
    TfrmDictionary::RegisterWith(m_main->windows(), *m_dictionary);
    m_main->show();
    ShowDamagedSettingsNotice(m_main.get());
    return true;
}
