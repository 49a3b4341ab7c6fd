/*
 * Lets one process per socket path run and turns later starts into a request to it. start() tries
 * the lock: the holder listens on the socket, anyone else connects, sends a line and waits for the
 * acknowledgement. On the holder's side answer() replies and emits activationRequested. The lock
 * alone decides who runs; the socket only carries the message.
 */
#include "SingleInstance.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>
#include <QWidget>

namespace {

const QByteArray ActivateRequest = "activate\n";
const QByteArray Acknowledged = "ok\n";

// The running instance may itself be starting: between taking the lock and
// listening lie only a few calls, but a loaded machine can stretch them.
constexpr int HandOverMs = 3000;
// Leaves room for up to about 60 tries in the 3000 ms.
constexpr int RetryPauseMs = 50;

} // namespace

SingleInstance::SingleInstance(const QString &socketPath, QObject *parent)
    : QObject(parent)
    , m_socketPath(socketPath)
    , m_lock(socketPath + QStringLiteral(".lock"))
{
    // Only a live process keeps the lock: a killed instance's lock is taken over.
    m_lock.setStaleLockTime(0);
    connect(&m_server, &QLocalServer::newConnection, this, [this] {
        // One signal may stand for several waiting connections, so all are taken.
        while (QLocalSocket *socket = m_server.nextPendingConnection())
            answer(socket);
    });
}

SingleInstance::~SingleInstance()
{
    // Closed while the lock is still held, as m_lock is released only after this body; a successor
    // cannot yet have its own socket at this path.
    m_server.close();
}

QString SingleInstance::DefaultSocketPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + QStringLiteral("/kelmora.socket");
}

SingleInstance::Start SingleInstance::start()
{
    // The lock file and the socket both need the folder to exist.
    QDir().mkpath(QFileInfo(m_socketPath).absolutePath());
    if (m_lock.tryLock(0)) {
        listen();
        return Start::Run;
    }
    if (m_lock.error() != QLockFile::LockFailedError) {
        // No lock can be kept here (no runtime folder, no rights): run without one.
        return Start::Run;
    }
    return handOver() ? Start::HandedOver : Start::NoAnswer;
}

bool SingleInstance::listen()
{
    // Holding the lock, any socket file left is a killed instance's.
    QLocalServer::removeServer(m_socketPath);
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    if (m_server.listen(m_socketPath))
        return true;
    qWarning("Later starts cannot reach this one: %s", qPrintable(m_server.errorString()));
    return false;
}

bool SingleInstance::handOver() const
{
    // One deadline covers connecting, writing and reading, so each wait gets only the time that is
    // left.
    const QDeadlineTimer deadline(HandOverMs);
    while (!deadline.hasExpired()) {
        QLocalSocket socket;
        socket.connectToServer(m_socketPath);
        if (socket.waitForConnected(int(deadline.remainingTime()))) {
            socket.write(ActivateRequest);
            if (!socket.waitForBytesWritten(int(deadline.remainingTime())))
                return false;
            // The reply may come in pieces. The loop also ends on a timeout or when the other side
            // disconnects, as after the shorter "?" reply, and the check below then fails.
            while (socket.bytesAvailable() < Acknowledged.size()
                   && socket.waitForReadyRead(int(deadline.remainingTime()))) {
            }
            return socket.readAll().startsWith(Acknowledged);
        }
        // A refused connection fails at once; the pause keeps the retries from spinning while the
        // other instance gets ready to listen.
        QThread::msleep(RetryPauseMs);
    }
    return false;
}

void SingleInstance::answer(QLocalSocket *socket)
{
    socket->setParent(this);
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
        // Part of a line stays buffered until the rest arrives.
        if (!socket->canReadLine())
            return;
        // The limit keeps an overlong line from being read whole; its cut piece does not equal the
        // request.
        const bool activate = socket->readLine(ActivateRequest.size() + 1) == ActivateRequest;
        socket->write(activate ? Acknowledged : QByteArray("?\n"));
        // The reply is sent before the signal, so a slow slot does not keep the other process
        // waiting.
        socket->flush();
        socket->disconnectFromServer();
        if (activate)
            emit activationRequested();
    });
}

void SingleInstance::BringToFront(QWidget *window)
{
    if (window->isHidden())
        window->show();
    // Only the minimised bit is cleared, so a maximised window comes back maximised.
    window->setWindowState((window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window->raise();
    window->activateWindow();
    // An open modal dialog blocks the window's input, so it must end up on top and active.
    if (QWidget *modal = QApplication::activeModalWidget()) {
        modal->raise();
        modal->activateWindow();
    }
}
