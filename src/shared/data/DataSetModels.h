#pragma once

#include <QAbstractItemModel>
#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QVector>

namespace data {

class DataSet;
class DataSource;

// Read-only item models over a dataset reached through a data source. Columns
// are fields chosen by name; the dataset's current row is drawn in bold.
// Views follow the dataset through currentIndex() and move it through
// setCurrentFromIndex().
class DataSetModelBase : public QAbstractItemModel
{
    Q_OBJECT

public:
    DataSetModelBase(DataSource *source, QStringList columns, QObject *parent = nullptr);

    DataSet *dataSet() const;
    const QStringList &columns() const { return m_columns; }
    int columnOf(const QString &field) const { return m_columns.indexOf(field); }

    // The dataset row an index stands for; -1 for none.
    virtual int rowOf(const QModelIndex &index) const = 0;
    virtual QModelIndex indexOfRow(int dataSetRow, int column = 0) const = 0;

    QModelIndex currentIndex(int column = 0) const;
    void setCurrentFromIndex(const QModelIndex &index);

    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

protected:
    virtual void rebuild() {}

private:
    void attach();
    void onCurrentChanged();
    void onRowChanged(int row);

    QPointer<DataSource> m_source;
    QPointer<DataSet> m_attached;
    QList<QMetaObject::Connection> m_links;
    QStringList m_columns;
    int m_boldRow = -1;
};

// One row per dataset row, in the dataset's order.
class DataSetTableModel : public DataSetModelBase
{
    Q_OBJECT

public:
    using DataSetModelBase::DataSetModelBase;

    int rowOf(const QModelIndex &index) const override;
    QModelIndex indexOfRow(int dataSetRow, int column = 0) const override;

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
};

// Rows arranged by a key field and a parent-key field; rows whose parent key
// is the root value, or names no row, are top level. Siblings keep the
// dataset's order.
class DataSetTreeModel : public DataSetModelBase
{
    Q_OBJECT

public:
    DataSetTreeModel(DataSource *source, QStringList columns, QString keyField, QString parentField,
                     QVariant rootValue, QObject *parent = nullptr);

    int rowOf(const QModelIndex &index) const override;
    QModelIndex indexOfRow(int dataSetRow, int column = 0) const override;

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;

protected:
    void rebuild() override;

private:
    // Internal ids are dataset row + 1, so 0 stands for the invisible root.
    const QVector<int> &childrenOf(int dataSetRow) const;

    QString m_keyField;
    QString m_parentField;
    QVariant m_rootValue;
    QVector<int> m_parentOf;             // dataset row -> parent dataset row, -1 top level
    QVector<int> m_positionOf;           // dataset row -> position among its siblings
    QHash<int, QVector<int>> m_children; // parent dataset row (-1 root) -> children
};

} // namespace data
