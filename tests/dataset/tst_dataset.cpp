/*
 * Drives DataSet through a live Firebird database, so the SQL, the hooks and the commits are real.
 * initTestCase creates the tables and starts one long-lived transaction, and init puts the same
 * three MARKS rows back before each test. A test takes a closed dataset from marks(), sets its
 * hooks or SQL, opens it, and often compares the outcome with committedTitles(), which reads
 * through a second transaction. The BOOKS rows are written once, and no test changes them.
 */
#include "TestProgramFolder.h"
#include "data/DataSet.h"
#include "data/DataSetModels.h"
#include "data/FieldLink.h"
#include "fb/FbConnection.h"
#include "fb/FbError.h"
#include "fb/FbQuery.h"
#include "fb/FbTransaction.h"
#include "shared/ErrorReport.h"

#include <QFont>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

using data::DataSet;
using data::DataSetState;

namespace {

// Both transactions of a test run at once on these settings. Read committed with record versions
// lets the second reader get the last committed version of a row while the first transaction still
// holds a newer one, and nowait makes a lock conflict fail at once instead of hanging the test
// run.
const QStringList TransactionWords = {"write", "isc_tpb_nowait", "read_committed", "rec_version"};

} // namespace

// The dataset layer against a small database of its own: reading, moving,
// master-detail, the write cycle with its hooks, bound controls and models.
class TestDataSet : public QObject
{
    Q_OBJECT

    TestProgramFolder m_folder;
    std::unique_ptr<fb::FbConnection> m_db;
    // Members are destroyed in reverse order, so the transaction goes before the connection it was
    // built on, and both go before the folder with the database file. Keep this order of
    // declaration.
    std::unique_ptr<fb::FbTransaction> m_tr;

    // What another reader sees: only committed rows.
    QStringList committedTitles()
    {
        // A change still pending in m_tr stays out of this list, so a changed title found here
        // proves that the dataset committed it.
        fb::FbTransaction other(*m_db, TransactionWords);
        other.start();
        fb::FbQuery query(other, "select TITLE from MARKS order by ID");
        QStringList titles;
        for (const auto &row : query.fetchAll())
            titles << row.at(0).toString();
        other.commit();
        return titles;
    }

    // Returns the dataset closed, so that a test can still replace its SQL or attach hooks. The
    // statements take their parameters from the fields of the row by name, and the OLD_ prefix
    // gives the value from before the edit. Auto-commit spares the tests a commit of their own
    // after a post or a delete.
    std::unique_ptr<DataSet> marks()
    {
        auto rows = std::make_unique<DataSet>(*m_tr);
        rows->setSelectSql("select ID, TITLE, PRIORITY, BOOK_ID from MARKS order by ID");
        rows->setInsertSql("insert into MARKS (ID, TITLE, PRIORITY, BOOK_ID) values (:ID, :TITLE, :PRIORITY, :BOOK_ID)");
        rows->setUpdateSql("update MARKS set ID = :ID, TITLE = :TITLE, PRIORITY = :PRIORITY where ID = :OLD_ID");
        rows->setDeleteSql("delete from MARKS where ID = :OLD_ID");
        rows->setRefreshSql("select ID, TITLE, PRIORITY, BOOK_ID from MARKS where ID = :ID");
        rows->setAutoCommit(true);
        return rows;
    }

private slots:
    void initTestCase()
    {
        fb::ConnectionParams params;
        params.database = m_folder.filePath("DATASET.FDB");
        params.user = "SYSDBA";
        m_db = std::make_unique<fb::FbConnection>(m_folder.client(), params);
        m_db->create();
        m_db->executeImmediate("create table BOOKS (BOOK_ID integer not null primary key, NAME varchar(40), "
                               "PARENT_ID integer)");
        m_db->executeImmediate("create table MARKS (ID integer not null primary key, TITLE varchar(40), "
                               "PRIORITY integer, BOOK_ID integer)");
        m_tr = std::make_unique<fb::FbTransaction>(*m_db, TransactionWords);
        m_tr->start();
        // Parent -1 stands for a top-level book, book 3 lies under book 1, and book 4 names a
        // parent 99 that does not exist.
        fb::FbQuery(*m_tr, "insert into BOOKS values (1, 'Vinaya', -1)").execute();
        fb::FbQuery(*m_tr, "insert into BOOKS values (2, 'Suttanta', -1)").execute();
        fb::FbQuery(*m_tr, "insert into BOOKS values (3, 'Pārājika', 1)").execute();
        fb::FbQuery(*m_tr, "insert into BOOKS values (4, 'Lost', 99)").execute();
        // Commits but keeps the transaction active, so m_tr serves the later tests without another
        // start().
        m_tr->commitRetaining();
    }

    void init()
    {
        // Clears whatever the test before committed or left pending in m_tr. After the inserts
        // book 1 has two marks, book 3 has one and book 2 has none.
        fb::FbQuery(*m_tr, "delete from MARKS").execute();
        fb::FbQuery(*m_tr, "insert into MARKS values (1, 'first', 2, 1)").execute();
        fb::FbQuery(*m_tr, "insert into MARKS values (2, 'second', 2, 1)").execute();
        fb::FbQuery(*m_tr, "insert into MARKS values (3, 'third', 4, 3)").execute();
        m_tr->commitRetaining();
    }

    void movesAndLocatesByValue()
    {
        auto rows = marks();
        QSignalSpy moved(rows.get(), &DataSet::currentChanged);
        rows->open();
        QCOMPARE(rows->rowCount(), 3);
        QCOMPARE(rows->value("title").toString(), QStringLiteral("first"));
        rows->prior();
        QCOMPARE(rows->currentRow(), 0);
        rows->last();
        rows->next();
        QCOMPARE(rows->currentRow(), 2);
        // A locate by a number of another width, and a miss that keeps the row.
        QVERIFY(rows->locate("ID", QVariant::fromValue<qlonglong>(2)));
        QCOMPARE(rows->value("TITLE").toString(), QStringLiteral("second"));
        QVERIFY(!rows->locate("ID", 42));
        QCOMPARE(rows->currentRow(), 1);
        QVERIFY(!rows->locate("NO_SUCH_FIELD", 1));
        // prior() on the first row, next() on the last and the two failed locates leave the row
        // where it is and send no signal.
        QCOMPARE(moved.count(), 3); // open, last, locate
    }

    void replacedSelectTextTakesEffectOnReopen()
    {
        auto rows = marks();
        rows->open();
        rows->close();
        rows->setSelectSql("select ID, TITLE from MARKS where PRIORITY = :PRIORITY");
        // Parameter names ignore case. Priority 4 belongs to the third mark alone, so one row
        // proves that the new text ran.
        rows->setParam("priority", 4);
        rows->open();
        QCOMPARE(rows->rowCount(), 1);
        QCOMPARE(rows->value("TITLE").toString(), QStringLiteral("third"));
    }

    void detailFollowsTheMastersCurrentRow()
    {
        DataSet books(*m_tr);
        books.setSelectSql("select BOOK_ID, NAME from BOOKS order by BOOK_ID");
        data::DataSource booksSource(&books);
        auto detail = marks();
        // The parameter is named after a field of the master and the test never sets it: the value
        // comes from the master's current row, and a move there runs the detail again. Books 1, 2
        // and 3 thus give two rows, none and one.
        detail->setSelectSql("select ID, TITLE from MARKS where BOOK_ID = :BOOK_ID order by ID");
        detail->setMaster(&booksSource);
        books.open();
        detail->open();
        QCOMPARE(detail->rowCount(), 2);
        books.next(); // book 2 has no marks
        QCOMPARE(detail->rowCount(), 0);
        // An empty result has no current row, and reading a field then gives an invalid QVariant
        // instead of failing.
        QCOMPARE(detail->currentRow(), -1);
        QVERIFY(!detail->value("TITLE").isValid());
        books.next();
        QCOMPARE(detail->value("TITLE").toString(), QStringLiteral("third"));
        // A closed detail stays closed while the master moves.
        detail->close();
        books.first();
        QVERIFY(!detail->isActive());
    }

    void appendPostsThroughTheInsertTextAndCommits()
    {
        auto rows = marks();
        // Runs inside append(), so its value is already there when append() returns and the test
        // sets just the other fields.
        rows->onNewRecord = [](DataSet &row) { row.setValue("PRIORITY", 2); };
        rows->open();
        rows->append();
        QCOMPARE(rows->state(), DataSetState::Insert);
        QCOMPARE(rows->value("PRIORITY").toInt(), 2);
        rows->setValue("ID", 10);
        rows->setValue("TITLE", "new");
        rows->setValue("BOOK_ID", 3);
        rows->post();
        QCOMPARE(rows->state(), DataSetState::Browse);
        QCOMPARE(rows->rowCount(), 4);
        QCOMPARE(rows->value("ID").toInt(), 10);
        QCOMPARE(committedTitles(), (QStringList{"first", "second", "third", "new"}));
    }

    void silentAbortInTheNewRowHookCancelsTheInsert()
    {
        auto rows = marks();
        rows->onNewRecord = [](DataSet &) { throw SilentAbort(); };
        rows->open();
        // Leaves row 0 first, so that ending on row 2 shows the old position restored, not a reset
        // to the start.
        rows->last();
        QVERIFY_THROWS_EXCEPTION(SilentAbort, rows->append());
        QCOMPARE(rows->state(), DataSetState::Browse);
        QCOMPARE(rows->rowCount(), 3);
        QCOMPARE(rows->currentRow(), 2);
    }

    void editPostsWithOldValues()
    {
        auto rows = marks();
        rows->open();
        rows->locate("ID", 2);
        rows->edit();
        rows->setValue("ID", 20); // the key itself changes: the update finds the row by OLD_ID
        rows->setValue("TITLE", "renamed");
        rows->post();
        // Sorted by ID, the keys are now 1, 3 and 20, which moves the renamed row to the end.
        QCOMPARE(committedTitles(), (QStringList{"first", "third", "renamed"}));
        QCOMPARE(rows->value("ID").toInt(), 20);
    }

    void silentAbortBeforePostKeepsTheEdit()
    {
        auto rows = marks();
        // The hook sees the new value through the dataset itself. Its exception leaves post()
        // before anything is written, and the row stays in edit for another try or a cancel.
        rows->beforePost = [](DataSet &row) {
            if (row.value("TITLE").toString().isEmpty())
                throw SilentAbort();
        };
        rows->open();
        rows->edit();
        rows->setValue("TITLE", QString());
        QVERIFY_THROWS_EXCEPTION(SilentAbort, rows->post());
        QCOMPARE(rows->state(), DataSetState::Edit);
        rows->cancel();
        QCOMPARE(rows->value("TITLE").toString(), QStringLiteral("first"));
        QCOMPARE(committedTitles(), (QStringList{"first", "second", "third"}));
    }

    void databaseErrorLeavesTheInsertOpen()
    {
        auto rows = marks();
        rows->open();
        rows->append();
        rows->setValue("ID", 1); // taken
        rows->setValue("TITLE", "duplicate");
        try {
            rows->post();
            // QFAIL also leaves the function, so the checks below the catch run only after post()
            // has thrown.
            QFAIL("a duplicate key was posted");
        } catch (const fb::FbError &error) {
            QVERIFY(!error.text().isEmpty());
        }
        QCOMPARE(rows->state(), DataSetState::Insert);
        rows->cancel();
        QCOMPARE(rows->rowCount(), 3);
        QCOMPARE(committedTitles(), (QStringList{"first", "second", "third"}));
    }

    void deleteAsksItsHookFirst()
    {
        auto rows = marks();
        // Captured by reference, so the same hook refuses the first delete and lets the second
        // through.
        bool confirm = false;
        rows->beforeDelete = [&confirm](DataSet &) {
            if (!confirm)
                throw SilentAbort();
        };
        rows->open();
        rows->next();
        QVERIFY_THROWS_EXCEPTION(SilentAbort, rows->deleteRecord());
        QCOMPARE(rows->rowCount(), 3);
        confirm = true;
        rows->deleteRecord();
        QCOMPARE(rows->rowCount(), 2);
        QCOMPARE(rows->value("TITLE").toString(), QStringLiteral("third"));
        QCOMPARE(committedTitles(), (QStringList{"first", "third"}));
    }

    void movingAwayPostsTheEdit()
    {
        auto rows = marks();
        rows->open();
        rows->edit();
        rows->setValue("TITLE", "changed");
        // No post() is called here: next() does it before it leaves the row.
        rows->next();
        QCOMPARE(rows->state(), DataSetState::Browse);
        QCOMPARE(committedTitles(), (QStringList{"changed", "second", "third"}));
    }

    void refreshRereadsTheCurrentRow()
    {
        auto rows = marks();
        rows->open();
        rows->locate("ID", 3);
        // Runs in the dataset's own transaction and is not committed, yet a refresh can see it.
        // The dataset shows its stored copy until then.
        fb::FbQuery(*m_tr, "update MARKS set TITLE = 'outside' where ID = 3").execute();
        QCOMPARE(rows->value("TITLE").toString(), QStringLiteral("third"));
        rows->refresh();
        QCOMPARE(rows->value("TITLE").toString(), QStringLiteral("outside"));
        QCOMPARE(rows->currentRow(), 2);
    }

    void boundControlsOfTwoWindowsEditTheSameRow()
    {
        auto rows = marks();
        data::DataSource source(rows.get());
        QLineEdit inEditor;
        QLineEdit inBrowser;
        new data::FieldLink(&source, "TITLE", &inEditor);
        new data::FieldLink(&source, "TITLE", &inBrowser);
        QVERIFY(!inEditor.isEnabled());
        rows->open();
        QCOMPARE(inBrowser.text(), QStringLiteral("first"));
        // Typing puts the dataset into edit without a call to edit(). The other control follows
        // before anything is posted, because both are linked to the same field of one source.
        QTest::keyClicks(&inEditor, "!");
        QCOMPARE(rows->state(), DataSetState::Edit);
        QCOMPARE(inBrowser.text(), QStringLiteral("first!"));
        rows->cancel();
        QCOMPARE(inEditor.text(), QStringLiteral("first"));
        rows->next();
        QCOMPARE(inBrowser.text(), QStringLiteral("second"));
    }

    void treeModelNestsRowsAndBoldsTheCurrentOne()
    {
        DataSet books(*m_tr);
        books.setSelectSql("select BOOK_ID, NAME, PARENT_ID from BOOKS order by BOOK_ID");
        data::DataSource source(&books);
        data::DataSetTreeModel tree(&source, {"NAME"}, "BOOK_ID", "PARENT_ID", -1);
        books.open();
        // Vinaya, Suttanta and the orphan at the top; Pārājika under Vinaya.
        QCOMPARE(tree.rowCount(), 3);
        const QModelIndex vinaya = tree.index(0, 0);
        QCOMPARE(vinaya.data().toString(), QStringLiteral("Vinaya"));
        QCOMPARE(tree.rowCount(vinaya), 1);
        const QModelIndex parajika = tree.index(0, 0, vinaya);
        QCOMPARE(parajika.data().toString(), QStringLiteral("Pārājika"));
        QCOMPARE(tree.parent(parajika), vinaya);
        QCOMPARE(tree.index(2, 0).data().toString(), QStringLiteral("Lost"));

        QVERIFY(vinaya.data(Qt::FontRole).value<QFont>().bold());
        QSignalSpy changed(&tree, &QAbstractItemModel::dataChanged);
        tree.setCurrentFromIndex(parajika);
        QCOMPARE(books.value("NAME").toString(), QStringLiteral("Pārājika"));
        // A row that is not current gives no font at all, so a view falls back to its own.
        QVERIFY(!vinaya.data(Qt::FontRole).isValid());
        QVERIFY(parajika.data(Qt::FontRole).value<QFont>().bold());
        // One signal for the row that loses the bold font and one for the row that gains it.
        QCOMPARE(changed.count(), 2);
        QCOMPARE(tree.currentIndex(), parajika);
    }
};

QTEST_MAIN(TestDataSet)
#include "tst_dataset.moc"
