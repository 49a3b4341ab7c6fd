/*
 * Builds the program's long-lived objects one after another, publishing each data module in the
 * shared context before the next is made, since later ones are handed that context. The main
 * window comes last and is given callbacks into the dictionary and the marks before it is shown.
 * Destruction runs the other way, so those callbacks never outlive what they refer to. A failed
 * start() leaves the objects made so far to the destructor.
 */
#include "Session.h"

#include "shared/UserFiles.h"

#include "canon/VinayaDM.h"
#include "dictionary/DictionaryDM.h"
#include "dictionary/PaliEquivalents.h"
#include "dictionary/DictionaryWindow.h"
#include "fb/FbError.h"
#include "main/MainWindow.h"
#include "marks/ClientsDM.h"
#include "marks/MarkCommands.h"
#include "marks/MarksBackups.h"
#include "search/SearchSutas.h"
#include "settings/DamagedSettingsNotice.h"
#include "settings/InterfaceDM.h"
#include "shared/Messages.h"

#include <QMessageBox>
#include <QTimer>

Session::Session() = default;

Session::~Session()
{
    // A backup under way ends before the engine's users go.
    m_dailyBackup.reset();
    m_main.reset();
    // Each context pointer is cleared before its object goes, so code running during the
    // destruction finds null rather than a half-destroyed object.
    m_context.frmDictionaryDM = nullptr;
    m_dictionary.reset();
    m_context.frmClientsDM = nullptr;
    m_clients.reset();
    m_context.frmVinayaDM = nullptr;
    m_vinaya.reset();
    m_context.InterfaceDM = nullptr;
    m_interface.reset();
}

TfrmMain *Session::mainWindow() const
{
    return m_main.get();
}

bool Session::start(const QString &programFilePath)
{
    m_interface = std::make_unique<TInterfaceDM>();
    m_context.InterfaceDM = m_interface.get();
    m_vinaya = std::make_unique<TfrmVinayaDM>(m_context);
    m_context.frmVinayaDM = m_vinaya.get();
    if (!m_vinaya->open(programFilePath))
        return false;
    const ConnectionSettings &credentials = m_vinaya->connectionSettings();
    m_clients = std::make_unique<TfrmClientsDM>(m_context, credentials, MarksPlace::read(m_context.gAppPath));
    m_context.frmClientsDM = m_clients.get();
    m_dictionary = std::make_unique<TfrmDictionaryDM>(m_context, credentials.password);
    m_context.frmDictionaryDM = m_dictionary.get();
    try {
        // If the constructor throws, nothing is assigned and mainWindow() stays null.
        m_main = std::make_unique<TfrmMain>(m_context);
    } catch (const fb::FbError &error) {
        // The canon opened but its tree cannot be read: nothing could be read.
        m_vinaya->ShowFailure(error);
        return false;
    }
    TfrmClientsDM &clients = *m_clients;
    TfrmDictionaryDM &dictionary = *m_dictionary;
    // These callbacks read the flags at each call, so a later change of state is seen. They hold
    // plain references, which is why the destructor drops m_main first.
    m_main->isDictionaryReady = [&dictionary] { return dictionary.vIsOKDictionary; };
    m_main->isClientsReady = [&clients] { return clients.vIsOKClients; };
    m_main->dictionaryFault = [&dictionary] { return dictionary.vFault; };
    m_main->clientsFault = [&clients] { return clients.vFault; };
    // Gives null for a window that is not a dictionary window.
    m_main->dictionaryLookup = [](QWidget *window) -> WordLookup * { return qobject_cast<TfrmDictionary *>(window); };
    // The lambda owns the PaliEquivalents object, so it is kept between look-ups and lives as long
    // as the callback.
    m_main->paliEquivalents = [equivalents = std::make_shared<PaliEquivalents>(dictionary)](const QString &term) {
        return equivalents->of(term);
    };
    RegisterFocusHighlight(m_main->windows(), m_main->marksHost(), m_context);
    TfrmSearchSutas::RegisterWith(m_main->windows(), m_context, m_main->searchHost());
    // The words looked up outlive each dictionary window and the run.
    TfrmDictionary::RegisterWith(
        m_main->windows(), m_context, dictionary,
        std::make_shared<LookupHistory>(UserFiles::dataFile(m_context.gAppPath, QStringLiteral("dictionary-history.json"))));
    m_main->show();
    ShowDamagedSettingsNotice(m_main.get(), m_context.gInterfaceLang);
    startDailyBackup();
    return true;
}

void Session::startDailyBackup()
{
    // Without a backups object there is nothing to schedule, and m_dailyBackup stays empty.
    if (!m_clients->backups())
        return;
    m_dailyBackup = std::make_unique<DailyBackup>(*m_clients->backups());
    // With the main window as context, the connection ends when that window is destroyed.
    QObject::connect(m_dailyBackup.get(), &DailyBackup::failed, m_main.get(), [this](std::exception_ptr error) {
        auto *box = new QMessageBox(QMessageBox::Warning, ApplicationTitle(),
                                    m_clients->DailyBackupFailureMessage(error), QMessageBox::Ok, m_main.get());
        // open() returns at once, unlike exec(), so the box must delete itself when closed.
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open();
    });
    // Started when the reader is reading already, never in the way of the first page.
    QTimer::singleShot(DailyBackupDelayMs, m_dailyBackup.get(), &DailyBackup::start);
}
