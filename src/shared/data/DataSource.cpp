/*
 * Passes on the signals of one exchangeable dataset, so that followers connect to the source just
 * once.
 */
#include "DataSource.h"

#include "DataSet.h"

namespace data {

DataSource::DataSource(DataSet *dataSet, QObject *parent) : QObject(parent)
{
    setDataSet(dataSet);
}

void DataSource::setDataSet(DataSet *dataSet)
{
    for (const auto &link : m_links)
        disconnect(link);
    m_links.clear();
    m_dataSet = dataSet;
    if (dataSet) {
        m_links << connect(dataSet, &DataSet::currentChanged, this, [this] { emit dataChanged(QString()); })
                << connect(dataSet, &DataSet::fieldChanged, this, &DataSource::dataChanged)
                << connect(dataSet, &DataSet::stateChanged, this, &DataSource::stateChanged);
    }
    // Followers reattach on the first signal, before the second makes them read the current row
    // again.
    emit dataSetReplaced();
    emit dataChanged(QString());
}

} // namespace data
