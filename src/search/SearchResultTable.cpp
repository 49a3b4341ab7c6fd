/*
 * Holds the hits of one search as a flat table and gets their excerpts only when they are looked
 * at. When data meets an excerpt cell whose hit has none, wantExcerptOf emits excerptsWanted for
 * the whole block of rows; the answer comes in through setExcerpts, which fills the hits and
 * announces the change. m_askedBlocks notes the blocks already asked for and is emptied whenever
 * the rows are replaced, so a block is asked for once per set of rows.
 */
#include "SearchResultTable.h"

void SearchResultTable::open()
{
    beginResetModel();
    m_rows.clear();
    m_askedBlocks.clear();
    m_active = true;
    endResetModel();
}

void SearchResultTable::close()
{
    beginResetModel();
    m_rows.clear();
    m_askedBlocks.clear();
    m_active = false;
    endResetModel();
    // Emitted after the reset, so a listener that looks at the table finds it empty and inactive.
    emit afterClose();
}

void SearchResultTable::setRows(QVector<SutasHit> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    m_askedBlocks.clear();
    m_active = true;
    endResetModel();
}

void SearchResultTable::setExcerpts(qsizetype from, const QVector<SutasHit> &rows)
{
    // A batch that does not fit the present rows is refused whole: rows 64 to 95 have no place in
    // a table of 80.
    if (from < 0 || from + rows.size() > m_rows.size() || rows.isEmpty())
        return;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        SutasHit &shown = m_rows[from + i];
        // Rows of another search are never mixed in.
        if (shown.idVic != rows.at(i).idVic)
            return;
        shown.sampleText = rows.at(i).sampleText;
        shown.sampleHitStart = rows.at(i).sampleHitStart;
        shown.sampleHitLength = rows.at(i).sampleHitLength;
        // Marks the excerpt as made even if its text is empty, so that data does not ask for it
        // again.
        shown.hasExcerpt = true;
    }
    emit dataChanged(index(int(from), SAMPLE_TEXT), index(int(from + rows.size() - 1), SAMPLE_TEXT));
}

int SearchResultTable::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int SearchResultTable::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

void SearchResultTable::wantExcerptOf(int row) const
{
    // Row 70 lies in block 2 and asks for rows [64, 96), or [64, 80) in a table of 80 rows.
    const qsizetype block = row / ExcerptBlock;
    if (m_askedBlocks.contains(block))
        return;
    // Noted before the signal, so a slot that reads the table meanwhile does not ask a second
    // time.
    m_askedBlocks.insert(block);
    emit excerptsWanted(block * ExcerptBlock, std::min<qsizetype>((block + 1) * ExcerptBlock, m_rows.size()));
}

QVariant SearchResultTable::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return QVariant();
    const SutasHit &hit = m_rows.at(index.row());
    // Any role on the cell sets off the request, not just the display text.
    if (index.column() == SAMPLE_TEXT && !hit.hasExcerpt)
        wantExcerptOf(index.row());
    if (index.column() == SAMPLE_TEXT && role == SampleHitStartRole)
        return hit.sampleHitStart;
    if (index.column() == SAMPLE_TEXT && role == SampleHitLengthRole)
        return hit.sampleHitLength;
    if (index.column() == HIT_COUNT && role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return QVariant();
    switch (index.column()) {
    case ID_VIT:
        return hit.idVit;
    case ID_VIC:
        return hit.idVic;
    case NAME_VIC_VIE:
        return hit.nameVie;
    case NAME_VIC_PAL:
        return hit.namePal;
    case NAME_VIC_ENG:
        return hit.nameEng;
    case SAMPLE_TEXT:
        return hit.sampleText;
    case HIT_COUNT:
        return hit.hitCount;
    default:
        return QVariant();
    }
}

QVariant SearchResultTable::headerData(int section, Qt::Orientation orientation, int role) const
{
    // A column without a caption, such as ID_VIT, gives an empty value.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || !m_captions.contains(section))
        return QVariant();
    return m_captions.value(section);
}

bool SearchResultTable::setHeaderData(int section, Qt::Orientation orientation, const QVariant &value, int role)
{
    if (orientation != Qt::Horizontal || (role != Qt::EditRole && role != Qt::DisplayRole) || section < 0
        || section >= ColumnCount)
        return false;
    m_captions.insert(section, value.toString());
    emit headerDataChanged(orientation, section, section);
    return true;
}
