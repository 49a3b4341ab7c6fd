#pragma once

#include <QStyledItemDelegate>

// Paints an excerpt with its occurrence of the searched words in bold.
class ExcerptDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
