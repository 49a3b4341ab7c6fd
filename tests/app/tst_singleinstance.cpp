#include "app/SingleInstance.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

// The hand-over between a running instance and a later start.
class TestSingleInstance : public QObject
{
    Q_OBJECT

    QTemporaryDir m_runtime;

    QString socketPath() const { return m_runtime.filePath("kelmora.socket"); }

private slots:
    // The real program started beside this process, which plays the running
    // instance: it asks to come forward and ends before it loads the database
    // engine, which would make the engine's lock folder in the runtime folder.
    void laterStartHandsOverWithoutTouchingTheDatabases()
    {
        SingleInstance running(socketPath());
        QCOMPARE(running.start(), SingleInstance::Start::Run);
        QSignalSpy activations(&running, &SingleInstance::activationRequested);

        QTemporaryDir programFolder;
        QVERIFY(QFile::copy(KELMORA_PROGRAM, programFolder.filePath("Kelmora")));
        QProcess later;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_RUNTIME_DIR", m_runtime.path());
        env.insert("HOME", programFolder.path());
        env.insert("QT_QPA_PLATFORM", "offscreen");
        later.setProcessEnvironment(env);
        QElapsedTimer timer;
        timer.start();
        later.start(programFolder.filePath("Kelmora"), {});
        QVERIFY(later.waitForStarted());
        QTRY_COMPARE_WITH_TIMEOUT(later.state(), QProcess::NotRunning, 10000);
        QCOMPARE(later.exitStatus(), QProcess::NormalExit);
        QCOMPARE(later.exitCode(), 0);
        QVERIFY2(timer.elapsed() < 5000, qPrintable(QString::number(timer.elapsed())));
        QCOMPARE(activations.count(), 1);
        QVERIFY(!QFileInfo::exists(m_runtime.filePath("firebird")));
    }

    // A running instance that does not answer keeps a later start waiting a
    // few seconds at most.
    void instanceThatDoesNotAnswer()
    {
        SingleInstance running(socketPath());
        QCOMPARE(running.start(), SingleInstance::Start::Run);
        // This thread is busy in the later start, so the running one cannot answer.
        SingleInstance later(socketPath());
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(later.start(), SingleInstance::Start::NoAnswer);
        QVERIFY(timer.elapsed() < 6000);
    }

    // A socket file nobody listens on, as a killed instance leaves it.
    void staleSocketIsReplaced()
    {
        {
            QFile stale(socketPath());
            QVERIFY(stale.open(QIODevice::WriteOnly));
        }
        SingleInstance running(socketPath());
        QCOMPARE(running.start(), SingleInstance::Start::Run);
        QLocalSocket probe;
        probe.connectToServer(socketPath());
        QVERIFY(probe.waitForConnected(2000));
    }

    void bringToFront_data()
    {
        QTest::addColumn<bool>("minimised");
        QTest::newRow("minimised") << true;
        QTest::newRow("hidden in the tray") << false;
    }
    void bringToFront()
    {
        QFETCH(bool, minimised);
        QWidget window;
        window.resize(200, 100);
        if (minimised)
            window.showMinimized();
        SingleInstance::BringToFront(&window);
        QVERIFY(window.isVisible());
        QVERIFY(!window.isMinimized());
    }
};

QTEST_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
