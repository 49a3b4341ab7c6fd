/*
 * Checks that controls bound to one field follow the dataset and each other while a row is edited,
 * cancelled and left, and that a tree model over a parent column nests rows and marks the current
 * one. The database is created once and its marks are reset before each test. Both tests attach
 * the source and its listeners before opening the dataset, so the open itself has to fill them.
 */
#include "DataSetDatabase.h"
#include "data/DataSetModels.h"
#include "data/FieldLink.h"
#include "db/DataSet.h"

#include <QFont>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

using data::DataSet;
using data::DataSetState;

// What the windows put on a dataset: controls bound to a field, and the tree
// model over a self-joined table.
class TestDataSetBindings : public QObject
{
    Q_OBJECT

    DataSetDatabase m_database;

private slots:
    void initTestCase() { m_database.create(); }
    void init() { m_database.resetMarks(); }

    void boundControlsOfTwoWindowsEditTheSameRow()
    {
        auto rows = m_database.marks();
        data::DataSource source(rows.get());
        QLineEdit inEditor;
        QLineEdit inBrowser;
        new data::FieldLink(&source, "TITLE", &inEditor);
        new data::FieldLink(&source, "TITLE", &inBrowser);
        // No row exists before the open, so a bound edit has to refuse input until then.
        QVERIFY(!inEditor.isEnabled());
        rows->open();
        QCOMPARE(inBrowser.text(), QStringLiteral("first"));
        QTest::keyClicks(&inEditor, "!");
        QCOMPARE(rows->state(), DataSetState::Edit);
        QCOMPARE(inBrowser.text(), QStringLiteral("first!"));
        // The typed character was not posted, so cancelling must bring the stored text back into
        // the edit it was typed in.
        rows->cancel();
        QCOMPARE(inEditor.text(), QStringLiteral("first"));
        rows->next();
        QCOMPARE(inBrowser.text(), QStringLiteral("second"));
    }

    void treeModelNestsRowsAndBoldsTheCurrentOne()
    {
        DataSet books(m_database.transaction());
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
        // Attached after the open, so that it counts only the signals caused by the move below.
        QSignalSpy changed(&tree, &QAbstractItemModel::dataChanged);
        tree.setCurrentFromIndex(parajika);
        QCOMPARE(books.value("NAME").toString(), QStringLiteral("Pārājika"));
        QVERIFY(!vinaya.data(Qt::FontRole).isValid());
        QVERIFY(parajika.data(Qt::FontRole).value<QFont>().bold());
        // One signal for the row that loses its bold font and one for the row that gains it.
        QCOMPARE(changed.count(), 2);
        QCOMPARE(tree.currentIndex(), parajika);
    }
};

QTEST_MAIN(TestDataSetBindings)
#include "tst_datasetbindings.moc"
