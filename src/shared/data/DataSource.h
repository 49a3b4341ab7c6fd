#pragma once

#include <QObject>
#include <QPointer>

namespace data {

class DataSet;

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
