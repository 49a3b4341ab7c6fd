/*
 * Supplies the database that the dataset tests run on. create() must come first, since the other
 * methods use pointers that it fills; after that resetMarks() can restore the starting rows before
 * a test. The datasets work in one shared transaction, while committedTitles() reads through a
 * second one, which is how a test tells a committed change from a pending one.
 */
#pragma once

#include "TestProgramFolder.h"
#include "db/DataSet.h"
#include "fb/FbConnection.h"
#include "fb/FbQuery.h"
#include "fb/FbTransaction.h"

#include <QStringList>

#include <memory>

// A small database of books in a tree and marks on them, for the dataset
// suites: the connection, one transaction, and the marks dataset as the
// windows configure theirs.
class DataSetDatabase
{
public:
    // Firebird settings: a conflicting write fails at once instead of waiting, and a read takes
    // the latest committed version of a row even while another transaction is changing it.
    static inline const QStringList TransactionWords = {"write", "isc_tpb_nowait", "read_committed", "rec_version"};

    void create()
    {
        fb::ConnectionParams params;
        params.database = m_folder.filePath("DATASET.FDB");
        params.user = "SYSDBA";
        m_db = std::make_unique<fb::FbConnection>(m_folder.client(), params);
        m_db->create();
        // The tables are made through the connection before the transaction starts, so the inserts
        // below find them in place.
        m_db->executeImmediate("create table BOOKS (BOOK_ID integer not null primary key, NAME varchar(40), "
                               "PARENT_ID integer)");
        m_db->executeImmediate("create table MARKS (ID integer not null primary key, TITLE varchar(40), "
                               "PRIORITY integer, BOOK_ID integer)");
        m_tr = std::make_unique<fb::FbTransaction>(*m_db, TransactionWords);
        m_tr->start();
        // A parent of -1 marks a top-level book. Book 4 names parent 99, which does not exist.
        fb::FbQuery(*m_tr, "insert into BOOKS values (1, 'Vinaya', -1)").execute();
        fb::FbQuery(*m_tr, "insert into BOOKS values (2, 'Suttanta', -1)").execute();
        fb::FbQuery(*m_tr, "insert into BOOKS values (3, 'Pārājika', 1)").execute();
        fb::FbQuery(*m_tr, "insert into BOOKS values (4, 'Lost', 99)").execute();
        m_tr->commitRetaining();
    }

    // The three marks every case starts from.
    void resetMarks()
    {
        // With no where clause this also clears rows that an earlier test added or renumbered.
        fb::FbQuery(*m_tr, "delete from MARKS").execute();
        fb::FbQuery(*m_tr, "insert into MARKS values (1, 'first', 2, 1)").execute();
        fb::FbQuery(*m_tr, "insert into MARKS values (2, 'second', 2, 1)").execute();
        fb::FbQuery(*m_tr, "insert into MARKS values (3, 'third', 4, 3)").execute();
        m_tr->commitRetaining();
    }

    fb::FbConnection &connection() { return *m_db; }
    fb::FbTransaction &transaction() { return *m_tr; }

    // What another reader sees: only committed rows.
    QStringList committedTitles()
    {
        fb::FbTransaction other(*m_db, TransactionWords);
        other.start();
        fb::FbQuery query(other, "select TITLE from MARKS order by ID");
        QStringList titles;
        for (const auto &row : query.fetchAll())
            titles << row.at(0).toString();
        other.commit();
        return titles;
    }

    std::unique_ptr<data::DataSet> marks()
    {
        auto rows = std::make_unique<data::DataSet>(*m_tr);
        rows->setSelectSql("select ID, TITLE, PRIORITY, BOOK_ID from MARKS order by ID");
        rows->setInsertSql("insert into MARKS (ID, TITLE, PRIORITY, BOOK_ID) values (:ID, :TITLE, :PRIORITY, :BOOK_ID)");
        // :OLD_ID carries the key as it was before the edit and :ID the new one, so the key itself
        // can be changed. BOOK_ID is left out, so an edit to it would not reach the table.
        rows->setUpdateSql("update MARKS set ID = :ID, TITLE = :TITLE, PRIORITY = :PRIORITY where ID = :OLD_ID");
        rows->setDeleteSql("delete from MARKS where ID = :OLD_ID");
        rows->setRefreshSql("select ID, TITLE, PRIORITY, BOOK_ID from MARKS where ID = :ID");
        // A post or delete is committed at once, which lets committedTitles() see it.
        rows->setAutoCommit(true);
        return rows;
    }

private:
    TestProgramFolder m_folder;
    std::unique_ptr<fb::FbConnection> m_db;
    std::unique_ptr<fb::FbTransaction> m_tr;
};
