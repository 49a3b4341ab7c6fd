#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>

namespace fb {
class FbTransaction;
}

namespace data {

class DataSource;

enum class DataSetState { Inactive, Browse, Insert, Edit };

// The rows of one select held in memory, with a current row and the usual
// browse / insert / edit cycle. Writes go through statement texts given by the
// owner, whose parameters name fields (new values) and OLD_ fields (the values
// as fetched); any other parameter is taken from the dataset's own parameters.
// Hooks may throw SilentAbort to cancel the step that called them; database
// errors (fb::FbError) propagate and leave the dataset as it was before the step.
class DataSet : public QObject
{
    Q_OBJECT

public:
    using Row = QVector<QVariant>;
    using Hook = std::function<void(DataSet &)>;

    explicit DataSet(fb::FbTransaction &transaction, QObject *parent = nullptr);
    ~DataSet() override;

    fb::FbTransaction &transaction() const { return m_transaction; }

    // The select text may be replaced while the dataset is closed.
    void setSelectSql(const QString &sql);
    const QString &selectSql() const { return m_selectSql; }
    void setInsertSql(const QString &sql) { m_insertSql = sql; }
    void setUpdateSql(const QString &sql) { m_updateSql = sql; }
    void setDeleteSql(const QString &sql) { m_deleteSql = sql; }
    // Re-reads one row after a post and on refresh().
    void setRefreshSql(const QString &sql) { m_refreshSql = sql; }
    // Commits (retaining the transaction) after every successful write.
    void setAutoCommit(bool on) { m_autoCommit = on; }

    void setParam(const QString &name, const QVariant &value);
    QVariant param(const QString &name) const { return m_params.value(name.toUpper()); }

    // A detail: reopens whenever the master's current row changes, taking every
    // select parameter that names a master field from the master's current row.
    void setMaster(DataSource *master);

    void open();
    void close();
    void reopen();
    // Re-reads the current row (through the refresh text, or the whole select
    // when there is none) and keeps the position.
    void refresh();
    bool isActive() const { return m_state != DataSetState::Inactive; }
    DataSetState state() const { return m_state; }

    const QStringList &fieldNames() const { return m_fields; }
    int fieldIndex(const QString &name) const;
    int rowCount() const { return static_cast<int>(m_rows.size()); }
    bool isEmpty() const { return m_rows.isEmpty(); }
    // -1 when there is no row.
    int currentRow() const { return m_current; }
    bool isFirst() const { return m_current <= 0; }
    bool isLast() const { return m_current >= rowCount() - 1; }

    void first();
    void last();
    void next();
    void prior();
    void setCurrentRow(int row);
    // Exact match of the field's value; the current row stays when nothing matches.
    bool locate(const QString &field, const QVariant &value);

    // The current row's value (the edited one while inserting or editing);
    // invalid when there is no current row or no such field.
    QVariant value(const QString &field) const;
    QVariant value(int row, int column) const;
    // Only while inserting or editing.
    void setValue(const QString &field, const QVariant &value);

    void append();
    void edit();
    void post();
    void cancel();
    void deleteRecord();

    Hook onNewRecord;
    Hook beforePost;
    Hook beforeDelete;

signals:
    // The current row as a whole: moved, opened, closed, refreshed, posted or cancelled.
    void currentChanged();
    void fieldChanged(const QString &field);
    void stateChanged();
    // Rows added or removed, or every row replaced.
    void aboutToReset();
    void reset();
    void rowChanged(int row);

private:
    void fetch();
    void bindMasterParams();
    void setState(DataSetState state);
    void moveTo(int row);
    void requireActive() const;
    void requireEditing() const;
    void runWrite(const QString &sql, const Row &newValues, const Row &oldValues);
    // Throws FbError when the refresh text finds no row.
    Row fetchRefreshedRow(const Row &current);
    QVariant valueForParameter(const QString &name, const Row &newValues, const Row &oldValues) const;
    void onMasterChanged(const QString &field);

    const QVariant &resolved(QVariant &value) const;
    const Row &resolvedRow(int row) const;

    fb::FbTransaction &m_transaction;
    QString m_selectSql;
    QString m_insertSql;
    QString m_updateSql;
    QString m_deleteSql;
    QString m_refreshSql;
    bool m_autoCommit = false;
    QHash<QString, QVariant> m_params;
    QPointer<DataSource> m_master;

    DataSetState m_state = DataSetState::Inactive;
    QStringList m_fields;
    // Deferred blobs in it are replaced by their bytes when first read.
    mutable QVector<Row> m_rows;
    int m_current = -1;
    Row m_editBuffer;
};

// The link between a dataset and whatever shows or follows it (bound controls,
// item models, detail datasets). Replacing the dataset rebinds them all.
class DataSource : public QObject
{
    Q_OBJECT

public:
    explicit DataSource(DataSet *dataSet = nullptr, QObject *parent = nullptr);

    DataSet *dataSet() const { return m_dataSet; }
    void setDataSet(DataSet *dataSet);

signals:
    // An empty field name means the current row as a whole.
    void dataChanged(const QString &field);
    void stateChanged();
    void dataSetReplaced();

private:
    QPointer<DataSet> m_dataSet;
    QList<QMetaObject::Connection> m_links;
};

} // namespace data
