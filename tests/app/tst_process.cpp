#include "TestProgramFolder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QTest>

#include <csignal>

// The program as the reader starts it: its own folder, its own process.
class TestProcess : public QObject
{
    Q_OBJECT

    TestProgramFolder m_folder;
    QTemporaryDir m_home;

    QString settingsFile() const { return m_home.filePath("config/Brekkan/Kelmora/HKEY_CURRENT_USER.reg"); }
    QString instanceSocket() const { return m_home.filePath("run/kelmora.socket"); }

    // The program takes its folder from its own file, so it runs from a copy.
    // Its runtime folder, where one instance per user is kept, is this test's own.
    void startProgram(QProcess &process)
    {
        QFile::remove(settingsFile());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", m_home.path());
        env.insert("XDG_CONFIG_HOME", m_home.filePath("config"));
        env.insert("XDG_RUNTIME_DIR", m_home.filePath("run"));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        process.setProcessEnvironment(env);
        process.start(m_folder.filePath("Kelmora"), {});
        QVERIFY(process.waitForStarted());
    }

    // The main window's first show stores the interface language: from then
    // on the program runs, its databases open and its window shown.
    bool untilShown(QProcess &process) const
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 60000) {
            QFile settings(settingsFile());
            if (settings.open(QIODevice::ReadOnly) && settings.readAll().contains("\"InterfaceLang\""))
                return true;
            if (process.waitForFinished(50))
                return false;
        }
        return false;
    }

    // A start beside the running instance: it must end by itself, at once.
    void startBeside(int &exitCode, qint64 &elapsedMs)
    {
        QProcess second;
        QElapsedTimer timer;
        timer.start();
        startProgram(second);
        QVERIFY2(second.waitForFinished(10000), "the second start did not end by itself");
        elapsedMs = timer.elapsed();
        exitCode = second.exitCode();
    }

    static void stop(QProcess &process)
    {
        ::kill(pid_t(process.processId()), SIGTERM);
        QVERIFY(process.waitForFinished(10000));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(QFile::copy(KELMORA_PROGRAM, m_folder.filePath("Kelmora")));
        QVERIFY(QDir().mkpath(m_home.filePath("run")));
        QFile::setPermissions(m_home.filePath("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        m_folder.writeConnectionSettings();
        m_folder.buildCanon();
        m_folder.buildUser();
    }

    // Logout and Ctrl+C end the run through the normal stop sequence, which
    // gives up the instance's lock and socket (a killed run leaves them).
    void terminationSignalsEndTheRun_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
    }
    void terminationSignalsEndTheRun()
    {
        QFETCH(int, signal);
        QProcess process;
        startProgram(process);
        QVERIFY2(untilShown(process), "the program did not come up");
        QVERIFY(QFileInfo::exists(instanceSocket()));
        ::kill(pid_t(process.processId()), signal);
        QVERIFY2(process.waitForFinished(10000), "the program ignored the signal");
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);
        QVERIFY(!QFileInfo::exists(instanceSocket()));
        QVERIFY(!QFileInfo::exists(instanceSocket() + ".lock"));
    }

    // Before the message loop runs, a box of the start-up (here: no skin library) waits for an answer.
    void terminationSignalEndsAStartupMessage()
    {
        const QString library = m_folder.filePath("AllSkins.skinres");
        QVERIFY(QFile::rename(library, library + ".away"));
        const auto restore = qScopeGuard([&] { QFile::rename(library + ".away", library); });
        QProcess process;
        startProgram(process);
        QVERIFY(!process.waitForFinished(3000));
        ::kill(pid_t(process.processId()), SIGTERM);
        QVERIFY2(process.waitForFinished(10000), "the program ignored the signal");
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);
    }

    void secondStartHandsOverAndEnds()
    {
        QProcess first;
        startProgram(first);
        QVERIFY2(untilShown(first), "the program did not come up");
        int exitCode = -1;
        qint64 elapsedMs = 0;
        startBeside(exitCode, elapsedMs);
        QCOMPARE(exitCode, 0);
        QVERIFY2(elapsedMs < 5000, qPrintable(QString::number(elapsedMs)));
        QCOMPARE(first.state(), QProcess::Running);
        stop(first);
        QCOMPARE(first.exitCode(), 0);
    }

    // A killed instance leaves its socket and lock behind; the next start runs.
    void killedInstanceDoesNotBlockTheNextStart()
    {
        QProcess killed;
        startProgram(killed);
        QVERIFY2(untilShown(killed), "the program did not come up");
        killed.kill();
        QVERIFY(killed.waitForFinished(10000));
        QVERIFY(QFileInfo::exists(instanceSocket()));

        QProcess next;
        startProgram(next);
        QVERIFY2(untilShown(next), "the start after a killed instance did not run");
        int exitCode = -1;
        qint64 elapsedMs = 0;
        startBeside(exitCode, elapsedMs);
        QCOMPARE(exitCode, 0);
        QCOMPARE(next.state(), QProcess::Running);
        stop(next);
    }
};

QTEST_GUILESS_MAIN(TestProcess)
#include "tst_process.moc"
