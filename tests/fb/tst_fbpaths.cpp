/*
 * Checks that databases can be created and opened in folders with blanks or Vietnamese letters
 * under several locales. A locale is fixed by the environment a process starts with, so the test
 * starts its own program again as a child with an extra option. The child does the database work
 * and prints one line for each database opened, and the parent compares that output and the exit
 * code.
 */
#include "TestProgramFolder.h"
#include "fb/FbConnection.h"
#include "fb/FbError.h"
#include "fb/FbQuery.h"
#include "fb/FbTransaction.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <cstdio>

namespace {

// Recognised in main before QtTest sees the arguments, since QtTest would reject an option it does
// not know.
const char OpenOption[] = "--open-in-folder";

// In the child: creates a database in the folder, then opens it and the
// copied user database, under whatever locale the child was started with.
int openInFolder(const QString &folder)
{
    // Failures become a line on standard output and exit code 1, so the parent can show the reason
    // in its own message.
    try {
        const auto client = fb::FbClient::load(folder);
        const auto params = [&](const QString &name) {
            fb::ConnectionParams p;
            p.database = QDir(folder).filePath(name);
            p.user = QStringLiteral("SYSDBA");
            p.password = QStringLiteral("masterkey");
            return p;
        };
        {
            // The block ends this connection before the loop opens the same new file a second
            // time.
            fb::FbConnection created(client, params(QStringLiteral("Mới tạo.FDB")));
            created.create();
        }
        for (const QString &name : {QStringLiteral("Mới tạo.FDB"), QStringLiteral("VAZADOROREVA.FDB")}) {
            fb::FbConnection db(client, params(name));
            db.connect();
            fb::FbTransaction tr(db, {"read", "isc_tpb_nowait", "read_committed", "rec_version"});
            tr.start();
            fb::FbQuery query(tr, QStringLiteral("select count(*) from RDB$DATABASE"));
            // RDB$DATABASE has exactly one row, so each database that opens prints "opened 1".
            std::printf("opened %d\n", query.fetchAll().value(0).value(0).toInt());
        }
    } catch (const std::exception &error) {
        std::printf("failed: %s\n", error.what());
        return 1;
    }
    return 0;
}

} // namespace

// The engine gets every file name right whatever the locale says: ASCII,
// Vietnamese letters and blanks, under the C locale, C.UTF-8 and a locale
// that is not installed.
class TestFbPaths : public QObject
{
    Q_OBJECT

    TestProgramFolder m_folder;

private slots:
    void initTestCase() { m_folder.buildUser(); }

    void opensFromAnyFolderUnderAnyLocale_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("locale");
        for (const char *folder : {"Kelmora", "Tài liệu/Kelmora", "My Documents/Kelmora Reader"}) {
            for (const char *locale : {"C", "C.UTF-8", "vi_VN.UTF-8"})
                QTest::addRow("%s, LANG=%s", folder, locale) << QString::fromUtf8(folder) << QString::fromLatin1(locale);
        }
    }
    void opensFromAnyFolderUnderAnyLocale()
    {
        QFETCH(QString, folder);
        QFETCH(QString, locale);
        QTemporaryDir root;
        const QString path = QDir(root.path()).filePath(folder);
        QVERIFY(QDir().mkpath(path));
        const QString client = QString::fromLatin1(fb::FbClient::LibraryFileName);
        // Links to the real library file rather than to a possible link in the test folder. The
        // database is copied instead, so each row works on its own file.
        QVERIFY(QFile::link(QFileInfo(m_folder.filePath(client)).canonicalFilePath(), QDir(path).filePath(client)));
        QVERIFY(QFile::copy(m_folder.filePath("VAZADOROREVA.FDB"), QDir(path).filePath("VAZADOROREVA.FDB")));

        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // LC_ALL overrides LANG and the other LC_ variables, so the child's locale does not depend
        // on the machine running the test.
        env.remove(QStringLiteral("LANGUAGE"));
        env.insert(QStringLiteral("LANG"), locale);
        env.insert(QStringLiteral("LC_ALL"), locale);
        child.setProcessEnvironment(env);
        // Standard error goes straight to the test's own output, which leaves only the child's
        // report in the text compared below.
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(OpenOption), path});
        QVERIFY(child.waitForFinished(60000));
        const QString said = QString::fromUtf8(child.readAllStandardOutput());
        QVERIFY2(child.exitCode() == 0, qPrintable(said));
        // Two lines, for the newly created database and the copied one.
        QCOMPARE(said, QStringLiteral("opened 1\nopened 1\n"));
    }
};

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // Three arguments are the program, the option and the folder. In that case the process is the
    // child and no tests are run.
    if (argc == 3 && qstrcmp(argv[1], OpenOption) == 0)
        return openInFolder(QString::fromLocal8Bit(argv[2]));
    TestFbPaths test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_fbpaths.moc"
