#include "Session.h"

#include "shared/UserFiles.h"

#include "canon/VinayaDM.h"
#include "dictionary/DictionaryDM.h"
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

#include <chrono>
#include <future>

// The two databases being opened. Each thread tells the main thread it is done
// through `arrivals`, which outlives the threads: the futures, declared after
// it, wait for them as they go.
struct Session::Opening
{
    ConnectionSettings credentials;
    QObject arrivals;
    std::future<TfrmClientsDM::Opened> clients;
    std::future<TfrmDictionaryDM::Opened> dictionary;
    // Set once the window is up and waits for them; a box shown while it is
    // made runs the event loop before that.
    bool expected = false;
    bool added = false;

    bool ready() const
    {
        using namespace std::chrono_literals;
        return clients.wait_for(0s) == std::future_status::ready
               && dictionary.wait_for(0s) == std::future_status::ready;
    }
};

Session::Session() = default;

Session::~Session()
{
    m_opening.reset();
    // A backup under way ends before the engine's users go.
    m_dailyBackup.reset();
    m_main.reset();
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

bool Session::modulesOpened() const
{
    return m_opening && m_opening->added;
}

bool Session::start(const QString &programFilePath, Modules modules)
{
    m_interface = std::make_unique<TInterfaceDM>();
    m_context.InterfaceDM = m_interface.get();
    m_vinaya = std::make_unique<TfrmVinayaDM>(m_context);
    m_context.frmVinayaDM = m_vinaya.get();
    if (!m_vinaya->open(programFilePath))
        return false;

    m_opening = std::make_unique<Opening>();
    Opening &opening = *m_opening;
    opening.credentials = m_vinaya->connectionSettings();
    const QString folder = m_context.gAppPath;
    const auto opened = [this, guard = &opening.arrivals] {
        QMetaObject::invokeMethod(guard, [this] { onModuleOpened(); }, Qt::QueuedConnection);
    };
    opening.clients = std::async(std::launch::async, [folder, credentials = opening.credentials, opened] {
        TfrmClientsDM::Opened clients = TfrmClientsDM::Open(folder, credentials);
        opened();
        return clients;
    });
    opening.dictionary = std::async(std::launch::async, [folder, password = opening.credentials.password, opened] {
        TfrmDictionaryDM::Opened dictionary = TfrmDictionaryDM::Open(folder, password);
        opened();
        return dictionary;
    });

    try {
        m_main = std::make_unique<TfrmMain>(m_context);
    } catch (const fb::FbError &error) {
        // The canon opened but its tree cannot be read: nothing could be read.
        m_vinaya->ShowFailure(error);
        return false;
    }
    m_main->dictionaryLookup = [](QWidget *window) -> WordLookup * { return qobject_cast<TfrmDictionary *>(window); };
    TfrmSearchSutas::RegisterWith(m_main->windows(), m_context, m_main->searchHost());
    if (modules == Modules::Awaited)
        addModules();
    m_main->show();
    ShowDamagedSettingsNotice(m_main.get(), m_context.gInterfaceLang);
    if (modules == Modules::Later) {
        opening.expected = true;
        // Both may have told already, while a box waited.
        QMetaObject::invokeMethod(&opening.arrivals, [this] { onModuleOpened(); }, Qt::QueuedConnection);
    }
    return true;
}

void Session::onModuleOpened()
{
    if (m_opening->expected && !m_opening->added && m_opening->ready())
        addModules();
}

void Session::addModules()
{
    Opening &opening = *m_opening;
    opening.added = true;
    m_clients = std::make_unique<TfrmClientsDM>(m_context, opening.credentials, opening.clients.get());
    m_context.frmClientsDM = m_clients.get();
    m_dictionary = std::make_unique<TfrmDictionaryDM>(m_context, opening.dictionary.get());
    m_context.frmDictionaryDM = m_dictionary.get();
    TfrmClientsDM &clients = *m_clients;
    TfrmDictionaryDM &dictionary = *m_dictionary;
    m_main->isDictionaryReady = [&dictionary] { return dictionary.vIsOKDictionary; };
    m_main->isClientsReady = [&clients] { return clients.vIsOKClients; };
    m_main->dictionaryFault = [&dictionary] { return dictionary.vFault; };
    m_main->clientsFault = [&clients] { return clients.vFault; };
    RegisterFocusHighlight(m_main->windows(), m_main->marksHost(), m_context);
    // The words looked up outlive each dictionary window and the run.
    TfrmDictionary::RegisterWith(
        m_main->windows(), m_context, dictionary,
        std::make_shared<LookupHistory>(UserFiles::dataFile(m_context.gAppPath, QStringLiteral("dictionary-history.json"))));
    m_main->ModulesOpened();
    startDailyBackup();
}

void Session::startDailyBackup()
{
    if (!m_clients->backups())
        return;
    m_dailyBackup = std::make_unique<DailyBackup>(*m_clients->backups());
    QObject::connect(m_dailyBackup.get(), &DailyBackup::failed, m_main.get(), [this](std::exception_ptr error) {
        auto *box = new QMessageBox(QMessageBox::Warning, ApplicationTitle(),
                                    m_clients->DailyBackupFailureMessage(error), QMessageBox::Ok, m_main.get());
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open();
    });
    // Started when the reader is reading already, never in the way of the first page.
    QTimer::singleShot(DailyBackupDelayMs, m_dailyBackup.get(), &DailyBackup::start);
}
