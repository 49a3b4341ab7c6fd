#pragma once

#include "ResultGroups.h"
#include "shared/InterfaceLanguage.h"

#include <QAbstractItemModel>

class SearchResultTable;

// The results by book and chapter, over the flat result table: a book's and
// a chapter's row tells its units and hits, a unit's row is the table's row.
class SearchResultGroups : public QAbstractItemModel
{
    Q_OBJECT

public:
    enum Column { TITLE, HIT_COUNT, SAMPLE_TEXT, ColumnCount };
    // Of a unit's row: its row in the result table; -1 on a group's row.
    static constexpr int ResultRowRole = Qt::UserRole + 10;

    // Titles in Pali for the Pali texts, in Vietnamese otherwise, as the list's title column.
    enum class Titles { Vietnamese, Pali, English };

    explicit SearchResultGroups(SearchResultTable &table, QObject *parent = nullptr);

    void setGroups(QVector<ResultGroup> groups, Titles titles, InterfaceLanguage language);
    void clear();
    // A group's caption: "Bộ Pācittiya — 41 bài, 318 lần".
    static QString Caption(const ResultGroup &group, Titles titles, InterfaceLanguage language);

    // The index of a result row (column TITLE).
    QModelIndex indexOfRow(int resultRow) const;
    const QVector<ResultGroup> &groups() const { return m_groups; }

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    struct Node
    {
        int parent = -1;      // node index; -1 under the root
        int rowInParent = 0;
        const ResultGroup *group = nullptr; // null for a unit
        int resultRow = -1;                 // a unit's row in the table
        QVector<int> children;
    };

    void build();
    int nodeOf(const QModelIndex &index) const;
    void tableDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight);

    SearchResultTable &m_table;
    QVector<ResultGroup> m_groups;
    Titles m_titles = Titles::Vietnamese;
    InterfaceLanguage m_language = InterfaceLanguage::Vietnamese;
    QVector<Node> m_nodes;
    QVector<int> m_top;
    QVector<int> m_nodeOfRow;
};
