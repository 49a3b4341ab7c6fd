#pragma once

#include "SutasScanner.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QSet>

// The results of the last scan, in scan order, unsorted. Closing it empties it.
// A row shown without its excerpt asks for those of its block of rows.
class SearchResultTable : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { ID_VIT, ID_VIC, NAME_VIC_VIE, NAME_VIC_PAL, SAMPLE_TEXT, HIT_COUNT, NAME_VIC_ENG, ColumnCount };
    // Of SAMPLE_TEXT: where the occurrence lies in the excerpt, in UTF-16 units.
    enum Role { SampleHitStartRole = Qt::UserRole, SampleHitLengthRole };
    // Rows whose excerpts are asked for together.
    static constexpr int ExcerptBlock = 32;

    using QAbstractTableModel::QAbstractTableModel;

    bool isActive() const { return m_active; }
    // Empty and active.
    void open();
    void close();
    void setRows(QVector<SutasHit> rows);
    // The excerpts of rows from `from` on, made after the rows were shown.
    void setExcerpts(qsizetype from, const QVector<SutasHit> &rows);
    const SutasHit &at(int row) const { return m_rows.at(row); }
    const QVector<SutasHit> &rows() const { return m_rows; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // The column captions, for the interface language.
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant &value, int role = Qt::EditRole) override;

signals:
    void afterClose();
    // The excerpts of rows [from, to) are wanted; asked once.
    void excerptsWanted(qsizetype from, qsizetype to) const;

private:
    void wantExcerptOf(int row) const;

    QVector<SutasHit> m_rows;
    bool m_active = false;
    mutable QSet<qsizetype> m_askedBlocks;
    QHash<int, QString> m_captions = {{ID_VIC, QStringLiteral("STT")},
                                      {NAME_VIC_VIE, QStringLiteral("Tên tụng phẩm")},
                                      {NAME_VIC_PAL, QStringLiteral("Tên tụng phẩm")},
                                      {NAME_VIC_ENG, QStringLiteral("Tên tụng phẩm")},
                                      {SAMPLE_TEXT, QStringLiteral("Đoạn văn có từ cần tìm")},
                                      {HIT_COUNT, QStringLiteral("Số lần")}};
};
