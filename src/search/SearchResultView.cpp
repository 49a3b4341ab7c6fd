/*
 * Shows the results as a table whose visible columns share the viewport width by their designed
 * widths. fitColumns() does the sharing and runs on every resize; code that hides or shows a
 * column has to call it itself. Painting adds the column lines, or the empty text, on top of what
 * the base class drew.
 */
#include "SearchResultView.h"

#include <QHeaderView>
#include <QPainter>

namespace {
// The share of a column for which setDesignedWidth() was not called.
constexpr int DefaultDesignedWidth = 64;
}

SearchResultView::SearchResultView(QWidget *parent) : QTableView(parent)
{
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setShowGrid(false);
    setWordWrap(false);
    setSortingEnabled(false);
    // The columns are fitted to the viewport, so there is normally nothing to scroll to sideways.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(RowHeight);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setHighlightSections(false);
}

void SearchResultView::setDesignedWidth(int column, int width)
{
    m_designedWidths.insert(column, width);
}

void SearchResultView::fitColumns()
{
    if (!model())
        return;
    const int columns = model()->columnCount();
    int designedTotal = 0;
    for (int c = 0; c < columns; ++c) {
        if (!isColumnHidden(c))
            designedTotal += m_designedWidths.value(c, DefaultDesignedWidth);
    }
    // With no column shown there is nothing to share out, and the division below would be by zero.
    if (designedTotal == 0)
        return;
    const int available = viewport()->width();
    int used = 0;
    int lastShown = -1;
    for (int c = 0; c < columns; ++c) {
        if (isColumnHidden(c))
            continue;
        // Integer division rounds down: shares of 150, 300 and 50 in 604 pixels give 181, 362 and
        // 60, which is 603, and the pixel left over is added after the loop.
        const int width = available * m_designedWidths.value(c, DefaultDesignedWidth) / designedTotal;
        setColumnWidth(c, width);
        used += width;
        lastShown = c;
    }
    // Rounding leftovers go to the last column so the row ends at the edge.
    setColumnWidth(lastShown, columnWidth(lastShown) + available - used);
}

void SearchResultView::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    fitColumns();
}

void SearchResultView::paintEvent(QPaintEvent *event)
{
    QTableView::paintEvent(event);
    QPainter painter(viewport());
    const int rows = model() ? model()->rowCount() : 0;
    if (rows == 0) {
        painter.setPen(palette().color(QPalette::Disabled, QPalette::Text));
        painter.drawText(viewport()->rect().adjusted(0, 8, 0, 0), Qt::AlignHCenter | Qt::AlignTop, m_emptyText);
        return;
    }
    // The lines end below the last row, or at the viewport's edge when the rows reach further.
    const int bottom = qMin(viewport()->height(), rowViewportPosition(rows - 1) + rowHeight(rows - 1));
    painter.setPen(palette().color(QPalette::Mid));
    for (int c = 0; c < model()->columnCount(); ++c) {
        if (isColumnHidden(c))
            continue;
        // The last pixel inside the column, taken from its position on screen, so moved columns
        // get their lines in the right place.
        const int x = columnViewportPosition(c) + columnWidth(c) - 1;
        painter.drawLine(x, 0, x, bottom);
    }
}
