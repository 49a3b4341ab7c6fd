/*
 * Tests the SQL behind the canon tree and the reading of a single unit, and how a stored language
 * code is read back. initTestCase builds the database once and opens one connection and one
 * transaction, which the query tests share and only fetch from. treeRows runs the tree statement
 * for two of these tests and leaves its column names in m_columns. The language test takes another
 * path: it writes a setting and opens a TfrmVinayaDM on the program folder.
 */
#include "TestProgramFolder.h"
#include "TestRegistry.h"
#include "canon/CanonQueries.h"
#include "canon/CanonTree.h"
#include "canon/VinayaDM.h"
#include "shared/Context.h"
#include "fb/FbConnection.h"
#include "fb/FbQuery.h"
#include "fb/FbTransaction.h"
#include "settings/SettingsStore.h"

#include <QTest>

#include <optional>

// The merged tree rows and the unit query, run against a database built from
// the sample corpus.
class TestCanon : public QObject
{
    Q_OBJECT

    TestProgramFolder m_folder;
    // Members are destroyed in reverse order, so the transaction goes before the connection it was
    // built on, and both go before the folder that holds the database file. Keep this order.
    std::unique_ptr<fb::FbConnection> m_db;
    std::unique_ptr<fb::FbTransaction> m_tr;
    QStringList m_columns;

    // The tree statement as the main window runs it, filtered on a title column when one is given.
    QHash<QString, QVariantList> treeRows(std::optional<CanonTree::TitleColumn> column = {},
                                          const QString &filterText = QString())
    {
        // SEARCH_TEXT belongs to the filter clause, so its value is set only when the clause has
        // been added.
        fb::FbQuery tree(*m_tr, CanonQueries::Tree + (column ? CanonTree::FilterClause(*column) : QString()));
        if (column)
            tree.setParam("SEARCH_TEXT", CanonTree::SearchTextValue(filterText));
        // insert() replaces an earlier row with the same key, so two rows sharing a TREE_ID would
        // show as a smaller count in mergesHeadingsAndUnits.
        QHash<QString, QVariantList> rows;
        for (const auto &row : tree.fetchAll())
            rows.insert(row.at(tree.columnIndex("TREE_ID")).toString(), QVariantList(row.begin(), row.end()));
        m_columns = tree.columnNames();
        return rows;
    }

private slots:
    void initTestCase()
    {
        // The corpus has to be built before connect(), which opens the database file made from it.
        m_folder.buildCanon();
        fb::ConnectionParams params;
        params.database = m_folder.filePath("VINAYA.FDB");
        params.user = "SYSDBA";
        m_db = std::make_unique<fb::FbConnection>(m_folder.client(), params);
        m_db->connect();
        m_tr = std::make_unique<fb::FbTransaction>(*m_db, QStringList{"write", "isc_tpb_nowait", "read_committed",
                                                                      "rec_version"});
        m_tr->start();
        m_folder.writeConnectionSettings();
    }

    void mergesHeadingsAndUnits()
    {
        const auto rows = treeRows();
        // The fixed positions used below rest on this column order: 0 is ID_VIC, 2 is P_TREE_ID, 5
        // is NAME_VIC_ENG and 6 is NUMBER_VIC.
        QCOMPARE(m_columns, (QStringList{"ID_VIC", "TREE_ID", "P_TREE_ID", "NAME_VIC_VIE", "NAME_VIC_PAL",
                                         "NAME_VIC_ENG", "NUMBER_VIC"}));
        // Five headings and four units.
        QCOMPARE(rows.size(), 5 + 4);
        // Heading 3 under heading 2: id 1003, keys as text.
        QCOMPARE(rows["3"].at(0).toInt(), 1003);
        QCOMPARE(rows["3"].at(2).toString(), QStringLiteral("2"));
        QCOMPARE(rows["3"].at(6).toInt(), 0);
        QCOMPARE(rows["1"].at(2).toString(), QStringLiteral("-1"));
        // Unit 1 under heading 3: TREE_ID is ID_VIC then ID_VIT.
        QCOMPARE(rows["13"].at(0).toInt(), 1);
        QCOMPARE(rows["13"].at(2).toString(), QStringLiteral("3"));
        QCOMPARE(rows["13"].at(3).toString(), QStringLiteral("Chương Verañja"));
        QCOMPARE(rows["13"].at(6).toInt(), 1);
        // A unit without an English title shows its Pali title there.
        QCOMPARE(rows["22"].at(5).toString(), QStringLiteral("Paṭhamapārājikaṃ"));
        QCOMPARE(rows["32"].at(5).toString(), QStringLiteral("The second rule"));
    }

    void filterRestrictsUnitsOnly_data()
    {
        QTest::addColumn<CanonTree::TitleColumn>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("units");
        // Capitals typed here still find unit 22, whose title is Paṭhamapārājikaṃ: the match
        // ignores case, for letters with diacritics too, and may start inside a word.
        QTest::newRow("Pali titles") << CanonTree::TitleColumn::Pali << "PĀRĀJIKA" << QStringList{"22", "32"};
        QTest::newRow("Vietnamese titles") << CanonTree::TitleColumn::Vietnamese << "thứ"
                                           << QStringList{"22", "32", "44"};
        // Units without an English title of their own are not found by it.
        QTest::newRow("English titles") << CanonTree::TitleColumn::English << "rule" << QStringList{"32"};
        // The underscore stands for one character, as in SQL LIKE.
        QTest::newRow("a wildcard typed") << CanonTree::TitleColumn::Pali << "d_tiya" << QStringList{"32"};
    }
    void filterRestrictsUnitsOnly()
    {
        QFETCH(CanonTree::TitleColumn, column);
        QFETCH(QString, typed);
        QFETCH(QStringList, units);
        const auto rows = treeRows(column, typed);
        QStringList found;
        int headings = 0;
        for (const auto &row : rows) {
            // Heading ids start at 1000 (heading 3 has 1003), so ID_VIC alone tells the two kinds
            // apart.
            if (row.at(0).toInt() >= 1000)
                ++headings;
            else
                found << row.at(1).toString();
        }
        // QHash gives its rows in no fixed order, so the ids are sorted as text to match the
        // expected lists.
        found.sort();
        QCOMPARE(headings, 5);
        QCOMPARE(found, units);
    }

    void unitQueryReturnsTheUnitAndNothingForAHeading_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("found");
        QTest::newRow("unit") << 3 << true;
        // 1003 is the ID_VIC that the tree gives heading 3. Looking it up as a unit must give no
        // row rather than an error.
        QTest::newRow("heading") << 1003 << false;
    }
    void unitQueryReturnsTheUnitAndNothingForAHeading()
    {
        QFETCH(int, id);
        QFETCH(bool, found);
        fb::FbQuery unit(*m_tr, CanonQueries::Unit);
        unit.setParam("ID_VIC", id);
        const auto rows = unit.fetchAll();
        QCOMPARE(rows.isEmpty(), !found);
        if (found) {
            QVERIFY(unit.columnIndex("CONTENT_VIC_PAL_VIE") >= 0);
            QVERIFY(rows.first().at(unit.columnIndex("CONTENT_VIC_VIE")).toByteArray().contains("Rājagaha"));
            // Unit 3 has an English title, as row 32 of the tree shows, but no English text: the
            // column comes back null.
            QVERIFY(rows.first().at(unit.columnIndex("CONTENT_VIC_ENG")).isNull());
        }
    }

    // The settings store keeps the stored code; the module, which knows the
    // languages, reads one that names none as the default.
    void storedContentLanguage_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("read");
        QTest::newRow("Pali") << 0 << 0;
        QTest::newRow("English") << 2 << 2;
        QTest::newRow("bilingual") << 10 << 10;
        // Code 3 names no language, so the module reads it as 1, while the other three codes come
        // back as written.
        QTest::newRow("no language") << 3 << 1;
    }
    void storedContentLanguage()
    {
        QFETCH(int, stored);
        QFETCH(int, read);
        // Built before the setting is written and, as locals are destroyed in reverse order, still
        // there when the module is torn down.
        const TestRegistry registry;
        WriteLanguageSutta(stored, InterfaceLanguage::Vietnamese);
        Context context;
        TfrmVinayaDM canon(context);
        QVERIFY(canon.open(m_folder.filePath("Kelmora")));
        QCOMPARE(canon.vLanguageSutta, read);
    }
};

QTEST_GUILESS_MAIN(TestCanon)
#include "tst_canon.moc"
