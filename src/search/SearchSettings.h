#pragma once

#include <QString>
#include <QStringList>

// The text search's remembered choices, under the options key: read when the
// window opens, each written when the reader changes it (the last searches
// when the window goes). A value that is missing, of another type or out of
// range reads as its default.
namespace SearchSettings {

inline const QString IgnoreDiacriticsName = QStringLiteral("SearchIgnoreDiacritics");
inline const QString ScopeName = QStringLiteral("SearchScope");
inline const QString GroupedName = QStringLiteral("SearchGrouped");
inline const QString NearName = QStringLiteral("SearchNear");
inline const QString NearWordsName = QStringLiteral("SearchNearWords");
inline const QString HistoryName = QStringLiteral("SearchHistory");

constexpr int HistoryLength = 20;
constexpr int DefaultNearWords = 5;

bool ReadIgnoreDiacritics();
// A key that cannot be written loses the change silently, like the other options.
void WriteIgnoreDiacritics(bool ignore);

// 0 the whole canon, 1 the part chosen in the tree, 2 the previous results.
int ReadScope();
void WriteScope(int scope);
bool ReadGrouped();
void WriteGrouped(bool grouped);
bool ReadNear();
void WriteNear(bool near);
int ReadNearWords();
void WriteNearWords(int words);

// The last searches, newest first.
QStringList ReadHistory();
void WriteHistory(const QStringList &history);
// The history after a search for `text`: it first, once, and at most HistoryLength.
QStringList WithSearch(QStringList history, const QString &text);

} // namespace SearchSettings
