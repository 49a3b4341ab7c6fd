/*
 * Feeds a list view from up to two word-list statements, one running on from the opened position
 * and one running backwards from it. The rows read so far sit in one vector in display order:
 * readMore appends to it and fetchBefore puts rows in front. The fetch and locate calls find
 * nothing new until open or openAt has set a statement.
 */
#include "WordListModel.h"

#include "fb/FbError.h"
#include "shared/ErrorReport.h"

#include <QTimer>

#include <algorithm>

WordListModel::WordListModel(QObject *parent) : QAbstractListModel(parent) {}

WordListModel::~WordListModel() = default;

void WordListModel::open(std::unique_ptr<DictionaryWordList> list)
{
    // Read before beginResetModel, so that a throw cannot leave the view inside a reset that does
    // not end.
    QVector<DictionaryWordRow> first = list->fetch(FetchRows);
    beginResetModel();
    m_list = std::move(list);
    m_before.reset();
    m_rows = std::move(first);
    m_open = true;
    endResetModel();
}

int WordListModel::openAt(std::unique_ptr<DictionaryWordList> from, std::unique_ptr<DictionaryWordList> before)
{
    QVector<DictionaryWordRow> after = from->fetch(FetchRows);
    if (after.isEmpty()) {
        close();
        return -1;
    }
    QVector<DictionaryWordRow> rows = before->fetch(FetchRows);
    // The statement gives the nearest row first. With 40 rows before the headword, it lands at row
    // 40; with none, at row 0.
    std::reverse(rows.begin(), rows.end());
    const int headword = static_cast<int>(rows.size());
    rows.append(after);
    beginResetModel();
    m_list = std::move(from);
    m_before = std::move(before);
    m_rows = std::move(rows);
    m_open = true;
    endResetModel();
    return headword;
}

void WordListModel::close()
{
    beginResetModel();
    m_list.reset();
    m_before.reset();
    m_rows.clear();
    m_open = false;
    endResetModel();
}

int WordListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

QVariant WordListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return QVariant();
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return m_rows.at(index.row()).wordName;
    return QVariant();
}

bool WordListModel::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && m_list && !m_list->atEnd();
}

void WordListModel::fetchMore(const QModelIndex &parent)
{
    if (!canFetchMore(parent))
        return;
    try {
        readMore(FetchRows);
    } catch (const fb::FbError &error) {
        // The view asks while it paints or scrolls; the report waits until that is over.
        m_list.reset();
        // The text is copied into the lambda, because the exception is gone by the time it runs.
        QTimer::singleShot(0, [text = error.text()] { ShowErrorReport(text); });
    }
}

int WordListModel::fetchUpTo(int row)
{
    // Asked for row 100 with 40 rows read, this reads max(40, 61) = 61 rows in one go.
    while (row >= m_rows.size() && m_list && !m_list->atEnd())
        readMore(std::max(FetchRows, row + 1 - static_cast<int>(m_rows.size())));
    return std::min(row, static_cast<int>(m_rows.size()) - 1);
}

int WordListModel::fetchBefore(int count)
{
    if (!canFetchBefore())
        return 0;
    QVector<DictionaryWordRow> more = m_before->fetch(count);
    if (more.isEmpty())
        return 0;
    std::reverse(more.begin(), more.end());
    const int added = static_cast<int>(more.size());
    beginInsertRows(QModelIndex(), 0, added - 1);
    m_rows = more + m_rows;
    endInsertRows();
    return added;
}

int WordListModel::fetchBackTo(int row, int back)
{
    // Rows put in front shift the wanted one down. For row 5 and back 20 it asks for 40; if all
    // come, the row is 45 and the answer 25.
    while (row - back < 0 && canFetchBefore())
        row += fetchBefore(std::max(FetchRows, back - row));
    return std::max(row - back, 0);
}

int WordListModel::locate(const QString &wordName)
{
    for (int row = 0;; ++row) {
        if (row >= m_rows.size() && fetchUpTo(row) < row)
            return -1;
        if (m_rows.at(row).wordName == wordName)
            return row;
    }
}

void WordListModel::readMore(int count)
{
    const QVector<DictionaryWordRow> more = m_list->fetch(count);
    // An empty read must not reach beginInsertRows, whose last row would then lie before its
    // first.
    if (more.isEmpty())
        return;
    const int first = static_cast<int>(m_rows.size());
    beginInsertRows(QModelIndex(), first, first + static_cast<int>(more.size()) - 1);
    m_rows.append(more);
    endInsertRows();
}
