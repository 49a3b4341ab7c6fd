#pragma once

#include "DictionaryDM.h"

#include <QAbstractListModel>

#include <memory>

// The dictionary window's word list over an open word-list statement: rows are
// read a screenful at a time as the view scrolls, never the whole direction.
class WordListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    // A screenful of the list's 22-pixel rows, with some to spare.
    static constexpr int FetchRows = 40;

    explicit WordListModel(QObject *parent = nullptr);
    ~WordListModel() override;

    // Takes the opened statement and reads its first screenful. Throws
    // fb::FbError, leaving the list closed.
    void open(std::unique_ptr<DictionaryWordList> list);
    // Opens the list on a headword: a screenful from it on and one before it,
    // read from two statements on either side of it, so that a headword near
    // the end of a direction is reached without reading the rows before it.
    // The headword's row; -1, leaving the list closed, when `from` is empty.
    // Throws fb::FbError, leaving the list closed.
    int openAt(std::unique_ptr<DictionaryWordList> from, std::unique_ptr<DictionaryWordList> before);
    void close();
    bool isOpen() const { return m_open; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

    // Reads on until `row` is there or the list ends; the nearest row there
    // is, -1 for an empty list. Throws fb::FbError.
    int fetchUpTo(int row);
    // Whether rows before the first one read are still to come (a list opened on a headword).
    bool canFetchBefore() const { return m_before && !m_before->atEnd(); }
    // Reads up to `count` rows in front of the first; how many came. Throws fb::FbError.
    int fetchBefore(int count);
    // Reads rows in front until `back` rows precede `row` or the list's start is
    // there; the row `back` before it in the new numbering, at least 0. Throws fb::FbError.
    int fetchBackTo(int row, int back);
    // The row whose WORD_NAME equals the word exactly, reading on as far as
    // needed; -1 when there is none. Throws fb::FbError.
    int locate(const QString &wordName);
    const DictionaryWordRow &rowAt(int row) const { return m_rows.at(row); }

private:
    void readMore(int count);

    std::unique_ptr<DictionaryWordList> m_list;
    // Nearest first: the rows before the headword the list was opened on.
    std::unique_ptr<DictionaryWordList> m_before;
    QVector<DictionaryWordRow> m_rows;
    bool m_open = false;
};
