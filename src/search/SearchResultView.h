#pragma once

#include <QHash>
#include <QTableView>

// The result list: fixed-height rows, vertical grid lines only, columns
// stretched to the window in proportion to their designed widths, and a line
// of text instead of an empty table.
class SearchResultView : public QTableView
{
    Q_OBJECT

public:
    static constexpr int RowHeight = 22;

    explicit SearchResultView(QWidget *parent = nullptr);

    void setEmptyText(const QString &text) { m_emptyText = text; }
    const QString &emptyText() const { return m_emptyText; }

    // A column's share of the width while it is shown.
    void setDesignedWidth(int column, int width);
    void fitColumns();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QString m_emptyText;
    QHash<int, int> m_designedWidths;
};
