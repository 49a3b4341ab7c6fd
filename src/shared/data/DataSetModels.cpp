/*
 * Presents a dataset to Qt views as a flat table or as a tree. The base class follows the
 * DataSource and its current DataSet, turns their signals into model resets and dataChanged, and
 * answers data() for both shapes. It knows nothing of the layout: the subclasses translate between
 * model indexes and dataset rows through rowOf() and indexOfRow(). The tree keeps lookup tables
 * for this, which rebuild() fills at construction, after a dataset reset and when the dataset is
 * replaced.
 */
#include "DataSetModels.h"

#include "db/DataSet.h"

#include <QFont>

namespace data {

DataSetModelBase::DataSetModelBase(DataSource *source, QStringList columns, QObject *parent)
    : QAbstractItemModel(parent)
    , m_source(source)
    , m_columns(std::move(columns))
{
    connect(source, &DataSource::dataSetReplaced, this, [this] {
        // Attaching and rebuilding happen inside the reset, so views do not ask for rows while the
        // tables still describe the old dataset.
        beginResetModel();
        attach();
        rebuild();
        endResetModel();
    });
    attach();
}

DataSet *DataSetModelBase::dataSet() const
{
    return m_attached;
}

void DataSetModelBase::attach()
{
    // The old dataset may live on after being replaced; without disconnecting, its signals would
    // still reach this model.
    for (const auto &link : m_links)
        disconnect(link);
    m_links.clear();
    m_attached = m_source ? m_source->dataSet() : nullptr;
    m_boldRow = m_attached ? m_attached->currentRow() : -1;
    if (!m_attached)
        return;
    // The two signals bracket one model reset, so the dataset has to emit them as a pair:
    // aboutToReset before its rows change, reset afterwards.
    m_links << connect(m_attached, &DataSet::aboutToReset, this, [this] { beginResetModel(); })
            << connect(m_attached, &DataSet::reset, this, [this] {
                   rebuild();
                   m_boldRow = -1;
                   endResetModel();
               })
            << connect(m_attached, &DataSet::currentChanged, this, &DataSetModelBase::onCurrentChanged)
            << connect(m_attached, &DataSet::rowChanged, this, &DataSetModelBase::onRowChanged);
}

void DataSetModelBase::onCurrentChanged()
{
    // The row drawn bold last is remembered because the dataset knows just the new one, and both
    // need repainting. Moving from row 2 to row 5 reports 2 and then 5; a row of -1 gives an
    // invalid index and is skipped.
    const int previous = m_boldRow;
    m_boldRow = m_attached ? m_attached->currentRow() : -1;
    if (previous != m_boldRow) {
        onRowChanged(previous);
        onRowChanged(m_boldRow);
    }
}

void DataSetModelBase::onRowChanged(int row)
{
    const QModelIndex first = indexOfRow(row, 0);
    if (first.isValid())
        emit dataChanged(first, indexOfRow(row, columnCount() - 1));
}

QModelIndex DataSetModelBase::currentIndex(int column) const
{
    return m_attached ? indexOfRow(m_attached->currentRow(), column) : QModelIndex();
}

void DataSetModelBase::setCurrentFromIndex(const QModelIndex &index)
{
    const int row = rowOf(index);
    if (m_attached && row >= 0)
        m_attached->setCurrentRow(row);
}

int DataSetModelBase::columnCount(const QModelIndex &) const
{
    return m_columns.size();
}

QVariant DataSetModelBase::data(const QModelIndex &index, int role) const
{
    const int row = rowOf(index);
    if (!m_attached || row < 0)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        // The column is resolved by field name on each call, so the model's column order need not
        // match the dataset's.
        return m_attached->value(row, m_attached->fieldIndex(m_columns.value(index.column())));
    case Qt::FontRole:
        if (row == m_attached->currentRow()) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    default:
        return {};
    }
}

QVariant DataSetModelBase::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return m_columns.value(section);
    return {};
}

int DataSetTableModel::rowOf(const QModelIndex &index) const
{
    // An index of another model, such as a proxy on top of this one, counts as no row.
    return index.isValid() && index.model() == this ? index.row() : -1;
}

QModelIndex DataSetTableModel::indexOfRow(int dataSetRow, int column) const
{
    return dataSetRow >= 0 ? index(dataSetRow, column) : QModelIndex();
}

QModelIndex DataSetTableModel::index(int row, int column, const QModelIndex &parent) const
{
    if (parent.isValid() || row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return {};
    return createIndex(row, column);
}

QModelIndex DataSetTableModel::parent(const QModelIndex &) const
{
    return {};
}

int DataSetTableModel::rowCount(const QModelIndex &parent) const
{
    // Rows have no children, which keeps the table flat.
    return parent.isValid() || !dataSet() ? 0 : dataSet()->rowCount();
}

DataSetTreeModel::DataSetTreeModel(DataSource *source, QStringList columns, QString keyField, QString parentField,
                                   QVariant rootValue, QObject *parent)
    : DataSetModelBase(source, std::move(columns), parent)
    , m_keyField(std::move(keyField))
    , m_parentField(std::move(parentField))
    , m_rootValue(std::move(rootValue))
{
    // Called here because the base constructor attaches the dataset but cannot reach this
    // override.
    rebuild();
}

void DataSetTreeModel::rebuild()
{
    m_parentOf.clear();
    m_positionOf.clear();
    m_children.clear();
    DataSet *rows = dataSet();
    if (!rows)
        return;
    const int keyColumn = rows->fieldIndex(m_keyField);
    const int parentColumn = rows->fieldIndex(m_parentField);
    // All keys are collected before the rows are linked, since a child may come before its parent
    // in the dataset. If a key occurs twice, the later row takes the children.
    QHash<QString, int> rowOfKey;
    for (int row = 0; row < rows->rowCount(); ++row)
        rowOfKey.insert(rows->value(row, keyColumn).toString(), row);
    const QString root = m_rootValue.toString();
    m_parentOf.resize(rows->rowCount());
    m_positionOf.resize(rows->rowCount());
    // With root value 0 and (key, parent) rows (1, 0), (2, 1), (3, 1), m_children becomes {-1:
    // [0], 0: [1, 2]}, m_parentOf [-1, 0, 0] and m_positionOf [0, 0, 1].
    for (int row = 0; row < rows->rowCount(); ++row) {
        const QString parentKey = rows->value(row, parentColumn).toString();
        const int parentRow = parentKey == root ? -1 : rowOfKey.value(parentKey, -1);
        // A row naming itself as parent goes to the top level; as its own child it could not be
        // reached from the root.
        QVector<int> &siblings = m_children[parentRow == row ? -1 : parentRow];
        m_parentOf[row] = parentRow == row ? -1 : parentRow;
        m_positionOf[row] = static_cast<int>(siblings.size());
        siblings.append(row);
    }
}

const QVector<int> &DataSetTreeModel::childrenOf(int dataSetRow) const
{
    // Gives childless rows something lasting to refer to, without adding empty entries to the
    // hash.
    static const QVector<int> none;
    const auto found = m_children.constFind(dataSetRow);
    return found == m_children.constEnd() ? none : *found;
}

int DataSetTreeModel::rowOf(const QModelIndex &index) const
{
    if (!index.isValid() || index.model() != this)
        return -1;
    return static_cast<int>(index.internalId()) - 1;
}

QModelIndex DataSetTreeModel::indexOfRow(int dataSetRow, int column) const
{
    if (dataSetRow < 0 || dataSetRow >= m_positionOf.size() || column < 0 || column >= columnCount())
        return {};
    // The index row is the position among siblings, while the id carries the dataset row: dataset
    // row 2, second under its parent, gets row 1 and id 3.
    return createIndex(m_positionOf.at(dataSetRow), column, quintptr(dataSetRow + 1));
}

QModelIndex DataSetTreeModel::index(int row, int column, const QModelIndex &parent) const
{
    const QVector<int> &children = childrenOf(parent.isValid() ? rowOf(parent) : -1);
    if (row < 0 || row >= children.size() || column < 0 || column >= columnCount())
        return {};
    return createIndex(row, column, quintptr(children.at(row) + 1));
}

QModelIndex DataSetTreeModel::parent(const QModelIndex &child) const
{
    const int row = rowOf(child);
    if (row < 0 || row >= m_parentOf.size())
        return {};
    // Parents are given in column 0, matching rowCount(), which reports children under that column
    // alone.
    return indexOfRow(m_parentOf.at(row), 0);
}

int DataSetTreeModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() && parent.column() != 0)
        return 0;
    return static_cast<int>(childrenOf(parent.isValid() ? rowOf(parent) : -1).size());
}

} // namespace data
