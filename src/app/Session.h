#pragma once

#include "shared/Context.h"

#include <QString>
#include <memory>

class TInterfaceDM;
class TfrmVinayaDM;
class TfrmClientsDM;
class TfrmDictionaryDM;
class TfrmMain;
class DailyBackup;

// The long-lived objects of one run, created in their fixed order and
// destroyed in reverse, and the context they share, which outlives them all.
class Session
{
public:
    // The marks and the dictionary databases open on threads of their own
    // while the window is made. start() returns with their modules in the
    // context (Awaited), or as soon as the window is shown, the modules
    // joining in once opened (Later: the program's own start, whose first
    // page never waits for databases it does not need).
    enum class Modules { Awaited, Later };

    Session();
    ~Session();
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;

    // False when the canon database could not be opened: its message has been
    // shown and the run must end.
    bool start(const QString &programFilePath, Modules modules = Modules::Awaited);
    // The main window once started.
    TfrmMain *mainWindow() const;
    Context &context() { return m_context; }
    // Whether the marks and dictionary modules are in the context yet.
    bool modulesOpened() const;

private:
    // The day's backup of the marks, a while after the start.
    static constexpr int DailyBackupDelayMs = 15000;
    struct Opening;
    void onModuleOpened();
    void addModules();
    void startDailyBackup();

    Context m_context;
    std::unique_ptr<TInterfaceDM> m_interface;
    std::unique_ptr<TfrmVinayaDM> m_vinaya;
    std::unique_ptr<TfrmClientsDM> m_clients;
    std::unique_ptr<TfrmDictionaryDM> m_dictionary;
    std::unique_ptr<TfrmMain> m_main;
    std::unique_ptr<DailyBackup> m_dailyBackup;
    // Last member: the threads still opening end before anything else goes.
    std::unique_ptr<Opening> m_opening;
};
