/*
 * Checks the steps from source text to finished database: reading a corpus folder, splitting SQL
 * scripts and creating the files. The corpus tests damage a temporary copy in one place and expect
 * a BuildError that names the file and, for the tables, the line. The database tests make a build
 * fail or repeat it, then look at the target and at the ".part" file beside it. The splitter is
 * tested on a string alone.
 */
#include "BuildError.h"
#include "CanonCorpus.h"
#include "DatabaseFile.h"
#include "SqlScript.h"
#include "TestProgramFolder.h"
#include "fb/FbConnection.h"
#include "fb/FbError.h"
#include "fb/FbQuery.h"
#include "fb/FbTransaction.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

// Takes the two tables and the files in units, and nothing else from the source folder. Creating
// units also creates the folder above it. QFile::copy() does not overwrite, so the destination
// should be new.
void copyCorpus(const QString &from, const QString &to)
{
    QDir().mkpath(to + "/units");
    for (const QString &name : {"tree.tsv", "units.tsv"})
        QFile::copy(from + "/" + name, to + "/" + name);
    for (const QString &name : QDir(from + "/units").entryList(QDir::Files))
        QFile::copy(from + "/units/" + name, to + "/units/" + name);
}

// A file that cannot be opened reads as empty, just like an empty one, so a caller that compares
// two readings may first want to know that there was something to read.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Works on bytes and not on text, because some rows insert invalid UTF-8. The old bytes have to be
// present: otherwise a change in the sample corpus would leave the file undamaged and the failure
// hard to explain. Every occurrence is replaced.
void replaceInFile(const QString &path, const QByteArray &before, const QByteArray &after)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QByteArray bytes = file.readAll();
    file.close();
    QVERIFY2(bytes.contains(before), before.constData());
    bytes.replace(before, after);
    // A new file gets default permissions instead of those QFile::copy() carried over from the
    // sample, which may be read-only.
    QFile::remove(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

class TestBuilder : public QObject
{
    Q_OBJECT

private slots:
    void readsTheSampleCorpus()
    {
        const CanonCorpus corpus = CanonCorpus::read(TestProgramFolder::sampleCorpusDir());
        QCOMPARE(corpus.headings.size(), 5);
        QCOMPARE(corpus.units.size(), 4);
        // A title or text absent from the corpus has to be null and not merely empty, so that it
        // can be told from one that is present but blank.
        QVERIFY(corpus.units.at(1).nameEng.isNull());
        QVERIFY(corpus.units.at(3).contentPal.isNull());
        QVERIFY(!corpus.units.at(3).contentVie.isEmpty());
    }

    void rejectsBadInput_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        QTest::addColumn<QString>("message");
        // 0xC3 opens a two-byte sequence, and the "p" after it is not a valid second byte.
        QTest::newRow("bad utf-8") << "units.tsv" << QByteArray("Dutiyap") << QByteArray("Dutiy\xC3p")
                                   << "units.tsv:4: invalid UTF-8";
        QTest::newRow("column count") << "tree.tsv" << QByteArray("\tVinaya Pi") << QByteArray("\tx\tVinaya Pi")
                                      << "tree.tsv:2: expected 5 fields, found 6";
        // The first field of a unit row is its heading and the second its own id. Changing 3 to 2
        // repeats the id of the unit on the line before.
        QTest::newRow("duplicate unit") << "units.tsv" << QByteArray("2\t3\t3") << QByteArray("2\t2\t3")
                                        << "units.tsv:4: duplicate unit id 2";
        QTest::newRow("duplicate heading") << "tree.tsv" << QByteArray("4\t1\t") << QByteArray("3\t1\t")
                                           << "tree.tsv:5: duplicate heading id 3";
        // In the merged tree a heading has the id 1000 plus its own, so heading 4 becomes 1004 and
        // a unit may not use that number.
        QTest::newRow("unit shadows heading") << "units.tsv" << QByteArray("4\t4\t4") << QByteArray("4\t1004\t4")
                                              << "units.tsv:5: unit id 1004 equals 1000 + heading id 4";
        QTest::newRow("missing heading") << "units.tsv" << QByteArray("4\t4\t4") << QByteArray("9\t4\t4")
                                         << "units.tsv:5: heading 9 does not exist";
        QTest::newRow("missing parent") << "tree.tsv" << QByteArray("5\t4\t") << QByteArray("5\t44\t")
                                        << "tree.tsv:6: parent heading 44 does not exist";
        // 128 characters is one more than the limit, so this row tests the boundary itself.
        QTest::newRow("long title") << "units.tsv" << QByteArray("Mahākhandhako")
                                    << QByteArray(128, 'x') << "units.tsv:5: NAME_VIC_PAL is longer than 127 characters";
        QTest::newRow("not a number") << "units.tsv" << QByteArray("4\t4\t4") << QByteArray("4\tfour\t4")
                                      << "units.tsv:5: ID_VIC \"four\" is not an integer";
        // 0xFF occurs nowhere in UTF-8. For a text file the message names the file without a line.
        QTest::newRow("bad utf-8 in a text") << "units/2.vie.html" << QByteArray("Sāvatthī") << QByteArray("S\xFF")
                                             << "units/2.vie.html: invalid UTF-8";
    }
    void rejectsBadInput()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        QFETCH(QString, message);
        QTemporaryDir dir;
        copyCorpus(TestProgramFolder::sampleCorpusDir(), dir.path());
        replaceInFile(dir.filePath(file), before, after);
        try {
            CanonCorpus::read(dir.path());
            // Reached only when read() accepts the damaged corpus.
            QFAIL("accepted");
        } catch (const BuildError &e) {
            // The message begins with the temporary folder, which differs on each run, so its two
            // ends are checked separately.
            QVERIFY2(e.text().endsWith(message), qPrintable(e.text()));
            QVERIFY2(e.text().startsWith(dir.path()), qPrintable(e.text()));
        }
    }

    void failedBuildLeavesNoPartialFile()
    {
        TestProgramFolder folder;
        const QString target = folder.filePath("VAZADOROREVA.FDB");
        {
            QFile existing(target);
            QVERIFY(existing.open(QIODevice::WriteOnly));
            existing.write("keep me");
        }
        QVERIFY_THROWS_EXCEPTION(BuildError, DatabaseFile::create(folder.client(), target, {"user.sql"},
                                                                  [](fb::FbConnection &) {
                                                                      throw BuildError("interrupted");
                                                                  }));
        // Two things have to hold after the failure: no ".part" file is left, and the file that
        // stood at the target still has its old bytes.
        QVERIFY(!QFile::exists(target + ".part"));
        QFile existing(target);
        QVERIFY(existing.open(QIODevice::ReadOnly));
        QCOMPARE(existing.readAll(), QByteArray("keep me"));
    }

    // A check that finds the file different from what was written fails the
    // build before the file takes its place.
    void failedCheckLeavesNoFile()
    {
        TestProgramFolder folder;
        const QString target = folder.filePath("VINAYA.FDB");
        // The empty braces stand where the previous test passes its callback, so here the check is
        // the one that throws.
        QVERIFY_THROWS_EXCEPTION(BuildError, DatabaseFile::create(folder.client(), target, {"canon.sql"}, {},
                                                                  {.check = [](fb::FbConnection &) {
                                                                      throw BuildError("reads back different");
                                                                  }}));
        QVERIFY(!QFile::exists(target));
        QVERIFY(!QFile::exists(target + ".part"));
    }

    // The canon is read-only in the database: no engine writes it, so a
    // read-only file or folder opens too.
    void canonIsBuiltReadOnly()
    {
        TestProgramFolder folder;
        folder.buildCanon();
        const QString path = folder.filePath("VINAYA.FDB");
        const QByteArray before = readAll(path);
        fb::ConnectionParams params;
        params.database = path;
        // Connecting as the owner means that a refused update is due to the read-only database and
        // not to missing rights.
        params.user = DatabaseFile::OwnerName;
        {
            fb::FbConnection connection(folder.client(), params);
            connection.connect();
            fb::FbTransaction tr(connection, {"write", "read_committed", "rec_version", "nowait"});
            tr.start();
            // Setting a column to itself changes no value, but Firebird still treats it as a
            // write, so a read-only database has to refuse it.
            fb::FbQuery write(tr, "update VINAYA_TREE set NAME_VIT_VIE = NAME_VIT_VIE");
            QVERIFY_THROWS_EXCEPTION(fb::FbError, write.execute());
        }
        QCOMPARE(readAll(path), before);
    }

    // An existing user database holds the reader's marks: it is never replaced.
    void userDatabaseIsNeverReplaced()
    {
        TestProgramFolder folder;
        folder.buildUser();
        const QString path = folder.filePath("VAZADOROREVA.FDB");
        const QByteArray before = readAll(path);
        // Guards the comparison below: if the file could not be read, both readings would be empty
        // and equal.
        QVERIFY(!before.isEmpty());
        QVERIFY_THROWS_EXCEPTION(BuildError, folder.buildUser());
        QCOMPARE(readAll(path), before);
        QVERIFY(!QFile::exists(path + ".part"));
    }

    void splitsScriptsAtTheCurrentTerminator()
    {
        // The script holds four traps. A semicolon in the "--" comment must not split, and that
        // comment is dropped. While "^" is the terminator, the semicolons in the procedure body
        // are plain text. The SET TERM lines only steer the splitting and are not returned. A
        // block comment stays with the statement after it, and its semicolon does not split. That
        // leaves three statements.
        const QStringList statements = SqlScript::split(
            "create table A (X int); -- note; here\n"
            "SET TERM ^ ;\n"
            "create procedure P as begin x = ';'; end^\n"
            "SET TERM ; ^\n"
            "/* a; comment */ insert into A values (1);\n");
        QCOMPARE(statements.size(), 3);
        QCOMPARE(statements.at(0), QStringLiteral("create table A (X int)"));
        QCOMPARE(statements.at(1), QStringLiteral("create procedure P as begin x = ';'; end"));
        QCOMPARE(statements.at(2), QStringLiteral("/* a; comment */ insert into A values (1)"));
    }
};

// None of these tests needs a window, so they run without a display.
QTEST_GUILESS_MAIN(TestBuilder)
#include "tst_builder.moc"
