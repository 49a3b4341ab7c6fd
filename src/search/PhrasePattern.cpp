/*
 * Finds words and phrases with wildcards in folded UTF-8 text, working on raw bytes and decoding
 * characters only where word edges or letters matter. The constructor reduces the pieces to a
 * minimal list and picks the first text piece as anchor. forEachMatch jumps between occurrences of
 * the anchor, backs up to the start of the word when wildcards precede it, and has matchFrom check
 * the pieces one by one from there. Without an anchor it tries the start of each word. Nothing
 * changes in a pattern after construction, and copies share one anchor.
 */
#include "PhrasePattern.h"

#include <QChar>
#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <bitset>
#include <cstring>
#include <functional>
#include <memory>

namespace FoldedWords {

namespace {

bool classify(char32_t c)
{
    return QChar::isLetterOrNumber(c) || QChar::category(c) == QChar::Mark_NonSpacing;
}

// Classifies the whole basic plane on first use, so that later lookups cost one bit test. The
// table takes 8 KB and is built on the heap to keep it off the stack; initialisation of a
// function-local static is thread-safe.
const std::bitset<0x10000> &basicPlaneWords()
{
    static const auto words = [] {
        auto table = std::make_unique<std::bitset<0x10000>>();
        for (char32_t c = 0; c < 0x10000; ++c)
            table->set(c, classify(c));
        return table;
    }();
    return *words;
}

// In UTF-8 the bytes after the first have the form 10xxxxxx: ā is C4 81, and 81 & C0 gives 80.
bool isContinuation(char b)
{
    return (static_cast<unsigned char>(b) & 0xC0) == 0x80;
}

} // namespace

bool IsWordCharacter(char32_t c)
{
    if (c < 0x80)
        return (c >= U'a' && c <= U'z') || (c >= U'0' && c <= U'9') || (c >= U'A' && c <= U'Z');
    return c < 0x10000 ? basicPlaneWords().test(c) : classify(c);
}

// Expects `at` on the first byte of a character. The length never reaches past `end`, so callers
// can add it without a check. For C4 81 the result is (4 << 6) | 1 = 0x101, ā.
char32_t DecodeAt(const char *at, const char *end, int *length)
{
    const auto b = static_cast<unsigned char>(*at);
    const auto byte = [&](int i) { return char32_t(static_cast<unsigned char>(at[i]) & 0x3F); };
    if (b < 0x80 || end - at < 2) {
        *length = 1;
        return b;
    }
    if (b < 0xE0) {
        *length = 2;
        return (char32_t(b & 0x1F) << 6) | byte(1);
    }
    if (b < 0xF0 || end - at < 4) {
        *length = end - at < 3 ? 1 : 3;
        return *length == 1 ? b : (char32_t(b & 0x0F) << 12) | (byte(1) << 6) | byte(2);
    }
    *length = 4;
    return (char32_t(b & 0x07) << 18) | (byte(1) << 12) | (byte(2) << 6) | byte(3);
}

bool WordCharacterAt(const char *at, const char *end)
{
    if (at >= end)
        return false;
    int length = 0;
    return IsWordCharacter(DecodeAt(at, end, &length));
}

// Needs at > begin. Backs over continuation bytes but not past `begin`, even if the text opens
// with one.
static const char *previousStart(const char *begin, const char *at)
{
    const char *p = at - 1;
    while (p > begin && isContinuation(*p))
        --p;
    return p;
}

bool WordCharacterBefore(const char *begin, const char *at)
{
    if (at <= begin)
        return false;
    // The character ends at `at`, so that serves as the limit for decoding.
    return WordCharacterAt(previousStart(begin, at), at);
}

const char *WordStart(const char *begin, const char *at)
{
    while (at > begin) {
        const char *previous = previousStart(begin, at);
        if (!WordCharacterAt(previous, at))
            break;
        at = previous;
    }
    return at;
}

int CountWordStarts(const char *begin, const char *from, const char *to, int limit)
{
    int count = 0;
    // Seeded from the character before `from`: in "dhamma sutta" with `from` at offset 2, the rest
    // of "dhamma" is not a start and the count is 1.
    bool inWord = WordCharacterBefore(begin, from);
    for (const char *p = from; p < to && count < limit;) {
        int length = 1;
        const auto b = static_cast<unsigned char>(*p);
        const bool word = b < 0x80 ? IsWordCharacter(b) : IsWordCharacter(DecodeAt(p, to, &length));
        if (word && !inWord)
            ++count;
        inWord = word;
        p += length;
    }
    return count;
}

} // namespace FoldedWords

using namespace FoldedWords;

// The searcher keeps pointers into the needle's bytes, so both live in one object, built in place
// and shared as const.
struct PhrasePattern::Anchor
{
    explicit Anchor(QByteArray bytes)
        : needle(std::move(bytes)), searcher(needle.constData(), needle.constData() + needle.size())
    {
    }
    // Must stay declared before the searcher: members are initialised in this order, and the
    // searcher reads the needle.
    QByteArray needle;
    std::boyer_moore_horspool_searcher<const char *> searcher;
};

namespace {

bool textBeginsWord(const QByteArray &text)
{
    return !text.isEmpty() && WordCharacterAt(text.constData(), text.constData() + text.size());
}

bool textEndsWord(const QByteArray &text)
{
    return !text.isEmpty() && WordCharacterBefore(text.constData(), text.constData() + text.size());
}

bool isMark(char32_t c)
{
    return QChar::category(c) == QChar::Mark_NonSpacing;
}

// Past the combining marks that follow a letter.
const char *afterMarks(const char *at, const char *end)
{
    while (at < end) {
        int length = 0;
        if (!isMark(DecodeAt(at, end, &length)))
            break;
        at += length;
    }
    return at;
}

// Past one letter and its marks; null when no letter starts at `at`.
const char *afterLetter(const char *at, const char *end)
{
    if (at >= end)
        return nullptr;
    int length = 0;
    const char32_t c = DecodeAt(at, end, &length);
    // A digit counts as a letter here; a mark does not, since it belongs to the letter before it.
    if (!IsWordCharacter(c) || isMark(c))
        return nullptr;
    return afterMarks(at + length, end);
}

} // namespace

PhrasePattern::PhrasePattern(QVector<PatternPiece> pieces, bool wholeWords) : m_wholeWords(wholeWords)
{
    for (PatternPiece &piece : pieces) {
        const bool text = piece.kind == PatternPiece::Kind::Text;
        // Dropped before the merge below, so pieces parted only by an empty text still join, and
        // the anchor is never empty.
        if (text && piece.text.isEmpty())
            continue;
        // Two texts in a row are one; "**" is "*".
        if (!m_pieces.isEmpty() && m_pieces.last().kind == piece.kind && piece.kind != PatternPiece::Kind::OneLetter) {
            m_pieces.last().text += piece.text;
            continue;
        }
        m_pieces.append(std::move(piece));
    }
    if (m_pieces.isEmpty())
        return;
    const PatternPiece &first = m_pieces.first();
    const PatternPiece &last = m_pieces.last();
    // A wildcard at an edge stands for letters. A text edge such as "(" is no word character, so
    // the whole-word test is left out on that side.
    m_wordAtStart = first.kind != PatternPiece::Kind::Text || textBeginsWord(first.text);
    m_wordAtEnd = last.kind != PatternPiece::Kind::Text || textEndsWord(last.text);
    // With wildcards only, m_anchor stays null and forEachMatch goes word by word.
    for (int i = 0; i < m_pieces.size(); ++i) {
        if (m_pieces.at(i).kind == PatternPiece::Kind::Text) {
            m_anchorPiece = i;
            m_anchor = std::make_shared<const Anchor>(m_pieces.at(i).text);
            break;
        }
    }
}

bool PhrasePattern::startsWord(const char *begin, const char *start) const
{
    return !m_wholeWords || !m_wordAtStart || !WordCharacterBefore(begin, start);
}

// Matches the pieces from index `piece` on, starting at `at`, and calls itself for the rest, so a
// failure further on sends a wildcard back to its next choice. *matchEnd is written only on
// success.
bool PhrasePattern::matchFrom(int piece, const char *begin, const char *end, const char *at,
                              const char **matchEnd) const
{
    if (piece == m_pieces.size()) {
        // Keeps "dhamma" from matching the front of "dhammassa" when whole words are asked for.
        if (m_wholeWords && m_wordAtEnd && WordCharacterAt(at, end))
            return false;
        *matchEnd = at;
        return true;
    }
    const PatternPiece &current = m_pieces.at(piece);
    switch (current.kind) {
    case PatternPiece::Kind::Text: {
        const qsizetype size = current.text.size();
        if (end - at < size || std::memcmp(at, current.text.constData(), size) != 0)
            return false;
        return matchFrom(piece + 1, begin, end, at + size, matchEnd);
    }
    case PatternPiece::Kind::OneLetter: {
        const char *next = afterLetter(at, end);
        // A typed "?" matches itself only where no letter stands.
        if (!next && at < end && *at == '?')
            next = at + 1;
        return next && matchFrom(piece + 1, begin, end, next, matchEnd);
    }
    case PatternPiece::Kind::AnyLetters: {
        // The letters of the rest of the word, longest first.
        QVarLengthArray<const char *, 32> stops{at};
        for (const char *next = afterLetter(at, end); next; next = afterLetter(next, end))
            stops.append(next);
        // For dh*a in "dhamma" the wildcard first takes "amma", which leaves no "a"; giving back
        // one letter makes the match reach the end of the word.
        for (auto stop = stops.crbegin(); stop != stops.crend(); ++stop) {
            if (matchFrom(piece + 1, begin, end, *stop, matchEnd))
                return true;
        }
        return false;
    }
    }
    return false;
}

void PhrasePattern::forEachMatch(QByteArrayView text, const std::function<bool(const TextSpan &)> &found) const
{
    if (isEmpty())
        return;
    const char *const begin = text.data();
    const char *const end = begin + text.size();
    const auto report = [&](const char *start, const char *stop) {
        return found(TextSpan{start - begin, stop - begin});
    };
    const char *from = begin;
    if (!m_anchor) {
        // Wildcards only: every word is a candidate.
        for (const char *at = begin; at < end;) {
            const char *stop = nullptr;
            // An empty match is refused because `at` would not move on. It can arise when a stray
            // mark opens a word and whole words are not asked for.
            if (WordCharacterAt(at, end) && !WordCharacterBefore(begin, at) && matchFrom(0, begin, end, at, &stop)
                && stop > at) {
                if (!report(at, stop))
                    return;
                at = stop;
                continue;
            }
            int length = 1;
            DecodeAt(at, end, &length);
            at += length;
        }
        return;
    }
    // Several anchors in one word lead back to the same start. With whole words, *a fails on
    // "dhammam" at the first "a"; the second gives the same start and is skipped.
    const char *lastTried = nullptr;
    for (const char *at = from; (at = std::search(at, end, m_anchor->searcher)) != end;) {
        // Wildcards before the first text stand for letters of the same word.
        const char *start = m_anchorPiece == 0 ? at : WordStart(from, at);
        const char *stop = nullptr;
        if (start != lastTried && startsWord(begin, start) && matchFrom(0, begin, end, start, &stop)) {
            if (!report(start, stop))
                return;
            // Going on from `stop` keeps matches apart, and at + 1 guarantees progress.
            from = std::max(stop, at + 1);
            at = from;
            // WordStart now has a new lower bound, so the earlier start says nothing about later
            // ones.
            lastTried = nullptr;
            continue;
        }
        lastTried = start;
        ++at;
    }
}

bool PhrasePattern::occursIn(QByteArrayView text) const
{
    bool found = false;
    // Returning false ends the search at the first match.
    forEachMatch(text, [&found](const TextSpan &) {
        found = true;
        return false;
    });
    return found;
}
