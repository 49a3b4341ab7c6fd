/*
 * Presents the flat result table as a tree of books, chapters and units. setGroups stores the
 * groups and build flattens them into m_nodes, where a node's position is its identity; the model
 * indexes made here carry that position plus one as their internal id, which is how index, parent,
 * rowCount and data get back to the node. Unit rows keep no text of their own: data reads it from
 * the table, and tableDataChanged passes the table's changes on. The table must already hold its
 * new rows when setGroups is called, because build sizes its row lookup by the table's row count.
 */
#include "SearchResultGroups.h"

#include "SearchResultTable.h"
#include "SearchTexts.h"

SearchResultGroups::SearchResultGroups(SearchResultTable &table, QObject *parent)
    : QAbstractItemModel(parent), m_table(table)
{
    connect(&m_table, &QAbstractItemModel::dataChanged, this, &SearchResultGroups::tableDataChanged);
}

void SearchResultGroups::setGroups(QVector<ResultGroup> groups, Titles titles, InterfaceLanguage language)
{
    beginResetModel();
    // The nodes keep raw pointers into m_groups, so the groups are replaced and the nodes rebuilt
    // within one reset; changing m_groups without build would leave those pointers dangling.
    m_groups = std::move(groups);
    m_titles = titles;
    m_language = language;
    build();
    endResetModel();
}

void SearchResultGroups::clear()
{
    setGroups({}, m_titles, m_language);
}

void SearchResultGroups::build()
{
    m_nodes.clear();
    m_top.clear();
    m_nodeOfRow.fill(-1, m_table.rowCount());
    const auto add = [this](int parent, const ResultGroup *group, int resultRow) {
        // This reference is used only until the append to m_nodes below, which may move the nodes
        // and their child lists; that is why the list is looked up again afterwards.
        QVector<int> &siblings = parent < 0 ? m_top : m_nodes[parent].children;
        const int node = int(m_nodes.size());
        m_nodes.append(Node{parent, int(siblings.size()), group, resultRow, {}});
        (parent < 0 ? m_top : m_nodes[parent].children).append(node);
        if (resultRow >= 0 && resultRow < m_nodeOfRow.size())
            m_nodeOfRow[resultRow] = node;
        return node;
    };
    // Nodes are numbered depth first. A book with chapters of 3 and 1 rows and one row of its own
    // gives book 0, chapter 1, units 2 to 4, chapter 5, unit 6 and unit 7; nodes 1, 5 and 7 are
    // rows 0, 1 and 2 under the book.
    for (const ResultGroup &book : std::as_const(m_groups)) {
        const int bookNode = add(-1, &book, -1);
        for (const ResultGroup &chapter : book.chapters) {
            const int chapterNode = add(bookNode, &chapter, -1);
            for (const int row : chapter.rows)
                add(chapterNode, nullptr, row);
        }
        for (const int row : book.rows)
            add(bookNode, nullptr, row);
    }
}

QString SearchResultGroups::Caption(const ResultGroup &group, Titles titles, InterfaceLanguage language)
{
    // An empty English title falls back to the Vietnamese one; a Pali title is taken as it is.
    const QString title = titles == Titles::Pali ? group.titles.pal
                          : titles == Titles::English && !group.titles.eng.isEmpty() ? group.titles.eng
                                                                                      : group.titles.vie;
    return SearchTexts::GroupCaption(language, title, group.units, group.hits);
}

QModelIndex SearchResultGroups::indexOfRow(int resultRow) const
{
    // The default of -1 covers both a row outside the table and a row that stands in no group.
    const int node = m_nodeOfRow.value(resultRow, -1);
    if (node < 0)
        return {};
    return createIndex(m_nodes.at(node).rowInParent, TITLE, quintptr(node + 1));
}

int SearchResultGroups::nodeOf(const QModelIndex &index) const
{
    // Undoes the plus one of createIndex: id 1 is node 0. An invalid index gives -1, which the
    // callers read as the root.
    return index.isValid() ? int(index.internalId()) - 1 : -1;
}

QModelIndex SearchResultGroups::index(int row, int column, const QModelIndex &parent) const
{
    const int parentNode = nodeOf(parent);
    const QVector<int> &children = parentNode < 0 ? m_top : m_nodes.at(parentNode).children;
    if (row < 0 || row >= children.size() || column < 0 || column >= ColumnCount)
        return {};
    return createIndex(row, column, quintptr(children.at(row) + 1));
}

QModelIndex SearchResultGroups::parent(const QModelIndex &child) const
{
    const int node = nodeOf(child);
    if (node < 0 || m_nodes.at(node).parent < 0)
        return {};
    const int parentNode = m_nodes.at(node).parent;
    return createIndex(m_nodes.at(parentNode).rowInParent, TITLE, quintptr(parentNode + 1));
}

int SearchResultGroups::rowCount(const QModelIndex &parent) const
{
    // By Qt's convention only the first column has children.
    if (parent.isValid() && parent.column() != TITLE)
        return 0;
    const int node = nodeOf(parent);
    return int(node < 0 ? m_top.size() : m_nodes.at(node).children.size());
}

int SearchResultGroups::columnCount(const QModelIndex &) const
{
    return ColumnCount;
}

QVariant SearchResultGroups::data(const QModelIndex &index, int role) const
{
    const int node = nodeOf(index);
    if (node < 0 || node >= m_nodes.size())
        return {};
    const Node &at = m_nodes.at(node);
    // Answered before groups and units part, so it works in any column and gives -1 on a group's
    // row.
    if (role == ResultRowRole)
        return at.resultRow;
    if (at.group) {
        if (index.column() == TITLE && (role == Qt::DisplayRole || role == Qt::ToolTipRole))
            return Caption(*at.group, m_titles, m_language);
        return {};
    }
    const auto tableColumn = [this](int column) {
        switch (column) {
        case HIT_COUNT:
            return int(SearchResultTable::HIT_COUNT);
        case SAMPLE_TEXT:
            return int(SearchResultTable::SAMPLE_TEXT);
        default:
            return int(m_titles == Titles::Pali      ? SearchResultTable::NAME_VIC_PAL
                       : m_titles == Titles::English ? SearchResultTable::NAME_VIC_ENG
                                                     : SearchResultTable::NAME_VIC_VIE);
        }
    };
    // Reading an excerpt through the table can make it ask for missing ones, just as the flat list
    // does; they come back through tableDataChanged.
    return m_table.data(m_table.index(at.resultRow, tableColumn(index.column())), role);
}

QVariant SearchResultGroups::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    switch (section) {
    case HIT_COUNT:
        return m_table.headerData(SearchResultTable::HIT_COUNT, orientation, role);
    case SAMPLE_TEXT:
        return m_table.headerData(SearchResultTable::SAMPLE_TEXT, orientation, role);
    // The title column has one caption, whichever language the titles are in.
    default:
        return m_table.headerData(SearchResultTable::NAME_VIC_VIE, orientation, role);
    }
}

void SearchResultGroups::tableDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight)
{
    // Signalled row by row: neighbours in the table may lie under different chapters, and both
    // ends of a dataChanged range must share a parent.
    for (int row = topLeft.row(); row <= bottomRight.row(); ++row) {
        const QModelIndex shown = indexOfRow(row);
        if (shown.isValid())
            emit dataChanged(shown.siblingAtColumn(TITLE), shown.siblingAtColumn(SAMPLE_TEXT));
    }
}
