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
    Session();
    ~Session();
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;

    // False when the canon database could not be opened: its message has been
    // shown and the run must end.
    bool start(const QString &programFilePath);
    // The main window once started.
    TfrmMain *mainWindow() const;
    Context &context() { return m_context; }

private:
    // The day's backup of the marks, a while after the start.
    static constexpr int DailyBackupDelayMs = 15000;
    void startDailyBackup();

    Context m_context;
    std::unique_ptr<TInterfaceDM> m_interface;
    std::unique_ptr<TfrmVinayaDM> m_vinaya;
    std::unique_ptr<TfrmClientsDM> m_clients;
    std::unique_ptr<TfrmDictionaryDM> m_dictionary;
    std::unique_ptr<TfrmMain> m_main;
    std::unique_ptr<DailyBackup> m_dailyBackup;
};
