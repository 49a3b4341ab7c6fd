/*
 * Holds the rows of one select in memory and takes them through browsing, inserting and editing.
 * fetch() fills m_rows; append() and edit() copy a row into m_editBuffer, setValue() changes only
 * that copy, and post() writes it to the database and puts it back into m_rows. Moving to another
 * row, append() and refresh() post a pending edit first, while close() drops it. A DataSource
 * relays the dataset's signals, and through it a detail dataset reopens when its master's row
 * changes.
 */
#include "DataSet.h"

#include "fb/FbQuery.h"
#include "fb/FbTransaction.h"

#include <stdexcept>

namespace data {

namespace {

const QString OldPrefix = QStringLiteral("OLD_");

bool isNumber(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

// Column values arrive as whatever width the column has; a locate by 5 must
// find a BIGINT 5 as well as an INTEGER 5.
bool sameValue(const QVariant &stored, const QVariant &wanted)
{
    // Null matches only null. Compared as text further down, an invalid value would equal an empty
    // string.
    if (stored.isNull() || wanted.isNull())
        return stored.isNull() && wanted.isNull();
    if (isNumber(stored) && isNumber(wanted))
        return stored.toDouble() == wanted.toDouble();
    return stored.toString() == wanted.toString();
}

} // namespace

DataSet::DataSet(fb::FbTransaction &transaction, QObject *parent)
    : QObject(parent)
    , m_transaction(transaction)
{
}

DataSet::~DataSet() = default;

void DataSet::setSelectSql(const QString &sql)
{
    m_selectSql = sql;
}

void DataSet::setParam(const QString &name, const QVariant &value)
{
    // Keys are stored in upper case because param() and valueForParameter() look them up that way.
    m_params.insert(name.toUpper(), value);
}

void DataSet::setMaster(DataSource *master)
{
    if (m_master)
        disconnect(m_master, nullptr, this, nullptr);
    m_master = master;
    if (master)
        connect(master, &DataSource::dataChanged, this, &DataSet::onMasterChanged);
}

void DataSet::onMasterChanged(const QString &field)
{
    // A named field means a single value was edited in the master's row; only a change of the row
    // as a whole reopens the detail.
    if (field.isEmpty() && isActive())
        reopen();
}

void DataSet::bindMasterParams()
{
    DataSet *master = m_master ? m_master->dataSet() : nullptr;
    if (!master)
        return;
    // The names come from the current select text at each fetch. A name that is no field of the
    // master keeps the value given to setParam().
    for (const QString &name : fb::FbQuery::translate(m_selectSql).parameterNames) {
        if (master->fieldIndex(name) >= 0)
            m_params.insert(name, master->value(name));
    }
}

void DataSet::fetch()
{
    bindMasterParams();
    fb::FbQuery query(m_transaction, m_selectSql);
    for (const QString &name : query.parameterNames())
        query.setParam(name, m_params.value(name));
    // Blobs are read when first asked for: a list of marks shows no passages.
    QVector<Row> rows = query.fetchAll(fb::FbQuery::Blobs::Deferred);
    // The query has finished by now, so a database error above leaves the old rows in place and
    // sends no reset signals.
    emit aboutToReset();
    m_fields = query.columnNames();
    m_rows = std::move(rows);
    emit reset();
}

void DataSet::open()
{
    if (isActive())
        return;
    fetch();
    m_current = m_rows.isEmpty() ? -1 : 0;
    setState(DataSetState::Browse);
    emit currentChanged();
}

void DataSet::close()
{
    if (!isActive())
        return;
    emit aboutToReset();
    m_rows.clear();
    m_editBuffer.clear();
    // With no current row, value() returns before it looks at the emptied edit buffer, although
    // the state changes only after the reset signal.
    m_current = -1;
    emit reset();
    setState(DataSetState::Inactive);
    emit currentChanged();
}

void DataSet::reopen()
{
    close();
    open();
}

void DataSet::refresh()
{
    requireActive();
    post();
    if (m_current < 0 || m_refreshSql.isEmpty()) {
        const int position = m_current;
        fetch();
        // The position is kept by index, not by key: row 7 of a list that now has 5 rows becomes
        // row 4, and -1 becomes 0 once rows exist.
        m_current = m_rows.isEmpty() ? -1 : qBound(0, position, rowCount() - 1);
    } else {
        m_rows[m_current] = fetchRefreshedRow(resolvedRow(m_current));
        emit rowChanged(m_current);
    }
    emit currentChanged();
}

int DataSet::fieldIndex(const QString &name) const
{
    for (int i = 0; i < m_fields.size(); ++i) {
        if (m_fields.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

void DataSet::first()
{
    moveTo(0);
}

void DataSet::last()
{
    moveTo(rowCount() - 1);
}

void DataSet::next()
{
    if (!isLast())
        moveTo(m_current + 1);
}

void DataSet::prior()
{
    if (!isFirst())
        moveTo(m_current - 1);
}

void DataSet::setCurrentRow(int row)
{
    if (row >= 0 && row < rowCount())
        moveTo(row);
}

bool DataSet::locate(const QString &field, const QVariant &value)
{
    const int column = fieldIndex(field);
    if (column < 0)
        return false;
    for (int row = 0; row < rowCount(); ++row) {
        if (sameValue(m_rows.at(row).at(column), value)) {
            moveTo(row);
            return true;
        }
    }
    return false;
}

void DataSet::moveTo(int row)
{
    // Asking for the current row again does nothing, so it neither posts an edit nor signals. If
    // post() below throws, the current row stays where it was.
    if (!isActive() || row < 0 || row >= rowCount() || row == m_current)
        return;
    // Leaving a row that is being edited stores it first, as a grid does.
    post();
    m_current = row;
    emit currentChanged();
}

QVariant DataSet::value(const QString &field) const
{
    const int column = fieldIndex(field);
    if (column < 0 || m_current < 0)
        return {};
    return value(m_current, column);
}

QVariant DataSet::value(int row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= m_fields.size())
        return {};
    // The edited row is read from the buffer, so views show unsaved values while m_rows still
    // holds the fetched ones.
    if (row == m_current && (m_state == DataSetState::Insert || m_state == DataSetState::Edit))
        return m_editBuffer.at(column);
    return resolved(m_rows[row][column]);
}

// Overwrites the placeholder inside m_rows with the bytes read, so each blob is fetched from the
// database once.
const QVariant &DataSet::resolved(QVariant &value) const
{
    if (value.metaType() == QMetaType::fromType<fb::DeferredBlob>())
        value = fb::FbQuery::readDeferredBlob(m_transaction, value.value<fb::DeferredBlob>());
    return value;
}

// Needed wherever a whole row is copied or used for statement parameters, which must get blob
// contents and not placeholders.
const DataSet::Row &DataSet::resolvedRow(int row) const
{
    for (QVariant &value : m_rows[row])
        resolved(value);
    return m_rows.at(row);
}

void DataSet::setValue(const QString &field, const QVariant &value)
{
    requireEditing();
    const int column = fieldIndex(field);
    if (column < 0)
        throw std::invalid_argument("The dataset has no field " + field.toStdString() + ".");
    // The type is compared too, since an int 5 and a 64-bit 5 are equal as variants but not the
    // same stored value.
    if (m_editBuffer.at(column) == value && m_editBuffer.at(column).typeId() == value.typeId())
        return;
    m_editBuffer[column] = value;
    emit rowChanged(m_current);
    emit fieldChanged(m_fields.at(column));
}

void DataSet::append()
{
    requireActive();
    post();
    emit aboutToReset();
    // The new row goes to the end with an invalid value in each field, and the buffer starts as a
    // copy of it.
    m_rows.append(Row(m_fields.size()));
    m_current = rowCount() - 1;
    m_editBuffer = m_rows.last();
    emit reset();
    setState(DataSetState::Insert);
    emit currentChanged();
    if (!onNewRecord)
        return;
    try {
        // The hook runs in the Insert state, so it can fill in defaults with setValue(). If it
        // throws, the row is taken out again.
        onNewRecord(*this);
    } catch (...) {
        cancel();
        throw;
    }
}

void DataSet::edit()
{
    requireActive();
    if (m_state != DataSetState::Browse)
        return;
    if (m_current < 0)
        throw std::logic_error("There is no row to edit.");
    m_editBuffer = resolvedRow(m_current);
    setState(DataSetState::Edit);
}

void DataSet::post()
{
    if (m_state != DataSetState::Insert && m_state != DataSetState::Edit)
        return;
    // Still in the editing state, so the hook can change the buffer with setValue(); throwing here
    // keeps the edit pending.
    if (beforePost)
        beforePost(*this);
    const bool inserting = m_state == DataSetState::Insert;
    // An inserted row has no fetched values, so its OLD_ parameters are bound to invalid ones.
    const Row old = inserting ? Row(m_fields.size()) : resolvedRow(m_current);
    const QString &sql = inserting ? m_insertSql : m_updateSql;
    if (!sql.isEmpty())
        runWrite(sql, m_editBuffer, old);
    // The row is read back before the commit and before m_rows changes, so an error in either step
    // leaves the buffer and the state as they were.
    Row stored = m_refreshSql.isEmpty() ? m_editBuffer : fetchRefreshedRow(m_editBuffer);
    if (m_autoCommit && !sql.isEmpty())
        m_transaction.commitRetaining();
    m_rows[m_current] = std::move(stored);
    m_editBuffer.clear();
    setState(DataSetState::Browse);
    emit rowChanged(m_current);
    emit currentChanged();
}

void DataSet::cancel()
{
    if (m_state == DataSetState::Insert) {
        emit aboutToReset();
        m_rows.removeAt(m_current);
        // Removing row 4 of 5 moves to row 3; removing the only row gives -1.
        m_current = qMin(m_current, rowCount() - 1);
        m_editBuffer.clear();
        emit reset();
    } else if (m_state == DataSetState::Edit) {
        m_editBuffer.clear();
        emit rowChanged(m_current);
    } else {
        return;
    }
    setState(DataSetState::Browse);
    emit currentChanged();
}

void DataSet::deleteRecord()
{
    requireActive();
    // A row being inserted was never written, so dropping it from memory is enough.
    if (m_state == DataSetState::Insert) {
        cancel();
        return;
    }
    // Ends a pending edit without storing it, so the delete is bound to the values as fetched. In
    // the Browse state this does nothing.
    cancel();
    if (m_current < 0)
        return;
    if (beforeDelete)
        beforeDelete(*this);
    const Row &row = resolvedRow(m_current);
    if (!m_deleteSql.isEmpty()) {
        runWrite(m_deleteSql, row, row);
        if (m_autoCommit)
            m_transaction.commitRetaining();
    }
    emit aboutToReset();
    m_rows.removeAt(m_current);
    // The row that followed takes over the index; after the last row was deleted, the one before
    // it becomes current.
    m_current = qMin(m_current, rowCount() - 1);
    emit reset();
    emit currentChanged();
}

void DataSet::runWrite(const QString &sql, const Row &newValues, const Row &oldValues)
{
    fb::FbQuery query(m_transaction, sql);
    for (const QString &name : query.parameterNames())
        query.setParam(name, valueForParameter(name, newValues, oldValues));
    query.execute();
}

DataSet::Row DataSet::fetchRefreshedRow(const Row &current)
{
    fb::FbQuery query(m_transaction, m_refreshSql);
    for (const QString &name : query.parameterNames())
        query.setParam(name, valueForParameter(name, current, current));
    query.execute();
    if (!query.next())
        throw std::runtime_error("The row is no longer in the database.");
    Row row(m_fields.size());
    for (int column = 0; column < m_fields.size(); ++column) {
        const int source = query.columnIndex(m_fields.at(column));
        // The refresh text may return fewer columns than the select; a missing one keeps the value
        // passed in.
        row[column] = source >= 0 ? query.value(source) : current.at(column);
    }
    return row;
}

// OLD_ID takes field ID from the old values and ID takes it from the new ones. A name that matches
// no field either way falls back to the dataset's own parameters.
QVariant DataSet::valueForParameter(const QString &name, const Row &newValues, const Row &oldValues) const
{
    if (name.startsWith(OldPrefix, Qt::CaseInsensitive)) {
        const int column = fieldIndex(name.mid(OldPrefix.size()));
        if (column >= 0)
            return oldValues.at(column);
    }
    const int column = fieldIndex(name);
    if (column >= 0)
        return newValues.at(column);
    return m_params.value(name.toUpper());
}

void DataSet::setState(DataSetState state)
{
    if (m_state == state)
        return;
    // Set before the signal, so a slot that asks for state() sees the new one.
    m_state = state;
    emit stateChanged();
}

void DataSet::requireActive() const
{
    if (!isActive())
        throw std::logic_error("The dataset is not open.");
}

void DataSet::requireEditing() const
{
    if (m_state != DataSetState::Insert && m_state != DataSetState::Edit)
        throw std::logic_error("The dataset is not being edited.");
}

DataSource::DataSource(DataSet *dataSet, QObject *parent) : QObject(parent)
{
    setDataSet(dataSet);
}

void DataSource::setDataSet(DataSet *dataSet)
{
    // Without this, signals of the replaced dataset would still reach the followers of this
    // source.
    for (const auto &link : m_links)
        disconnect(link);
    m_links.clear();
    m_dataSet = dataSet;
    if (dataSet) {
        m_links << connect(dataSet, &DataSet::currentChanged, this, [this] { emit dataChanged(QString()); })
                << connect(dataSet, &DataSet::fieldChanged, this, &DataSource::dataChanged)
                << connect(dataSet, &DataSet::stateChanged, this, &DataSource::stateChanged);
    }
    // Followers learn of the replacement first and then get a change of the whole row, which also
    // makes open detail datasets reopen.
    emit dataSetReplaced();
    emit dataChanged(QString());
}

} // namespace data
