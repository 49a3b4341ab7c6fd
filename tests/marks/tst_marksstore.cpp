/*
 * Exercises the marks store end to end against real Firebird files in a temporary folder that is
 * rebuilt before every test. A typical test opens a store, starts an unsaved row in its qryFocus
 * dataset, has PostFocus() write it, and then reads the table through a separate UserDb
 * connection, so that what was committed is checked and not just what the dataset shows. The
 * folder and context members are shared by the tests and set in init(), which has to run before
 * openStore(). Failures are staged too: damaged files, a full disk, a killed process and two
 * stores writing the same mark. The label, passage and title tests call plain functions and open
 * no database.
 */
#include "FileSizeLimit.h"
#include "MarksFixture.h"
#include "ModalCatcher.h"
#include "TestContext.h"
#include "shared/Context.h"
#include "canon/ConnectionSettings.h"
#include "db/DataSet.h"
#include "fb/FbError.h"
#include "marks/ClientsDM.h"
#include "marks/FocusDocument.h"
#include "marks/FocusStatements.h"
#include "marks/MarkConflict.h"
#include "marks/MarkFields.h"
#include "marks/UnitListScript.h"
#include "shared/ErrorReport.h"
#include "shared/Functions.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <QUuid>

#include <csignal>

using data::DataSetState;

// The statements an earlier Kelmora wrote marks with: the nine first columns.
namespace FocusStatementsOfEarlierProgram {
// The columns are named one by one, so the statement still runs after the table has gained others;
// an INSERT without a column list would fail on the count of values.
const QString Insert = QStringLiteral(
    "INSERT INTO SUTTA_TEXT_FOCUS(ID_FOC, NAME_FOC, TEXT_FOC, PRIORITY_FOC, DESC_FOC, NIK_SUT, NIC_SUT, DATETIME_FOC, "
    "KEYWORD_FOC) VALUES(:ID_FOC, :NAME_FOC, :TEXT_FOC, :PRIORITY_FOC, :DESC_FOC, :NIK_SUT, :NIC_SUT, :DATETIME_FOC, "
    ":KEYWORD_FOC)");
// The id is itself among the columns set, and the row is found through OLD_ID_FOC, so one
// statement can renumber a mark.
const QString Update = QStringLiteral(
    "UPDATE SUTTA_TEXT_FOCUS SET ID_FOC = :ID_FOC, NAME_FOC = :NAME_FOC, TEXT_FOC = :TEXT_FOC, "
    "PRIORITY_FOC = :PRIORITY_FOC, DESC_FOC = :DESC_FOC, NIK_SUT = :NIK_SUT, NIC_SUT = :NIC_SUT, "
    "DATETIME_FOC = :DATETIME_FOC, KEYWORD_FOC = :KEYWORD_FOC WHERE ID_FOC = :OLD_ID_FOC");
} // namespace FocusStatementsOfEarlierProgram

// The user database module: connecting, the marks' ids, times and NULLs, the
// delete question, unit labels, the unit-list script, crashes and a second writer.
class TestMarksStore : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestProgramFolder> m_folder;
    // Replaced together with the folder, so a store opened in one test never gets the context of
    // another.
    Context m_context;

    // Gives back a store even when the database could not be used, so callers check vIsOKClients.
    // Calling it twice yields two stores on the same file, which is how the second-writer test
    // gets its two programs.
    std::unique_ptr<TfrmClientsDM> openStore()
    {
        auto store = std::make_unique<TfrmClientsDM>(m_context, ConnectionSettings::read(m_folder->path()));
        // With an unusable database vDefFocusSQL stays empty, and the appended line alone would be
        // no statement.
        if (store->vIsOKClients)
            store->qryFocus->setSelectSql(store->vDefFocusSQL + FocusStatements::VinayaOnlyLine);
        return store;
    }

    // Leaves the row unsaved in the dataset: the caller ends it with PostFocus() or cancel(). No
    // id is set here, nor priority, keywords or description, so tests can see what the store
    // itself supplies.
    static void newMark(TfrmClientsDM &store, int unit, const QString &title = QStringLiteral("Tiêu đề"))
    {
        data::DataSet &marks = *store.qryFocus;
        // An open dataset is left alone, so a test that has just reopened it keeps the rows it
        // read.
        if (!marks.isActive())
            marks.open();
        marks.append();
        marks.setValue("NIK_SUT", 6);
        marks.setValue("NIC_SUT", unit);
        // The text begins with the UTF-8 byte order mark, as FocusDocument::FileBytes() writes it.
        // The last hex escape ends at the '<', which is no hex digit.
        marks.setValue("TEXT_FOC", QByteArray("\xEF\xBB\xBF<HTML>\r\n"));
        marks.setValue("NAME_FOC", title);
    }

private slots:
    // Qt Test calls this before each test function and again for each of its data rows, so no row
    // sees marks left by another. The new folder is built before the old one is destroyed by the
    // assignment.
    void init()
    {
        m_folder = std::make_unique<TestProgramFolder>();
        m_context = ContextIn(m_folder->path());
        PrepareMarksFolder(*m_folder);
        // Marks are listed only if their unit has a row in SUTTA_LIST, so the tests that list
        // marks rely on unit 1101 of collection 6. Without the commit the stores' own connections
        // would not see it.
        UserDb db(*m_folder);
        db.insertUnit(6, 1101, QStringLiteral("Chương Verañja"));
        db.commit();
    }

    void unusableDatabaseOnlyClearsTheFlag_data()
    {
        QTest::addColumn<QByteArray>("fileBytes"); // null: no file at all
        QTest::newRow("missing") << QByteArray();
        // These bytes make a non-null array, so this row takes the branches that write the file
        // and compare it afterwards.
        QTest::newRow("damaged") << QByteArray(40000, '\x5a');
    }
    // Opening must neither throw nor show a box, and must leave the disk as it was: no new file
    // where one was missing, no byte changed in a damaged one.
    void unusableDatabaseOnlyClearsTheFlag()
    {
        QFETCH(QByteArray, fileBytes);
        const QString file = m_folder->filePath("VAZADOROREVA.FDB");
        QFile::remove(file);
        if (!fileBytes.isNull()) {
            // Local to this block, so the file is flushed and closed before the store tries to
            // open it.
            QFile damaged(file);
            QVERIFY(damaged.open(QIODevice::WriteOnly));
            damaged.write(fileBytes);
        }
        // Has to exist before the store is opened, to catch a box shown during construction. The
        // processEvents() call then lets a queued one appear before the texts are checked.
        ModalCatcher boxes;
        const auto store = openStore();
        QCoreApplication::processEvents();
        QVERIFY(!store->vIsOKClients);
        QVERIFY(store->vDefFocusSQL.isEmpty());
        QVERIFY(boxes.texts().isEmpty());
        QCOMPARE(QFile::exists(file), !fileBytes.isNull());
        if (!fileBytes.isNull()) {
            QFile damaged(file);
            QVERIFY(damaged.open(QIODevice::ReadOnly));
            QCOMPARE(damaged.readAll(), fileBytes);
        }
    }

    // A file written by an earlier Kelmora: the marks table of nine columns.
    void olderFileWithoutNewColumnsOpensAndLists()
    {
        {
            // The block ends this connection before the store opens the file, because opening adds
            // columns to the very table changed here.
            UserDb db(*m_folder);
            db.transaction->commit();
            // Dependents go first: Firebird refuses to drop an object while another still depends
            // on it, so the trigger and the index are removed ahead of the columns.
            for (const char *ddl : {"drop trigger SUTTA_TEXT_FOCUS_REV", "drop sequence GEN_SUTTA_TEXT_FOCUS",
                                    "drop index UX_SUTTA_TEXT_FOCUS_UID",
                                    "alter table SUTTA_TEXT_FOCUS drop LANG_FOC, drop PARA_FOC, drop UID_FOC, "
                                    "drop CREATED_FOC, drop AUTHOR_FOC, drop VISIBILITY_FOC, drop REV_FOC"})
                db.connection.executeImmediate(ddl);
            db.transaction->start();
            // Guards the setup itself. If the current table gains a column that the list above
            // does not drop, the count is no longer 9 and the test stops here instead of trying a
            // file no earlier program wrote.
            QCOMPARE(db.scalar("select count(*) from RDB$RELATION_FIELDS "
                               "where RDB$RELATION_NAME = 'SUTTA_TEXT_FOCUS'").toInt(), 9);
            db.insertMark(4, 6, 1101, "viết bởi bản cũ");
            db.insertMark(9, 6, 1101, "thứ hai");
            db.commit();
        }
        // Opening the store is all that brings the table up to date; no separate upgrade call is
        // made.
        const auto store = openStore();
        QVERIFY(store->vIsOKClients);
        store->qryFocus->open();
        QCOMPARE(store->qryFocus->rowCount(), 2);
        QVERIFY(store->qryFocus->locate("ID_FOC", 4));
        QCOMPARE(store->qryFocus->value("NAME_FOC").toString(), QStringLiteral("viết bởi bản cũ"));
        // Of the added columns this one stays NULL in an older mark, while UID_FOC and CREATED_FOC
        // are filled in, as checked next.
        QVERIFY(store->qryFocus->value("LANG_FOC").isNull());
        // Each older mark has its identity now, and its last write stands for its creation.
        UserDb db(*m_folder);
        // The ordering makes row 0 the mark with id 4 and row 1 the one with id 9, which the
        // comparisons below count on.
        const auto rows = db.rows("select UID_FOC, CREATED_FOC, DATETIME_FOC from SUTTA_TEXT_FOCUS order by ID_FOC");
        QCOMPARE(rows.size(), 2);
        QVERIFY(!QUuid::fromString(rows.at(0).at(0).toString()).isNull());
        QVERIFY(rows.at(0).at(0) != rows.at(1).at(0));
        QCOMPARE(rows.at(0).at(1).toDateTime(), rows.at(0).at(2).toDateTime());

        // The earlier program's own statements still run on the file as it is now.
        db.exec(FocusStatementsOfEarlierProgram::Insert,
                {{"ID_FOC", 10}, {"NAME_FOC", "từ bản cũ"}, {"TEXT_FOC", QByteArray("x")}, {"PRIORITY_FOC", 2},
                 {"DESC_FOC", QVariant()}, {"NIK_SUT", 6}, {"NIC_SUT", 1101},
                 {"DATETIME_FOC", QDateTime::currentDateTime()}, {"KEYWORD_FOC", QVariant()}});
        // Renumbers mark 4 to 11, so with 9 and the inserted 10 the ids become 9, 10 and 11.
        db.exec(FocusStatementsOfEarlierProgram::Update,
                {{"ID_FOC", 11}, {"NAME_FOC", "sửa"}, {"TEXT_FOC", QByteArray("y")}, {"PRIORITY_FOC", 3},
                 {"DESC_FOC", QVariant()}, {"NIK_SUT", 6}, {"NIC_SUT", 1101},
                 {"DATETIME_FOC", QDateTime::currentDateTime()}, {"KEYWORD_FOC", QVariant()}, {"OLD_ID_FOC", 4}});
        db.commit();
        QCOMPARE(db.ids(), (QList<int>{9, 10, 11}));
        // The identity belongs to the mark and not to its number: after the move from 4 to 11 it
        // is still the one given at opening.
        QCOMPARE(db.scalar("select UID_FOC from SUTTA_TEXT_FOCUS where ID_FOC = 11"), rows.at(0).at(0));

        // The sequence was set above the highest id when the file was opened,
        // and moves past ids the earlier program gave since.
        QCOMPARE(db.scalar("select gen_id(GEN_SUTTA_TEXT_FOCUS, 0) from RDB$DATABASE").toInt(), 9);
        // The gen_id step of 0 only read the sequence, which still stands at 9. The numbers 10 and
        // 11 are taken, so the post has to pass over both and arrive at 12.
        store->qryFocus->reopen();
        newMark(*store, 1101, QStringLiteral("của bản mới"));
        store->PostFocus();
        QCOMPARE(db.ids(), (QList<int>{9, 10, 11, 12}));
    }

    // Ids come from the sequence, above any id another program gave; an edit keeps its id.
    void idsComeFromTheSequenceAndEditsKeepThem()
    {
        const auto store = openStore();
        QVERIFY(store->vIsOKClients);
        newMark(*store, 1101);
        store->PostFocus();
        UserDb db(*m_folder);
        QCOMPARE(db.ids(), (QList<int>{1}));

        // Deleting rows does not turn the sequence back: it stands at 1 while ids 1, 2 and 5 are
        // inserted around it. Taking the next number would collide at 2, so the new mark must get
        // 6.
        db.exec("delete from SUTTA_TEXT_FOCUS");
        db.insertMark(1, 6, 1101, "a");
        db.insertMark(2, 6, 1101, "b");
        db.insertMark(5, 6, 1101, "c");
        db.commit();
        store->qryFocus->reopen();
        newMark(*store, 1101);
        store->PostFocus();
        QCOMPARE(db.ids(), (QList<int>{1, 2, 5, 6}));

        // An id once given is never given again.
        QVERIFY(store->qryFocus->locate("ID_FOC", 6));
        // The callback stands for the question to the reader, and returning from it means yes.
        // With 6 deleted the highest stored id is 5 again, yet the next mark gets 7.
        store->DeleteFocus([] {});
        QCOMPARE(db.ids(), (QList<int>{1, 2, 5}));
        newMark(*store, 1101);
        store->PostFocus();
        QCOMPARE(db.ids(), (QList<int>{1, 2, 5, 7}));

        QVERIFY(store->qryFocus->locate("ID_FOC", 2));
        // One second is taken off so that a stored time with a coarser fraction than
        // currentDateTime() still passes.
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        store->qryFocus->edit();
        store->qryFocus->setValue("NAME_FOC", QStringLiteral("b sửa"));
        store->PostFocus();
        QCOMPARE(db.ids(), (QList<int>{1, 2, 5, 7}));
        const auto edited = db.rows("select NAME_FOC, DATETIME_FOC, REV_FOC from SUTTA_TEXT_FOCUS where ID_FOC = 2");
        QCOMPARE(edited.first().at(0).toString(), QStringLiteral("b sửa"));
        QVERIFY(edited.first().at(1).toDateTime() >= before);
        QVERIFY(edited.first().at(2).toInt() > 0);
        QCOMPARE(store->qryFocus->value("ID_FOC").toInt(), 2);
    }

    // A disk that fills while a mark is stored costs nothing: the mark waits
    // to be stored again, and the file is not called damaged.
    void fullDiskWhilePostingKeepsTheMark()
    {
        const auto store = openStore();
        newMark(*store, 1101, QStringLiteral("đoạn dài"));
        // Large enough that the file has to grow to take it, which the limit set below does not
        // allow.
        store->qryFocus->setValue("TEXT_FOC", QByteArray(4 * 1024 * 1024, 'x'));
        store->qryFocus->setValue("DESC_FOC", QStringLiteral("ghi chú đang gõ"));
        QString message;
        {
            // The limit is the file's present size and holds until this block ends, so the second
            // PostFocus() further down runs without it.
            const FileSizeLimit full(QFileInfo(m_folder->filePath("VAZADOROREVA.FDB")).size());
            try {
                store->PostFocus();
                QFAIL("the mark was stored beyond the disk's room");
            } catch (const fb::FbError &error) {
                message = store->FailureMessage(error);
                QVERIFY2(!error.systemCodes().isEmpty(), qPrintable(error.text()));
            }
        }
        // Neither the Vietnamese for "damaged" nor that for "backup" may appear, as either would
        // lead the reader to replace a file that is intact.
        QVERIFY2(!message.contains("hỏng") && !message.contains("sao lưu"), qPrintable(message));
        QVERIFY(store->vIsOKClients);
        // Still in Insert state with its values, so the same PostFocus() can simply be called
        // again and nothing has to be typed anew.
        QCOMPARE(store->qryFocus->state(), DataSetState::Insert);
        QCOMPARE(store->qryFocus->value("DESC_FOC").toString(), QStringLiteral("ghi chú đang gõ"));
        store->PostFocus();
        UserDb db(*m_folder);
        // octet_length counts bytes, so 4194304 shows that the whole passage arrived on the second
        // try.
        QCOMPARE(db.scalar("select octet_length(TEXT_FOC) from SUTTA_TEXT_FOCUS").toInt(), 4 * 1024 * 1024);
    }

    // The texts set here are empty but not null QStrings, and the store must turn them into NULL.
    // The priority of 2 is already in the row before the post, so an editor can show it at once.
    void newMarkDefaultsAndNullTexts()
    {
        const auto store = openStore();
        newMark(*store, 1101, QString(""));
        QCOMPARE(store->qryFocus->value("PRIORITY_FOC").toInt(), 2);
        store->qryFocus->setValue("KEYWORD_FOC", QString(""));
        store->qryFocus->setValue("DESC_FOC", QString(""));
        store->PostFocus();
        UserDb db(*m_folder);
        const auto row = db.rows("select PRIORITY_FOC, NAME_FOC, KEYWORD_FOC, DESC_FOC from SUTTA_TEXT_FOCUS").first();
        QCOMPARE(row.at(0).toInt(), 2);
        QVERIFY(row.at(1).isNull());
        QVERIFY(row.at(2).isNull());
        QVERIFY(row.at(3).isNull());
        // The post re-read the unit's titles with the row.
        QCOMPARE(store->qryFocus->value("NAME_SUT_VIE").toString(), QStringLiteral("Chương Verañja"));
    }

    // Unit 1013 has no row in SUTTA_LIST. The post must still succeed and commit; the mark drops
    // out of the list only when the rows are read again.
    void markWithoutUnitRowIsStoredButNotListed()
    {
        const auto store = openStore();
        newMark(*store, 1013, QStringLiteral("heading"));
        store->PostFocus();
        QCOMPARE(store->qryFocus->state(), DataSetState::Browse);
        UserDb db(*m_folder);
        QCOMPARE(db.ids(), (QList<int>{1}));
        store->qryFocus->reopen();
        QVERIFY(store->qryFocus->isEmpty());
    }

    void deleteAskedFirst_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("No keeps the mark") << false;
        QTest::newRow("Yes deletes it") << true;
    }
    // DeleteFocus() has to call the question before it touches anything and let the exception pass
    // through to its caller. Dataset and table are both checked, since a No must leave the mark in
    // each.
    void deleteAskedFirst()
    {
        QFETCH(bool, yes);
        UserDb db(*m_folder);
        db.insertMark(3, 6, 1101, "x");
        db.commit();
        const auto store = openStore();
        store->qryFocus->open();
        // The window's No unwinds the delete.
        const auto answer = [yes] {
            if (!yes)
                throw SilentAbort();
        };
        bool aborted = false;
        try {
            store->DeleteFocus(answer);
        } catch (const SilentAbort &) {
            aborted = true;
        }
        QCOMPARE(aborted, !yes);
        QCOMPARE(store->qryFocus->rowCount(), yes ? 0 : 1);
        QCOMPARE(db.ids(), yes ? QList<int>{} : QList<int>{3});
    }

    // The language index picks the collection's name and the title together: 0 gives Vietnamese, 1
    // the English title, or the Pali one if that is empty, and 2 gives the same label as 1.
    void unitLabel_data()
    {
        QTest::addColumn<int>("lang");
        QTest::addColumn<int>("collection");
        QTest::addColumn<QString>("eng");
        QTest::addColumn<QString>("label");
        QTest::newRow("Vietnamese") << 0 << 6 << QString() << "(Tạng Luật - Chương Verañja)";
        QTest::newRow("English, no English title") << 1 << 6 << QString() << "(Vinaya - Verañjakaṇḍaṃ)";
        QTest::newRow("English title") << 1 << 2 << "The chapter" << "(Majjhima Zariri - The chapter)";
        QTest::newRow("other collection") << 0 << 4 << QString() << "(Tương Ưng Bộ - Chương Verañja)";
        QTest::newRow("unknown collection") << 0 << 7 << QString() << "Chương Verañja)";
        QTest::newRow("other interface language") << 2 << 6 << QString() << "(Vinaya - Verañjakaṇḍaṃ)";
    }
    void unitLabel()
    {
        QFETCH(int, lang);
        QFETCH(int, collection);
        QFETCH(QString, eng);
        QFETCH(QString, label);
        QCOMPARE(MarkFields::UnitLabel(InterfaceLanguageAt(lang), collection, "Chương Verañja", "Verañjakaṇḍaṃ", eng), label);
    }

    // Titles are read from the canon's database, built into one script text and split into
    // statements again, so reading, quoting and splitting are checked in one pass.
    void unitListScriptComesFromTheCanon()
    {
        auto client = m_folder->client();
        // Declared before the transaction that uses it: locals are destroyed in reverse order, so
        // the transaction goes while its connection still exists.
        fb::FbConnection canon(client, ConnectionSettings::read(m_folder->path()).paramsFor(m_folder->filePath("VINAYA.FDB")));
        canon.connect();
        fb::FbTransaction read(canon, {"read", "read_committed", "rec_version"});
        read.start();
        const QString script = UnitListScript::Build(UnitListScript::ReadTitles(read));
        const QStringList statements = UnitListScript::Statements(script);
        // That is 205 INSERT statements, one for each unit, and the closing COMMIT WORK, which
        // comes back without its semicolon.
        QCOMPARE(statements.size(), 206);
        QCOMPARE(statements.last(), QStringLiteral("COMMIT WORK"));
        QVERIFY(script.endsWith("VALUES (6, 9971, NULL, NULL, NULL, NULL);\r\n\r\nCOMMIT WORK;\r\n"));
        QVERIFY(script.startsWith(
            "INSERT INTO SUTTA_LIST (NIK_SUT, NIC_SUT, NAME_SUT_VIE, NAME_SUT_PAL, NAME_SUT_ENG, FAVOURITE_SUT)\r\n"
            "VALUES (6, 1101, 'Chương Verañja', 'Verañjakaṇḍaṃ', NULL, NULL);\r\n"));
        // A quote inside a title is doubled, so Phẩm 'y' does not end the SQL literal early.
        QVERIFY(script.contains("VALUES (6, 1501, 'Phẩm ''y''', 'Cīvaravaggo', NULL, NULL);"));
        // The units keep an order of their own that is not numeric: 1309 stands before 1308, and
        // 9911 before 9301. Sorting by number would break this.
        QVERIFY(script.indexOf("VALUES (6, 1309,") < script.indexOf("VALUES (6, 1308,"));
        QVERIFY(script.indexOf("VALUES (6, 9911,") < script.indexOf("VALUES (6, 9301,"));
    }

    void unitListFillRunsOnlyWithoutVinayaRows_data()
    {
        QTest::addColumn<int>("presentCollection"); // the one SUTTA_LIST row there before
        QTest::addColumn<int>("vinayaRowsAfter");
        QTest::newRow("other collection only: fills") << 3 << 205;
        QTest::newRow("a Vinaya row: no fill") << 6 << 1;
    }
    // Only rows of collection 6 count as a filled list. A lone row of collection 3 does not hold
    // the fill back, while a single row of collection 6 does, even though the list is then far
    // from complete.
    void unitListFillRunsOnlyWithoutVinayaRows()
    {
        QFETCH(int, presentCollection);
        QFETCH(int, vinayaRowsAfter);
        {
            UserDb db(*m_folder);
            // Removes the row init() added, which belongs to collection 6 and would stop the fill
            // in both data rows.
            db.exec("delete from SUTTA_LIST");
            db.insertUnit(presentCollection, 1101, "x");
            db.commit();
        }
        const auto store = openStore();
        fb::FbConnection canon(store->client, ConnectionSettings::read(m_folder->path()).paramsFor(m_folder->filePath("VINAYA.FDB")));
        canon.connect();
        fb::FbTransaction read(canon, {"read", "read_committed", "rec_version"});
        read.start();
        // Called twice on purpose: the second call meets the rows of the first and must add
        // nothing, so the count stays at 205.
        store->FillUnitListIfEmpty(read);
        store->FillUnitListIfEmpty(read);
        UserDb db(*m_folder);
        QCOMPARE(db.scalar("select count(*) from SUTTA_LIST where NIK_SUT = 6").toInt(), vinayaRowsAfter);
        if (vinayaRowsAfter == 205) {
            QCOMPARE(db.scalar("select NAME_SUT_PAL from SUTTA_LIST where NIK_SUT = 6 and NIC_SUT = 1201").toString(),
                     QStringLiteral("Paṭhamapārājikakaṇḍaṃ"));
        }
    }

    // A separate program saves the mark and reports it, and is then killed. SIGKILL cannot be
    // caught, so no destructor runs and no connection is closed in order; the mark must already be
    // in the file when "saved" is printed.
    void markSurvivesAKillRightAfterSaving()
    {
        QProcess saver;
        saver.start(QStringLiteral(MARK_SAVER), {m_folder->path()});
        QVERIFY(saver.waitForStarted());
        QByteArray said;
        // Output may arrive in pieces, so it is gathered until the word is complete. The loop also
        // ends after 30 seconds without output or when the program exits, and the next check then
        // shows its error output.
        while (!said.contains("saved") && saver.waitForReadyRead(30000))
            said += saver.readAllStandardOutput();
        QVERIFY2(said.contains("saved"), saver.readAllStandardError().constData());
        ::kill(static_cast<pid_t>(saver.processId()), SIGKILL);
        QVERIFY(saver.waitForFinished());
        // Shows that the signal ended the program; had it finished by itself first, the test would
        // prove nothing about a kill.
        QCOMPARE(saver.exitStatus(), QProcess::CrashExit);

        const auto store = openStore();
        QVERIFY(store->vIsOKClients);
        store->qryFocus->open();
        QCOMPARE(store->qryFocus->rowCount(), 1);
        QCOMPARE(store->qryFocus->value("NAME_FOC").toString(), QStringLiteral("Ghi chép trước khi tắt"));
    }

    // Two programs on one file: new marks never meet, and an edit that meets
    // a newer write of the same mark says so and loses neither version.
    void secondWriterMeetsTheNewerEdit()
    {
        UserDb seed(*m_folder);
        seed.insertMark(1, 6, 1101, "a");
        seed.insertMark(2, 6, 1101, "b");
        seed.commit();
        // Each store has its own connection and transaction, so they meet only in the file, as two
        // running programs would.
        const auto first = openStore();
        const auto second = openStore();
        QVERIFY(first->vIsOKClients && second->vIsOKClients);

        // The second is writing a new mark and has not committed yet when the first saves one.
        newMark(*second, 1101, QStringLiteral("của thứ hai"));
        // Runs in the second store's transaction and stays uncommitted, so the first cannot see
        // the row. Sequences work outside transactions, which is why the first still draws a
        // different number.
        fb::FbQuery pending(*second->trClientNikaya, "insert into SUTTA_TEXT_FOCUS (ID_FOC, NIK_SUT, NIC_SUT) "
                                                     "values (next value for GEN_SUTTA_TEXT_FOCUS, 6, 1101)");
        pending.execute();
        newMark(*first, 1101, QStringLiteral("mới"));
        first->PostFocus();
        second->trClientNikaya->commitRetaining();
        // Two seeded marks, the one inserted by the statement above and the one the first store
        // posted. The second store's dataset row was never posted and does not count.
        QCOMPARE(seed.ids().size(), 4);

        // Both edit mark 2; the second is writing it at this moment.
        first->qryFocus->reopen();
        // The second still holds its unsaved new mark; it is dropped here so that the dataset can
        // be read again and put on mark 2.
        second->qryFocus->cancel();
        second->qryFocus->reopen();
        QVERIFY(first->qryFocus->locate("ID_FOC", 2));
        QVERIFY(second->qryFocus->locate("ID_FOC", 2));
        // An uncommitted update keeps the row locked in Firebird, so the first store's post runs
        // into a write whose outcome is still open.
        fb::FbQuery locking(*second->trClientNikaya, "update SUTTA_TEXT_FOCUS set NAME_FOC = 'khác' where ID_FOC = 2");
        locking.execute();
        first->qryFocus->edit();
        first->qryFocus->setValue("NAME_FOC", QStringLiteral("sửa"));
        try {
            first->PostFocus();
            QFAIL("the edit wrote over one being written");
        } catch (const MarkConflict &conflict) {
            QCOMPARE(conflict.kind(), MarkConflict::Kind::BeingWritten);
        }
        // The refused edit is still pending, so PostFocus() can be tried again once the other
        // write is over.
        QCOMPARE(first->qryFocus->state(), DataSetState::Edit);
        // Takes back the uncommitted title and frees mark 2. Unlike commitRetaining() above, a
        // rollback ends the transaction, so it is started again for the second store's later work.
        second->trClientNikaya->rollback();
        second->trClientNikaya->start();

        // The first stores its edit; the second's copy of mark 2 is older now.
        first->PostFocus();
        // The second read mark 2 before the first stored its title, so it is editing an outdated
        // copy. No write is open now, hence the conflict is Changed and not BeingWritten.
        second->qryFocus->edit();
        second->qryFocus->setValue("NAME_FOC", QStringLiteral("cũ"));
        try {
            second->PostFocus();
            QFAIL("the stale edit was taken");
        } catch (const MarkConflict &conflict) {
            QCOMPARE(conflict.kind(), MarkConflict::Kind::Changed);
            QCOMPARE(conflict.stored()->title, QStringLiteral("sửa"));
            QCOMPARE(conflict.edited().title, QStringLiteral("cũ"));
            // The message has to show both versions under their own headings, so the reader can
            // compare them before choosing.
            const QString told = second->FailureMessage(conflict);
            QVERIFY(told.contains(QStringLiteral("Bản ở nơi khác:")) && told.contains(QStringLiteral("sửa")));
            QVERIFY(told.contains(QStringLiteral("Bản của bạn (chưa lưu):")) && told.contains(QStringLiteral("cũ")));
        }
        QCOMPARE(second->qryFocus->state(), DataSetState::Edit);
        QCOMPARE(seed.scalar("select NAME_FOC from SUTTA_TEXT_FOCUS where ID_FOC = 2").toString(), QStringLiteral("sửa"));

        // The reader keeps both: theirs where it was, theirs as a new mark.
        second->StoreEditAsNewMark();
        // Mark 2 keeps the first store's title, the refused edit appears exactly once as a mark of
        // its own, and the dataset now stands on that new mark.
        QCOMPARE(seed.scalar("select NAME_FOC from SUTTA_TEXT_FOCUS where ID_FOC = 2").toString(), QStringLiteral("sửa"));
        QCOMPARE(seed.scalar("select count(*) from SUTTA_TEXT_FOCUS where NAME_FOC = 'cũ'").toInt(), 1);
        QCOMPARE(second->qryFocus->value("NAME_FOC").toString(), QStringLiteral("cũ"));
    }

    // The input mixes a bare LF with a CRLF. Both must come out as CRLF, without a doubled CR, and
    // the blank line in the result is the input's own line end followed by the one the wrapper
    // adds.
    void passageFileIsBomAndCrLfLines()
    {
        const QString document = FocusDocument::Wrap(QStringLiteral("<p>Một</p>\n<p>Hai</p>\r\n"));
        const QByteArray expected =
            "\xEF\xBB\xBF<HTML>\r\n<head>\r\n<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\" />\r\n"
            "<body>\r\n<blockquote>\r\n<font face = \"Segoe UI\"><p>M\xE1\xBB\x99t</p>\r\n<p>Hai</p>\r\n\r\n</font>\r\n"
            "</blockquote>\r\n</body>\r\n</head>\r\n</HTML>\r\n";
        QCOMPARE(FocusDocument::FileBytes(document), expected);
        // The first three bytes are the byte order mark, which FileBytes() puts in front and
        // AsWritten() leaves out.
        QCOMPARE(FocusDocument::AsWritten(document).toUtf8(), expected.mid(3));
        QTemporaryDir dir;
        FocusDocument::WriteFile(dir.filePath("tmpfocus.html"), document);
        QCOMPARE(FocusDocument::ReadFile(dir.filePath("tmpfocus.html")), expected);
        // A file that cannot be written must raise an error, not pass as if it had been stored.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, FocusDocument::WriteFile("/no/such/folder/tmpfocus.html", document));
    }

    // Tags vanish without leaving a space, so three paragraphs join into one word, and entities
    // are decoded. Longer text is cut to 62 UTF-16 units, not counting the leading U+FEFF.
    void defaultTitle_data()
    {
        QTest::addColumn<QString>("selection");
        QTest::addColumn<QString>("title"); // after the leading U+FEFF
        const QString longText = QStringLiteral("Vào lúc bấy giờ, đức Phật Thế Tôn ngự tại Verañjā, nơi cội cây Naḷeru.");
        QTest::newRow("long") << "<p>" + longText + "</p>" << longText.left(62);
        QTest::newRow("short") << "<b>Ngắn</b> gọn" << "Ngắn gọn";
        QTest::newRow("three paragraphs") << "<p>Một</p>\n<p>Hai</p>\n<p>Ba</p>" << "MộtHaiBa";
        QTest::newRow("entity") << "Giới &amp; luật" << "Giới & luật";
    }
    void defaultTitle()
    {
        QFETCH(QString, selection);
        QFETCH(QString, title);
        // The title is taken from the complete stored bytes, so the wrapper's own markup must not
        // show up in it. The byte order mark stays at the front of the title, whereas Html()
        // removes it.
        const QByteArray stored = FocusDocument::FileBytes(FocusDocument::Wrap(selection));
        QCOMPARE(FocusDocument::DefaultTitle(stored), QChar(0xFEFF) + title);
        QVERIFY(!FocusDocument::Html(stored).startsWith(QChar(0xFEFF)));
    }
};

int main(int argc, char **argv)
{
    // A QApplication is needed because the store may show message boxes, and it has to exist
    // before any widget. qExec() returns the number of failed tests, so an exit status of 0 means
    // that all passed.
    QApplication app(argc, argv);
    TestMarksStore test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_marksstore.moc"
