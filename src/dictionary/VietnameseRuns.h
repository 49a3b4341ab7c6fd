#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// What a click on a word of a Vietnamese text looks up. Vietnamese writes a
// word of several syllables with blanks between them, so the word is the
// longest run of syllables around the click that a dictionary holds as a
// headword; a transliteration written with hyphens ("A-la-hán") is one word
// and is never split. When no longer run is a headword, the clicked word
// alone is looked up.
struct VietnameseLookup
{
    int direction = 0;
    QString text;            // the headword, spelled as the dictionary may hold it
    bool wholeRun = true;    // false: no run of several syllables is a headword
};

class VietnameseRunFinder
{
public:
    // Runs up to this many syllables long are tried; a hyphenated word alone may be longer.
    static constexpr int MaxRunSyllables = 4;

    // Whether `text` is a headword of the direction (the word check).
    using HeadwordCheck = std::function<bool(int direction, const QString &text)>;

    explicit VietnameseRunFinder(HeadwordCheck isHeadword) : m_isHeadword(std::move(isHeadword)) {}

    // `before` ends next to the clicked word, `after` starts next to it; each
    // is a word as written, hyphens kept. The direction asked is tried first,
    // then the other Vietnamese ones, and last the Pali-Vietnamese dictionary
    // for a Pali name in the text. Nothing when no dictionary holds the word.
    std::optional<VietnameseLookup> find(int direction, const QStringList &before, const QString &word,
                                         const QStringList &after) const;

    // The syllables of a written word: "a-la-hán" is a, la, hán.
    static QStringList syllablesOf(const QString &word);

private:
    std::optional<VietnameseLookup> firstHeld(const QList<int> &directions, const QStringList &words) const;

    HeadwordCheck m_isHeadword;
};
