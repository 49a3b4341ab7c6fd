#include "TestProgramFolder.h"

#include <QFile>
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
    void startProgram(QProcess &process)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", m_home.path());
        env.insert("XDG_CONFIG_HOME", m_home.filePath("config"));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        process.setProcessEnvironment(env);
        process.start(m_folder.filePath("Kelmora"), {});
        QVERIFY(process.waitForStarted());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(QFile::copy(KELMORA_PROGRAM, m_folder.filePath("Kelmora")));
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
};

QTEST_GUILESS_MAIN(TestProcess)
#include "tst_process.moc"
