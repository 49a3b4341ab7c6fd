#pragma once

#include "shared/InterfaceLanguage.h"

#include <QString>
#include <QVector>

#include <functional>

// One word looked up, with what was shown for it and where it came from.
struct LookupRecord
{
    QString word;          // as clicked or selected
    QString headword;      // the headword shown; empty when none was
    int direction = 0;     // the direction it was shown in
    QString firstMeaning;  // the entry's first meaning, as plain text
    QString sentence;      // the sentence the word stands in, when clicked in a text
    QString unit;
    int paragraph = 0;
    // What the window showed, to show it again: the search box, and the
    // entry when the look-up composed it.
    QString searchText;
    QString entry;
};

// The words looked up: back and forward through this run's look-ups, and the
// list of the last ones, kept in a file between runs when one is given.
class LookupHistory
{
public:
    static constexpr int MaxRecords = 200;

    // Reads the file's list; a missing or unreadable file starts an empty one.
    explicit LookupHistory(QString filePath = QString());

    // A new look-up: it ends the list (dropping the oldest past the limit),
    // written to the file, and becomes the current one of this run's way back
    // and forward, in place of those one had gone back past.
    void add(const LookupRecord &record);

    // There and back within this run's look-ups; `back` and `forward` need
    // their check first and make the look-up they give the current one.
    bool canGoBack() const;
    bool canGoForward() const;
    const LookupRecord &back();
    const LookupRecord &forward();

    // Oldest first.
    const QVector<LookupRecord> &records() const { return m_records; }
    // The failure of the last write; empty when it went well.
    const QString &saveError() const { return m_saveError; }

    // The list as CSV (RFC 4180, UTF-8 with a byte-order mark, CR LF): word,
    // headword, direction, first meaning, sentence, unit, paragraph, under a
    // header row in the interface language. `directionName` names a direction code.
    QByteArray csv(InterfaceLanguage language, const std::function<QString(int)> &directionName) const;

private:
    // A history file is small; a larger one is not read whole.
    static constexpr qint64 MaxFileBytes = 16 * 1024 * 1024;

    void load();
    void save();

    QString m_filePath;
    QVector<LookupRecord> m_records;
    QVector<LookupRecord> m_trail;
    qsizetype m_current = -1;
    QString m_saveError;
};

// The first meaning of a marker-format entry as plain text: its first "-" line,
// without markup, at most `limit` characters.
QString FirstMeaningOf(const QString &entry, int limit = 200);
