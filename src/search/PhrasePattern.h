#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QVector>

#include <functional>
#include <memory>

// Words in folded text (UTF-8 as TextFolding writes it): letters, digits and
// combining marks make words, everything else parts them.
namespace FoldedWords {

bool IsWordCharacter(char32_t c);
// The character at `at` (at < end), and its length in bytes.
char32_t DecodeAt(const char *at, const char *end, int *length);
bool WordCharacterAt(const char *at, const char *end);
bool WordCharacterBefore(const char *begin, const char *at);
// Where the word holding the character before `at` starts; `at` when none does.
const char *WordStart(const char *begin, const char *at);
// The words that start in [from, to), counting at most `limit` of them; a word
// running into `from` from before does not count.
int CountWordStarts(const char *begin, const char *from, const char *to, int limit);

} // namespace FoldedWords

// One piece of a searched word or phrase, folded as the texts are.
struct PatternPiece
{
    enum class Kind { Text, AnyLetters, OneLetter };
    Kind kind = Kind::Text;
    QByteArray text; // Text only
};

// A match of a pattern in folded text, as byte offsets.
struct TextSpan
{
    qsizetype start = 0;
    qsizetype end = 0;
};

// A word or phrase with `*` (any letters of one word, none included) and `?`
// (one letter, or a typed "?" itself), found in folded text left to right,
// no two matches overlapping. Whole words: a match neither starts nor ends
// inside a word; otherwise it is found anywhere, as a phrase is.
class PhrasePattern
{
public:
    PhrasePattern() = default;
    PhrasePattern(QVector<PatternPiece> pieces, bool wholeWords);

    // Nothing to find: every piece folded to nothing.
    bool isEmpty() const { return m_pieces.isEmpty(); }
    // Calls found(span) for each match; found returns false to stop.
    void forEachMatch(QByteArrayView text, const std::function<bool(const TextSpan &)> &found) const;
    bool occursIn(QByteArrayView text) const;

private:
    struct Anchor;
    bool matchFrom(int piece, const char *begin, const char *end, const char *at, const char **matchEnd) const;
    bool startsWord(const char *begin, const char *start) const;

    QVector<PatternPiece> m_pieces;
    bool m_wholeWords = false;
    bool m_wordAtStart = false; // the first piece begins with a letter or is a wildcard
    bool m_wordAtEnd = false;
    // The first text piece, searched for; the pieces before it are wildcards.
    int m_anchorPiece = -1;
    std::shared_ptr<const Anchor> m_anchor;
};
