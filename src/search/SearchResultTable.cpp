#include "SearchResultTable.h"

void SearchResultTable::open()
{
    beginResetModel();
    m_rows.clear();
    m_active = true;
    endResetModel();
}

void SearchResultTable::close()
{
    beginResetModel();
    m_rows.clear();
    m_active = false;
    endResetModel();
    emit afterClose();
}

void SearchResultTable::setRows(QVector<SutasHit> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    m_active = true;
    endResetModel();
}

int SearchResultTable::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int SearchResultTable::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant SearchResultTable::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= m_rows.size())
        return QVariant();
    const SutasHit &hit = m_rows.at(index.row());
    switch (index.column()) {
    case ID_VIT:
        return hit.idVit;
    case ID_VIC:
        return hit.idVic;
    case NAME_VIC_VIE:
        return hit.nameVie;
    case NAME_VIC_PAL:
        return hit.namePal;
    case SAMPLE_TEXT:
        return hit.sampleText;
    default:
        return QVariant();
    }
}

QVariant SearchResultTable::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    switch (section) {
    case ID_VIC:
        return QStringLiteral("STT");
    case NAME_VIC_VIE:
    case NAME_VIC_PAL:
        return QStringLiteral("Tên tụng phẩm");
    case SAMPLE_TEXT:
        return QStringLiteral("Đoạn văn có từ cần tìm");
    default:
        return QVariant();
    }
}
