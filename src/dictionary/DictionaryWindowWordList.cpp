/*
 * Sets up a read-only, single-selection grid and adds two behaviours to the stock table view: a
 * note painted over an empty list, and a tooltip for words wider than their cell.
 */
#include "DictionaryWindowWordList.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

WordListView::WordListView(QWidget *parent) : QTableView(parent)
{
    horizontalHeader()->hide();
    horizontalHeader()->setStretchLastSection(true);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(RowHeight);
    setShowGrid(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setWordWrap(false);
    setTextElideMode(Qt::ElideRight);
}

void WordListView::setEmptyText(const QString &text)
{
    m_emptyText = text;
    // Only the viewport is repainted, since the note is drawn there.
    viewport()->update();
}

void WordListView::paintEvent(QPaintEvent *event)
{
    // The base class paints first, so the note lies on top of the empty grid. A view without a
    // model shows the note too.
    QTableView::paintEvent(event);
    if (model() && model()->rowCount() > 0)
        return;
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::PlaceholderText));
    painter.drawText(viewport()->rect().adjusted(4, 4, -4, -4), Qt::AlignHCenter | Qt::AlignTop, m_emptyText);
}

bool WordListView::viewportEvent(QEvent *event)
{
    if (event->type() != QEvent::ToolTip)
        return QTableView::viewportEvent(event);
    const auto *help = static_cast<QHelpEvent *>(event);
    const QModelIndex index = indexAt(help->pos());
    const QString word = index.data(Qt::ToolTipRole).toString();
    // The width left for text is the cell less the focus margin on both sides and 4 more pixels.
    const int room = visualRect(index).width() - 2 * style()->pixelMetric(QStyle::PM_FocusFrameHMargin) - 4;
    if (!index.isValid() || fontMetrics().horizontalAdvance(word) <= room) {
        QToolTip::hideText();
        event->ignore();
        // Returning true keeps the base class from showing its own tooltip for a word that fits or
        // for a spot with no row.
        return true;
    }
    QToolTip::showText(help->globalPos(), word, viewport(), visualRect(index));
    return true;
}
