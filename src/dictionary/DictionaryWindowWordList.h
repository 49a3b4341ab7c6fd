#pragma once

#include <QTableView>

// The headword grid: one column filling the width, no header, fixed row
// height, a note when there is no row, hints only for cut-off words.
class WordListView : public QTableView
{
    Q_OBJECT

public:
    static constexpr int RowHeight = 22;

    explicit WordListView(QWidget *parent = nullptr);

    void setEmptyText(const QString &text);
    const QString &emptyText() const { return m_emptyText; }

protected:
    void paintEvent(QPaintEvent *event) override;
    bool viewportEvent(QEvent *event) override;

private:
    QString m_emptyText;
};
