/*
 * Paints a result cell in two passes: the style draws the cell without its text, then a text
 * layout draws the excerpt on top with the searched words in bold. The position of the bold part
 * comes from two roles of the model, a start and a length counted in the displayed text.
 */
#include "ExcerptDelegate.h"

#include "SearchResultTable.h"

#include <QApplication>
#include <QPainter>
#include <QTextLayout>

void ExcerptDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    // The text is kept before it is cleared from the option; otherwise the style would draw it
    // too, beneath the bold version.
    const QString text = item.text;
    // The cell without its text: background, selection and focus as usual.
    item.text.clear();
    const QStyle *style = item.widget ? item.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, item.widget);

    const QRect area = style->subElementRect(QStyle::SE_ItemViewItemText, &item, item.widget).adjusted(2, 0, -2, 0);
    QTextLayout layout(text, item.font);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    const int start = index.data(SearchResultTable::SampleHitStartRole).toInt();
    const int length = index.data(SearchResultTable::SampleHitLengthRole).toInt();
    // A missing role converts to 0, so a cell without an occurrence is drawn plain.
    if (length > 0)
        layout.setFormats({{start, length, bold}});
    QTextOption textOption;
    // Just one line is created below, so wrapping would lose the words after the first break.
    // Without it the whole excerpt stays on that line and the clip cuts off what does not fit.
    textOption.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(textOption);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid())
        line.setLineWidth(area.width());
    layout.endLayout();
    if (!line.isValid())
        return;

    const bool selected = item.state.testFlag(QStyle::State_Selected);
    // The view uses the same painter for other cells, so the clip and pen set here are undone
    // afterwards.
    painter->save();
    painter->setClipRect(area);
    painter->setPen(item.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    const qreal top = area.top() + (area.height() - line.height()) / 2;
    layout.draw(painter, QPointF(area.left(), top));
    painter->restore();
}
