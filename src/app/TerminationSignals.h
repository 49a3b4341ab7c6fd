#pragma once

#include <QObject>

class QSocketNotifier;

// The embedded database engine takes over SIGINT and SIGTERM and then never
// ends the process; this puts them back so that a logout or Ctrl+C quits the
// message loop and the normal stop sequence closes the databases.
class TerminationSignals : public QObject
{
    Q_OBJECT

public:
    explicit TerminationSignals(QObject *parent = nullptr);
    ~TerminationSignals() override;

    // Call after the engine has been loaded.
    void install();

private:
    static void handle(int signal);
    void quit();

    QSocketNotifier *m_notifier = nullptr;
};
