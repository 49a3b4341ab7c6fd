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

    // The program takes its folder from its own file, so it runs from a copy.
    // Its runtime folder, where one instance per user is kept, is this test's own.
    void startProgram(QProcess &process)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", m_home.path());
        env.insert("XDG_CONFIG_HOME", m_home.filePath("config"));
        env.insert("XDG_RUNTIME_DIR", m_home.filePath("run"));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        process.setProcessEnvironment(env);
        process.start(m_folder.filePath("Kelmora"), {});
        QVERIFY(process.waitForStarted());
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

    // Logout and Ctrl+C end the run through the normal stop sequence.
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
        // Running, with its databases open and the main window shown.
        QVERIFY(!process.waitForFinished(3000));
        ::kill(pid_t(process.processId()), signal);
        QVERIFY2(process.waitForFinished(10000), "the program ignored the signal");
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);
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
        QVERIFY(!first.waitForFinished(3000));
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
        QVERIFY(!killed.waitForFinished(3000));
        killed.kill();
        QVERIFY(killed.waitForFinished(10000));
        QVERIFY(QFileInfo::exists(m_home.filePath("run/kelmora.socket")));

        QProcess next;
        startProgram(next);
        QVERIFY2(!next.waitForFinished(3000), "the start after a killed instance did not run");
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
