/*
 * Checks where the choice of a marks store and its password end up, and which source wins when two
 * of them name a place. Each test starts from init(), which points MarksPlace at a file in one
 * temporary folder and writes a plain connection.conf in another that plays the program folder.
 * The tests then go through MarksPlace::read() and write() and compare the result with what was
 * put in. The address table stands apart and uses neither file.
 */
#include "settings/MarksPlace.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Where the marks are kept, as the reader and an administrator set it, and
// where a server's password goes.
class TestMarksPlace : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;
    QTemporaryDir m_program;

    QString programFolder() const { return m_program.path() + QLatin1Char('/'); }

    // A QVERIFY that fails in here returns from this helper alone; the calling test runs on.
    void writeConnectionConf(const QByteArray &text)
    {
        QFile file(programFolder() + QStringLiteral("connection.conf"));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }

private slots:
    void init()
    {
        // The path has to be set before the remove, which would otherwise delete whatever file
        // MarksPlace was using until then. Both folders live as long as the test object, so the
        // remove also clears what an earlier test wrote.
        MarksPlace::setUserFilePath(m_home.filePath("marks.conf"));
        QFile::remove(MarksPlace::userFilePath());
        writeConnectionConf("[Connection]\nUser=SYSDBA\nPassword=masterkey\n");
    }

    void theFileOfThisComputerByDefault()
    {
        const MarksPlace place = MarksPlace::read(programFolder());
        QVERIFY(!place.isServer());
    }

    // An administrator's copy names the server beside the program; the
    // reader's own choice goes first.
    void theReadersChoiceGoesFirst()
    {
        writeConnectionConf("[Connection]\nUser=SYSDBA\nPassword=masterkey\n"
                            "[Marks]\nPlace=server\nServer=vihara/3050:marks\nUser=SU_MINH\n");
        MarksPlace place = MarksPlace::read(programFolder());
        QVERIFY(place.isServer());
        QCOMPARE(place.server, QStringLiteral("vihara/3050:marks"));
        QCOMPARE(place.user, QStringLiteral("SU_MINH"));

        // Server and user stay filled in and connection.conf still names a server, so the kind in
        // the reader's file alone has to decide.
        place.kind = MarksPlace::Kind::LocalFile;
        place.write();
        QVERIFY(!MarksPlace::read(programFolder()).isServer());
    }

    void thePasswordNeverBesideTheProgram()
    {
        if (MarksPassword::keeper() != MarksPassword::Keeper::SettingsFile)
            QSKIP("this session has a secret store");
        MarksPlace place;
        place.kind = MarksPlace::Kind::Server;
        place.server = QStringLiteral("10.0.0.5/3051:/srv/firebird/marks.fdb");
        place.user = QStringLiteral("SU_MINH");
        // Non-ASCII letters, quotes and a backslash show whether the text is escaped and read back
        // unchanged.
        place.password = QStringLiteral("mật \"khẩu\" \\ 1");
        place.write();
        QCOMPARE(MarksPlace::read(programFolder()), place);
        QFile own(MarksPlace::userFilePath());
        // Masks out the owner's bits, so the comparison is about group and others only.
        QCOMPARE(own.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
                 QFile::Permissions());
        QFile beside(programFolder() + QStringLiteral("connection.conf"));
        QVERIFY(beside.open(QIODevice::ReadOnly));
        QVERIFY(!beside.readAll().contains("khẩu"));
        // A password is for the server and user it was given for.
        QVERIFY(MarksPassword::read(place.server, QStringLiteral("SU_KHAC")).isEmpty());
    }

    void serverAddresses_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("isAddress");
        QTest::newRow("alias") << "vihara:marks" << true;
        QTest::newRow("port and path") << "192.168.1.10/3051:/srv/firebird/marks.fdb" << true;
        QTest::newRow("no database") << "vihara" << false;
        QTest::newRow("port of letters") << "vihara/abc:marks" << false;
        QTest::newRow("empty") << "" << false;
    }
    void serverAddresses()
    {
        QFETCH(QString, text);
        QFETCH(bool, isAddress);
        QCOMPARE(MarksPlace::isServerAddress(text), isAddress);
    }
};

QTEST_GUILESS_MAIN(TestMarksPlace)
#include "tst_marksplace.moc"
