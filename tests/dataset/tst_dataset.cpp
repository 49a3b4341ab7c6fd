/*
 * Each test takes a new dataset from marks(), sets the hooks it needs, and drives it as a window
 * would: open, move, edit or append, then post or cancel. Results are checked from two sides: the
 * dataset's own state, row count and current row, and the titles that a second transaction can
 * read. Hooks stop an action by throwing SilentAbort, which passes through to the caller. Because
 * init() restores the three marks before each test, row numbers and titles can be written out as
 * fixed values.
 */
#include "DataSetDatabase.h"
#include "db/DataSet.h"
#include "db/SilentAbort.h"
#include "fb/FbError.h"
#include "fb/FbQuery.h"

#include <QSignalSpy>
#include <QTest>

using data::DataSet;
using data::DataSetState;

// The dataset layer against a small database of its own: reading, moving,
// master-detail, the write cycle with its hooks.
class TestDataSet : public QObject
{
    Q_OBJECT

    DataSetDatabase m_database;

    QStringList committedTitles() { return m_database.committedTitles(); }
    std::unique_ptr<DataSet> marks() { return m_database.marks(); }

private slots:
    // Qt Test calls initTestCase once before the first test and init before every test function.
    void initTestCase() { m_database.create(); }
    void init() { m_database.resetMarks(); }

    void movesAndLocatesByValue()
    {
        auto rows = marks();
        // Attached before open(), so the signal that open() sends is counted too.
        QSignalSpy moved(rows.get(), &DataSet::currentChanged);
        rows->open();
        QCOMPARE(rows->rowCount(), 3);
        // Field names are matched without regard to case.
        QCOMPARE(rows->value("title").toString(), QStringLiteral("first"));
        // prior() on the first row and next() on the last leave the row alone and send no signal,
        // which is why the count at the end is 3.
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
        // An unknown field gives false, like a value that is not found, and does not throw.
        QVERIFY(!rows->locate("NO_SUCH_FIELD", 1));
        QCOMPARE(moved.count(), 3); // open, last, locate
    }

    void replacedSelectTextTakesEffectOnReopen()
    {
        auto rows = marks();
        rows->open();
        rows->close();
        // The text is replaced while the dataset is closed, and the new parameter is given its
        // value before the reopen. Only the third mark has priority 4.
        rows->setSelectSql("select ID, TITLE from MARKS where PRIORITY = :PRIORITY");
        rows->setParam("priority", 4);
        rows->open();
        QCOMPARE(rows->rowCount(), 1);
        QCOMPARE(rows->value("TITLE").toString(), QStringLiteral("third"));
    }

    void detailFollowsTheMastersCurrentRow()
    {
        DataSet books(m_database.transaction());
        books.setSelectSql("select BOOK_ID, NAME from BOOKS order by BOOK_ID");
        data::DataSource booksSource(&books);
        auto detail = marks();
        // :BOOK_ID is not set by hand: it takes its value from the master's field of the same
        // name. Book 1 has two marks, book 2 none and book 3 one, so stepping through the books
        // gives 2, 0 and 1 rows.
        detail->setSelectSql("select ID, TITLE from MARKS where BOOK_ID = :BOOK_ID order by ID");
        detail->setMaster(&booksSource);
        books.open();
        detail->open();
        QCOMPARE(detail->rowCount(), 2);
        books.next(); // book 2 has no marks
        QCOMPARE(detail->rowCount(), 0);
        // An empty result has no current row, so the index is -1 and value() returns an invalid
        // QVariant.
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
        // The hook runs inside append(), so its default is already there when append() returns and
        // the caller can still change it.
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
        // The titles are ordered by ID, so the mark with ID 10 comes last.
        QCOMPARE(committedTitles(), (QStringList{"first", "second", "third", "new"}));
    }

    void silentAbortInTheNewRowHookCancelsTheInsert()
    {
        auto rows = marks();
        rows->onNewRecord = [](DataSet &) { throw SilentAbort(); };
        rows->open();
        // Starting from the last row shows that the cancelled insert returns to the row it came
        // from, index 2, and not to the first.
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
        // The keys are now 1, 3 and 20, so the renamed mark moves to the end.
        QCOMPARE(committedTitles(), (QStringList{"first", "third", "renamed"}));
        QCOMPARE(rows->value("ID").toInt(), 20);
    }

    void silentAbortBeforePostKeepsTheEdit()
    {
        auto rows = marks();
        // Refuses an empty title. Unlike an abort in onNewRecord, which drops the new row, an
        // abort here leaves the dataset in Edit with the typed values, until cancel() brings back
        // the old ones.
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
        // ID is the primary key and 1 belongs to the first mark, so the database rejects the
        // insert. The dataset stays in Insert, where the values could be corrected and posted
        // again; cancel() drops the row.
        rows->setValue("ID", 1); // taken
        rows->setValue("TITLE", "duplicate");
        try {
            rows->post();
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
        bool confirm = false;
        // confirm is captured by reference, so setting it to true below lets the second
        // deleteRecord() through with the same hook.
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
        // The row after the deleted one moves up to index 1 and becomes current.
        QCOMPARE(rows->value("TITLE").toString(), QStringLiteral("third"));
        QCOMPARE(committedTitles(), (QStringList{"first", "third"}));
    }

    void movingAwayPostsTheEdit()
    {
        auto rows = marks();
        rows->open();
        rows->edit();
        rows->setValue("TITLE", "changed");
        // next() posts the pending edit before it moves, so no explicit post() is needed for the
        // change to be committed.
        rows->next();
        QCOMPARE(rows->state(), DataSetState::Browse);
        QCOMPARE(committedTitles(), (QStringList{"changed", "second", "third"}));
    }

    void refreshRereadsTheCurrentRow()
    {
        auto rows = marks();
        rows->open();
        rows->locate("ID", 3);
        // Changes the row behind the dataset's back but in the same transaction, so refresh() can
        // see it without a commit. Until then value() answers from the rows already fetched.
        fb::FbQuery(m_database.transaction(), "update MARKS set TITLE = 'outside' where ID = 3").execute();
        QCOMPARE(rows->value("TITLE").toString(), QStringLiteral("third"));
        rows->refresh();
        QCOMPARE(rows->value("TITLE").toString(), QStringLiteral("outside"));
        // Only the row's values are read again, through the refresh statement with :ID = 3; the
        // position stays.
        QCOMPARE(rows->currentRow(), 2);
    }
};

QTEST_MAIN(TestDataSet)
#include "tst_dataset.moc"
