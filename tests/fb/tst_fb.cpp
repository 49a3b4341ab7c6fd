/*
 * Checks the database layer against a real Firebird engine loaded from the test folder: SQL
 * parameter translation, values sent and read back, errors, and backup with restore. Tests that
 * need data open their own connection to a user database built once at the start, and run queries
 * inside a transaction started by hand. Since they share that one file, the round-trip test rolls
 * its insert back. Failures are expected as fb::FbError, and where the wording matters its text is
 * examined too.
 */
#include "TestProgramFolder.h"
#include "fb/FbConnection.h"
#include "fb/FbError.h"
#include "fb/FbQuery.h"
#include "fb/FbServices.h"
#include "fb/FbTransaction.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

class TestFb : public QObject
{
    Q_OBJECT

    TestProgramFolder m_folder;

    // Parameters for the shared user database. Tests that want another file take this result and
    // replace only the path.
    fb::ConnectionParams userDb() const
    {
        fb::ConnectionParams params;
        params.database = m_folder.filePath(QStringLiteral("VAZADOROREVA.FDB"));
        params.user = QStringLiteral("SYSDBA");
        return params;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_folder.isValid());
        m_folder.buildUser();
    }

    // The names come out in the order of the question marks, one for each mark, in upper case. A
    // name used twice is therefore listed twice, as ":id or B = :ID" gives ID, ID.
    void translatesNamedParameters_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("translated");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("one") << "select 1 from T where A = :ID" << "select 1 from T where A = ?" << QStringList{"ID"};
        QTest::newRow("repeated, case folded")
            << "where A = :id or B = :ID" << "where A = ? or B = ?" << QStringList{"ID", "ID"};
        // A colon inside a literal or a comment is plain text. The "--" comment ends at the line
        // break, so :W on the next line is a parameter again and the only name reported.
        QTest::newRow("inside literal and comment")
            << "select ':X' /* :Y */ -- :Z\n, :W" << "select ':X' /* :Y */ -- :Z\n, ?" << QStringList{"W"};
        // The doubled quote does not close the literal, so :A is still inside it and only :B is
        // replaced.
        QTest::newRow("doubled quote") << "'it''s :A' || :B" << "'it''s :A' || ?" << QStringList{"B"};
    }
    void translatesNamedParameters()
    {
        QFETCH(QString, sql);
        QFETCH(QString, translated);
        QFETCH(QStringList, names);
        const fb::TranslatedSql result = fb::FbQuery::translate(sql);
        QCOMPARE(result.sql, translated);
        QCOMPARE(result.parameterNames, names);
    }

    void roundTripsValuesThroughParameters()
    {
        fb::FbConnection db(m_folder.client(), userDb());
        db.connect();
        fb::FbTransaction tr(db, {"write", "isc_tpb_nowait", "read_committed", "rec_version"});
        tr.start();
        // At 100000 bytes the value is larger than the 65535 that one blob segment can hold, so it
        // has to be written and read in several pieces.
        QByteArray blob(100000, 'x');
        // This byte followed by "x" is not valid UTF-8, so a conversion to text on the way would
        // change the blob and fail the comparison.
        blob[0] = '\xEF';
        // Holds a byte-order mark, letters outside Latin-1, quotes and a comment sign: all of it
        // must arrive as data, neither trimmed nor read as SQL.
        const QString title = QStringLiteral("\uFEFFTựa đề ā ṃ 'quoted'; -- not sql");
        // The 250 milliseconds check that the part below a second survives.
        const QDateTime stamp(QDate(2026, 12, 18), QTime(10, 30, 15, 250));
        fb::FbQuery insert(tr, "insert into SUTTA_TEXT_FOCUS (ID_FOC, NAME_FOC, TEXT_FOC, PRIORITY_FOC, DESC_FOC, "
                               "DATETIME_FOC) values (:ID, :NAME, :TEXT, :P, :DESC, :AT)");
        insert.setParam("ID", 7);
        insert.setParam("NAME", title);
        insert.setParam("TEXT", blob);
        insert.setParam("P", 2);
        // An invalid QVariant stands for SQL NULL, which the select below must give back as null.
        insert.setParam("DESC", QVariant());
        insert.setParam("AT", stamp);
        insert.execute();
        QCOMPARE(insert.affectedRows(), 1);

        // Runs in the same transaction, so it sees the insert before anything is committed. The
        // title is also matched in the where clause, which tests it as a search value.
        fb::FbQuery select(tr, "select ID_FOC, NAME_FOC, TEXT_FOC, DESC_FOC, DATETIME_FOC from SUTTA_TEXT_FOCUS "
                               "where ID_FOC = :ID and NAME_FOC = :NAME");
        select.setParam("ID", 7);
        select.setParam("NAME", title);
        select.execute();
        QVERIFY(select.next());
        QCOMPARE(select.value("ID_FOC").toInt(), 7);
        QCOMPARE(select.value("NAME_FOC").toString(), title);
        QCOMPARE(select.value("TEXT_FOC").toByteArray(), blob);
        QVERIFY(select.value("DESC_FOC").isNull());
        QCOMPARE(select.value("DATETIME_FOC").toDateTime(), stamp);
        QVERIFY(!select.next());
        // Leaves the shared table as it was.
        tr.rollback();
    }

    void reportsEngineErrorText()
    {
        fb::FbConnection db(m_folder.client(), userDb());
        db.connect();
        fb::FbTransaction tr(db, {"write", "read_committed", "rec_version", "nowait"});
        tr.start();
        // Stands outside the try block, as the error is expected from execute() and not from
        // building the query.
        fb::FbQuery bad(tr, "select NO_SUCH_COLUMN from SUTTA_LIST");
        try {
            bad.execute();
            QFAIL("no error");
        } catch (const fb::FbError &e) {
            QVERIFY2(e.text().contains("NO_SUCH_COLUMN"), qPrintable(e.text()));
        }
        // A parameter name that the SQL does not have is refused, and so is an unknown word in a
        // transaction's parameter list.
        QVERIFY_THROWS_EXCEPTION(fb::FbError, bad.setParam("MISSING", 1));
        QVERIFY_THROWS_EXCEPTION(fb::FbError, fb::FbTransaction::parameterBlock({"bogus"}));
    }

    // The engine refuses a call at each step (prepare, execute, fetch): the
    // error carries its text, and nothing the query took stays
    // behind in the attachment, however often it happens.
    void refusalsReleaseWhatWasTaken_data()
    {
        QTest::addColumn<QString>("step");
        for (const char *step : {"prepare", "execute", "fetch"})
            QTest::newRow(step) << QString::fromLatin1(step);
    }
    void refusalsReleaseWhatWasTaken()
    {
        QFETCH(QString, step);
        fb::FbConnection db(m_folder.client(), userDb());
        db.connect();
        fb::FbTransaction tr(db, {"write", "isc_tpb_nowait", "read_committed", "rec_version"});
        tr.start();
        // Counts the statements the engine lists for this connection alone. The counting query is
        // part of its own total both times, so the two numbers can be compared directly.
        const auto statementsHeld = [&] {
            fb::FbQuery count(tr, QStringLiteral("select count(*) from MON$STATEMENTS "
                                                 "where MON$ATTACHMENT_ID = current_connection"));
            return count.fetchAll().value(0).value(0).toInt();
        };
        const int before = statementsHeld();
        for (int round = 0; round < 50; ++round) {
            try {
                // The table does not exist, so the engine already refuses the statement when it is
                // prepared.
                if (step == "prepare") {
                    fb::FbQuery query(tr, QStringLiteral("select NOTHING from NOWHERE"));
                    query.execute();
                } else if (step == "execute") {
                    // The statement itself is valid; the text bound to :X fails only when the
                    // engine tries to turn it into an integer.
                    fb::FbQuery query(tr, QStringLiteral("select cast(:X as integer) from RDB$DATABASE"));
                    query.setParam(QStringLiteral("X"), QStringLiteral("not a number"));
                    query.fetchAll();
                } else {
                    // The divisor is a column minus itself, so it is 0 but only worked out row by
                    // row. The error therefore comes while rows are fetched, which is why the loop
                    // below has to ask for them.
                    fb::FbQuery query(tr, QStringLiteral("select 1 / (RDB$RELATION_ID - RDB$RELATION_ID) "
                                                         "from RDB$RELATIONS"));
                    query.execute();
                    while (query.next()) {
                    }
                }
                QFAIL("the engine took what it should refuse");
            } catch (const fb::FbError &error) {
                QVERIFY(!error.text().isEmpty());
            }
        }
        QCOMPARE(statementsHeld(), before);
        // The transaction goes on.
        fb::FbQuery ok(tr, QStringLiteral("select 1 from RDB$DATABASE"));
        QCOMPARE(ok.fetchAll().value(0).value(0).toInt(), 1);
    }

    void missingDatabaseIsAnError()
    {
        fb::ConnectionParams params = userDb();
        // Constructing the connection with a wrong path is not an error; connect() is where it is
        // reported, and the object must then not claim to be connected.
        params.database = m_folder.filePath("NOPE.FDB");
        fb::FbConnection db(m_folder.client(), params);
        QVERIFY_THROWS_EXCEPTION(fb::FbError, db.connect());
        QVERIFY(!db.isConnected());
    }

    void clientLoadsOnlyFromTheGivenFolder()
    {
        // An empty folder has no client library, so loading must fail even if one is installed
        // elsewhere on the system.
        QTemporaryDir empty;
        QVERIFY_THROWS_EXCEPTION(fb::FbError, fb::FbClient::load(empty.path()));
    }

    void engineBacksUpAndRestoresIntoNewFilesOnly()
    {
        {
            // The inner block closes this connection before the backup starts. The row inserted
            // here is what is looked for in the restored copy.
            fb::FbConnection db(m_folder.client(), userDb());
            db.connect();
            db.executeImmediate("insert into SUTTA_LIST (NIK_SUT, NIC_SUT, NAME_SUT_VIE) values (6, 1101, 'Chương ā')");
        }
        QTemporaryDir dir;
        fb::FbServices services(m_folder.client(), "SYSDBA", "masterkey");
        const QString backup = dir.filePath("user.fbk");
        services.backup(userDb().database, backup);
        QVERIFY(QFileInfo(backup).size() > 0);

        const QString restored = dir.filePath("restored.fdb");
        services.restore(backup, restored);
        fb::ConnectionParams params = userDb();
        params.database = restored;
        {
            fb::FbConnection db(m_folder.client(), params);
            db.connect();
            fb::FbTransaction tr(db, {"read", "read_committed", "rec_version"});
            tr.start();
            // Takes the first column of the first row; the non-ASCII letter shows that the text
            // came through backup and restore unchanged.
            QCOMPARE(fb::FbQuery(tr, "select NAME_SUT_VIE from SUTTA_LIST").fetchAll().value(0).value(0).toString(),
                     QStringLiteral("Chương ā"));
        }
        // An existing file is never overwritten, and a missing database says so.
        QVERIFY_THROWS_EXCEPTION(fb::FbError, services.restore(backup, restored));
        // Written as try and catch because the message is examined: it has to name the missing
        // file.
        try {
            services.backup(m_folder.filePath("NOPE.FDB"), dir.filePath("nope.fbk"));
            QFAIL("a missing database was backed up");
        } catch (const fb::FbError &error) {
            QVERIFY2(error.text().contains("NOPE.FDB"), qPrintable(error.text()));
        }
    }
};

// Runs under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestFb)
#include "tst_fb.moc"
