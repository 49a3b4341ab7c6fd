#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>

class QLocalSocket;
class QWidget;

// One running program per user. The first start holds a lock file and listens
// on a local socket in the user's runtime folder; a later start hands its
// request over through that socket and ends, before any database is touched.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    explicit SingleInstance(const QString &socketPath = DefaultSocketPath(), QObject *parent = nullptr);
    ~SingleInstance() override;

    static QString DefaultSocketPath();

    enum class Start {
        Run,         // this process is the instance: it listens for later starts
        HandedOver,  // the running instance took the request; end now
        NoAnswer,    // an instance holds the lock but does not answer
    };
    Start start();
    // The window as the reader left it, unminimised and in front, with any
    // dialog it has open on top of it.
    static void BringToFront(QWidget *window);

signals:
    // A later start asked this instance to come to the front.
    void activationRequested();

private:
    bool listen();
    bool handOver() const;
    void answer(QLocalSocket *socket);

    QString m_socketPath;
    QLockFile m_lock;
    QLocalServer m_server;
};
