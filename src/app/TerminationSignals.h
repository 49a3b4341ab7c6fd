#pragma once

#include <QObject>

class QSocketNotifier;
class QTimer;

// The embedded database engine and the web engine both take over SIGINT and
// SIGTERM and then never end the process. The signals are blocked in every
// thread from the start instead and read from a descriptor, so that a logout
// or Ctrl+C quits the message loop and the normal stop sequence closes the
// databases, also when it comes while a message box of the start-up waits.
class TerminationSignals : public QObject
{
    Q_OBJECT

public:
    // Call first in main, before any thread exists: threads inherit the mask.
    static void blockInEveryThread();

    // Call once the application object exists.
    explicit TerminationSignals(QObject *parent = nullptr);
    ~TerminationSignals() override;

private:
    void quit();
    void endEveryLoop();

    int m_descriptor = -1;
    QSocketNotifier *m_notifier = nullptr;
    QTimer *m_ending = nullptr;
};
