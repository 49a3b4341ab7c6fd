/*
 * Folds a query the way the stored texts are folded, finds it in them as byte spans, and cuts a
 * readable excerpt around the first span. FoldedText::Of makes both folds of a text, with
 * checkpoints on the way. A matcher folds its query once, when constructed; match and hitTexts
 * then go through ForEachHit, which applies the exclusions and picks the search by the query's
 * form. excerpt walks the stored bytes again and counts folded bytes to reach the hit, so it needs
 * the hits that match gave for the same text and the same matcher.
 */
#include "SutasMatcher.h"

#include "VisibleText.h"

#include <QChar>

#include <QVarLengthArray>

#include <algorithm>
#include <array>

using TextFolding::Diacritics;

namespace {

// Blank runs (no-break spaces and line breaks included) as one blank. A
// phrase is compared as the page shows it, with no blank at either end; a
// piece of a pattern keeps its ends, where they part it from the next piece.
enum class Ends { Trimmed, Kept };

QString collapsedBlanks(const QString &text, Ends ends)
{
    QString collapsed;
    collapsed.reserve(text.size());
    bool blank = false;
    for (const QChar c : text) {
        if (VisibleText::IsBlank(c.unicode())) {
            blank = true;
            continue;
        }
        // A blank is written only once a visible character follows it, which drops a run at the
        // end when trimmed. "  a  b " gives "a b" when trimmed and " a b " when kept.
        if (blank && (ends == Ends::Kept || !collapsed.isEmpty()))
            collapsed += QLatin1Char(' ');
        blank = false;
        collapsed += c;
    }
    if (blank && ends == Ends::Kept)
        collapsed += QLatin1Char(' ');
    return collapsed;
}

// One unpaired surrogate in any term, an excluded one included, makes the whole query invalid, and
// Fold then returns nothing to search for.
bool isValidQuery(const SearchQuery &query)
{
    const auto valid = [](const SearchQuery::Term &term) {
        return std::all_of(term.cbegin(), term.cend(),
                           [](const SearchQuery::Piece &piece) { return piece.text.isValidUtf16(); });
    };
    return query.problem == SearchQuery::Problem::None && std::all_of(query.terms.cbegin(), query.terms.cend(), valid)
           && std::all_of(query.excluded.cbegin(), query.excluded.cend(), valid);
}

PhrasePattern foldedTerm(const SearchQuery::Term &term, bool wholeWords, Diacritics diacritics)
{
    QVector<PatternPiece> pieces;
    for (const SearchQuery::Piece &piece : term) {
        switch (piece.kind) {
        case SearchQuery::Piece::Kind::Text:
            // A phrase of plain text is compared as the page shows it: no blank at either end.
            pieces.append({PatternPiece::Kind::Text,
                           TextFolding::FoldedUtf8Of(
                               collapsedBlanks(piece.text, wholeWords ? Ends::Kept : Ends::Trimmed), diacritics)});
            break;
        case SearchQuery::Piece::Kind::AnyLetters:
            pieces.append({PatternPiece::Kind::AnyLetters, {}});
            break;
        case SearchQuery::Piece::Kind::OneLetter:
            pieces.append({PatternPiece::Kind::OneLetter, {}});
            break;
        }
    }
    // Kept blanks matter only between pieces, so the one before the first piece and the one after
    // the last are dropped here. A single piece passes both tests in turn; if it was just a blank,
    // the second test sees an empty text.
    if (!pieces.isEmpty() && pieces.first().kind == PatternPiece::Kind::Text && pieces.first().text.startsWith(' '))
        pieces.first().text.remove(0, 1);
    if (!pieces.isEmpty() && pieces.last().kind == PatternPiece::Kind::Text && pieces.last().text.endsWith(' '))
        pieces.last().text.chop(1);
    return PhrasePattern(std::move(pieces), wholeWords);
}

// Non-spacing marks count as part of a word, so that a letter stored as e followed by U+0301 does
// not look like a word's end.
bool isWordCharacter(char32_t c)
{
    return QChar::isLetterOrNumber(c) || QChar::category(c) == QChar::Mark_NonSpacing;
}

// A character beyond U+FFFF adds two UTF-16 units, so one call can lengthen the text by two;
// excerpt allows for this when it truncates.
void appendCharacter(QString &text, char32_t c)
{
    if (QChar::requiresSurrogates(c)) {
        text += QChar(QChar::highSurrogate(c));
        text += QChar(QChar::lowSurrogate(c));
    } else {
        text += QChar(char16_t(c));
    }
}

// Notes where the walk stands and how far the folds have come.
struct CheckpointRecorder
{
    static constexpr qsizetype Spacing = FoldedText::CheckpointSpacing;
    FoldedText &folded;
    // References to the write pointers in FoldedText::Of, not copies of them, so that each
    // checkpoint sees how far they have moved since the recorder was made.
    char *const &keep;
    char *const &ignore;
    void operator()(const VisibleText::WalkState &walk) const
    {
        folded.checkpoints.append({walk, keep - folded.keep.constData(), ignore - folded.ignore.constData()});
    }
};

} // namespace

FoldedText FoldedText::Of(QByteArrayView html)
{
    // A character folds to at most one and a half times its stored bytes (two
    // bytes to three, as Ⱥ to ⱥ), and the last one written needs room for four.
    const qsizetype room = html.size() + html.size() / 2 + 4;
    FoldedText folded;
    folded.keep.resize(room);
    folded.ignore.resize(room);
    const TextFolding::FoldedUtf8 *keepTable = TextFolding::Table(Diacritics::Keep);
    const TextFolding::FoldedUtf8 *ignoreTable = TextFolding::Table(Diacritics::Ignore);
    // These point straight into the buffers, so neither array may be resized until the walk is
    // over: a reallocation would leave them dangling. That is why the room is reserved for the
    // worst case beforehand.
    char *keep = folded.keep.data();
    char *ignore = folded.ignore.data();
    VisibleText::Walk(
        html,
        [&](char32_t c) {
            keep = TextFolding::AppendFolded(keep, c, keepTable, Diacritics::Keep);
            ignore = TextFolding::AppendFolded(ignore, c, ignoreTable, Diacritics::Ignore);
            return true;
        },
        {}, CheckpointRecorder{folded, keep, ignore});
    // The distance each pointer has moved is the real size of its fold. squeeze then gives back
    // the spare room, which is at least half the size of the stored text.
    folded.keep.truncate(keep - folded.keep.constData());
    folded.ignore.truncate(ignore - folded.ignore.constData());
    folded.keep.squeeze();
    folded.ignore.squeeze();
    folded.checkpoints.squeeze();
    return folded;
}

// With diacritics kept, m_folded already is the query as typed, so m_exact stays empty and match
// does not consult it.
SutasMatcher::SutasMatcher(const SearchQuery &query, Diacritics diacritics)
    : m_diacritics(diacritics)
    , m_folded(Fold(query, diacritics))
    , m_exact(diacritics == Diacritics::Ignore ? Fold(query, Diacritics::Keep) : Folded())
{
}

SutasMatcher::SutasMatcher(const QString &phrase, Diacritics diacritics)
    : SutasMatcher(SearchQuery::Phrase(phrase), diacritics)
{
}

// An empty result means that nothing can be found, which is what findsNothing reads. In the other
// forms a term that folds to nothing is merely dropped, while a near search fails as a whole.
SutasMatcher::Folded SutasMatcher::Fold(const SearchQuery &query, Diacritics diacritics)
{
    Folded folded;
    if (!isValidQuery(query))
        return folded;
    folded.form = query.form;
    folded.nearWords = query.nearWords;
    const bool wholeWords = query.form == SearchQuery::Form::Pattern || query.form == SearchQuery::Form::Near;
    for (const SearchQuery::Term &term : query.terms) {
        PhrasePattern pattern = foldedTerm(term, wholeWords, diacritics);
        if (!pattern.isEmpty())
            folded.terms.append(std::move(pattern));
        else if (query.form == SearchQuery::Form::Near)
            return Folded(); // a word that folds to nothing is near nothing
    }
    for (const SearchQuery::Term &term : query.excluded) {
        // Exclusions are folded with wholeWords set whatever the form of the query. One that folds
        // to nothing is dropped, as it can rule out no unit.
        PhrasePattern pattern = foldedTerm(term, true, diacritics);
        if (!pattern.isEmpty())
            folded.excluded.append(std::move(pattern));
    }
    return folded;
}

// A single excluded term anywhere in the text rules out the whole unit, not just the hits close to
// it.
bool SutasMatcher::IsExcluded(const Folded &folded, QByteArrayView text)
{
    return std::any_of(folded.excluded.cbegin(), folded.excluded.cend(),
                       [text](const PhrasePattern &pattern) { return pattern.occursIn(text); });
}

namespace {

struct Occurrence
{
    TextSpan span;
    // Index into the list of terms, used by forEachNear as the slot in latest.
    int term = 0;
};

// Hits of several terms, each at most one per place: the earliest first, and
// of those starting together the longest.
void forEachOfAny(const QVector<PhrasePattern> &terms, QByteArrayView text,
                  const std::function<bool(const TextSpan &)> &found)
{
    // Every span is gathered before the first is reported, so a found that returns false saves the
    // later calls but not the search itself.
    QVector<TextSpan> spans;
    for (const PhrasePattern &term : terms) {
        term.forEachMatch(text, [&spans](const TextSpan &span) {
            spans.append(span);
            return true;
        });
    }
    std::sort(spans.begin(), spans.end(), [](const TextSpan &a, const TextSpan &b) {
        return a.start != b.start ? a.start < b.start : a.end > b.end;
    });
    // End of the last span reported. From 3–9, 3–5 and 7–12, sorted in that order, only 3–9 is
    // reported, as the other two start before 9; a span starting at 9 itself would be taken.
    qsizetype covered = 0;
    for (const TextSpan &span : std::as_const(spans)) {
        if (span.start < covered)
            continue;
        covered = span.end;
        if (!found(span))
            return;
    }
}

// Places where every term occurs, the first words of the earliest and the
// latest at most nearWords words apart; each place as short as it can end.
void forEachNear(const QVector<PhrasePattern> &terms, int nearWords, QByteArrayView text,
                 const std::function<bool(const TextSpan &)> &found)
{
    QVector<Occurrence> occurrences;
    for (int term = 0; term < terms.size(); ++term) {
        const qsizetype before = occurrences.size();
        terms.at(term).forEachMatch(text, [&](const TextSpan &span) {
            occurrences.append({span, term});
            return true;
        });
        // A term that occurs nowhere means that no place can hold them all, so the remaining terms
        // are not searched.
        if (occurrences.size() == before)
            return;
    }
    std::stable_sort(occurrences.begin(), occurrences.end(),
                     [](const Occurrence &a, const Occurrence &b) { return a.span.start < b.span.start; });
    const char *const begin = text.data();
    // Word numbers, counted only as far as a distance can matter.
    QVector<int> word(occurrences.size());
    // A running total over neighbouring occurrences. Each gap may be capped at nearWords + 1,
    // because one such gap already makes the distance too long: with nearWords 5, a gap of 300
    // words counted as 6 is still refused.
    for (qsizetype i = 1; i < occurrences.size(); ++i) {
        word[i] = word[i - 1]
                  + FoldedWords::CountWordStarts(begin, begin + occurrences.at(i - 1).span.start,
                                                 begin + occurrences.at(i).span.start, nearWords + 1);
    }
    // For each term, the index of its last occurrence since the last reported place; -1 while it
    // has none.
    QVarLengthArray<qsizetype, 8> latest(terms.size());
    std::fill(latest.begin(), latest.end(), -1);
    qsizetype covered = 0;
    for (qsizetype i = 0; i < occurrences.size(); ++i) {
        if (occurrences.at(i).span.start < covered)
            continue;
        latest[occurrences.at(i).term] = i;
        if (std::find(latest.cbegin(), latest.cend(), -1) != latest.cend())
            continue;
        // Occurrences are sorted by start, so the smallest index is also the earliest start. With
        // nearWords 3, A at word 0, B at 5 and A again at 7: at B the distance is 5 and fails, but
        // at the second A the earliest is B, the distance is 2, and the place runs from B to that
        // A.
        const qsizetype earliest = *std::min_element(latest.cbegin(), latest.cend());
        if (word.at(i) - word.at(earliest) > nearWords)
            continue;
        TextSpan place{occurrences.at(earliest).span.start, 0};
        // The term that starts last need not end last, so the end is taken over all of them.
        for (const qsizetype at : latest)
            place.end = std::max(place.end, occurrences.at(at).span.end);
        if (!found(place))
            return;
        // Occurrences starting inside this place are skipped and every term must be met anew, so
        // that no two places overlap or share an occurrence.
        covered = place.end;
        std::fill(latest.begin(), latest.end(), -1);
    }
}

} // namespace

void SutasMatcher::ForEachHit(const Folded &folded, QByteArrayView text,
                              const std::function<bool(const TextSpan &)> &found)
{
    if (folded.terms.isEmpty() || IsExcluded(folded, text))
        return;
    switch (folded.form) {
    case SearchQuery::Form::Phrase:
    case SearchQuery::Form::Pattern:
        // These forms use only the first term; the test for empty terms above is what makes
        // first() valid.
        folded.terms.first().forEachMatch(text, found);
        break;
    case SearchQuery::Form::AnyOf:
        forEachOfAny(folded.terms, text, found);
        break;
    case SearchQuery::Form::Near:
        forEachNear(folded.terms, folded.nearWords, text, found);
        break;
    }
}

UnitHits SutasMatcher::match(const FoldedText &text) const
{
    UnitHits hits;
    ForEachHit(m_folded, text.in(m_diacritics), [&hits](const TextSpan &span) {
        // Only the first span is kept for the excerpt; the rest are just counted, so the walk
        // always goes on to the end.
        if (hits.count++ == 0) {
            hits.first = span.start;
            hits.firstLength = span.end - span.start;
        }
        return true;
    });
    if (hits.count > 0 && m_diacritics == Diacritics::Ignore) {
        // Only whether the query occurs as typed matters, so the first hit ends the search. Its
        // span is not stored: it is an offset into keep, while hits.first is one into ignore.
        ForEachHit(m_exact, text.keep, [&hits](const TextSpan &) {
            hits.exact = true;
            return false;
        });
    } else {
        hits.exact = hits.count > 0;
    }
    return hits;
}

QStringList SutasMatcher::hitTexts(const FoldedText &text) const
{
    QStringList texts;
    const QByteArray &folded = text.in(m_diacritics);
    ForEachHit(m_folded, folded, [&](const TextSpan &span) {
        // The texts are compared after folding, so occurrences that differ only in letter case
        // give one entry.
        const QString hit = QString::fromUtf8(folded.mid(span.start, span.end - span.start));
        if (!texts.contains(hit))
            texts.append(hit);
        return true;
    });
    return texts;
}

Excerpt SutasMatcher::excerpt(QByteArrayView html, const FoldedText &folded, const UnitHits &hits) const
{
    Excerpt excerpt;
    if (hits.first < 0)
        return excerpt;
    const TextFolding::FoldedUtf8 *table = TextFolding::Table(m_diacritics);
    // Must give the number of bytes FoldedText::Of wrote for the character, or `at` drifts away
    // from the hit. The table is indexed up to U+FFFF; a character beyond it takes four bytes in
    // UTF-8, or none when it folds to nothing.
    const auto foldedSize = [&](char32_t c) -> qsizetype {
        if (c < 0x10000)
            return table[c].size;
        return TextFolding::Fold(c, m_diacritics) == 0 ? 0 : 4;
    };
    const qsizetype hitEnd = hits.first + hits.firstLength;
    // The characters before the occurrence, and one more to tell whether the
    // first of them begins a word.
    constexpr int RingSize = 64;
    static_assert(RingSize > ContextBefore);
    std::array<char32_t, RingSize> ring{};
    // Counts every character put in the ring, not the places filled; the remainder by RingSize
    // gives the place, and older characters are overwritten.
    qsizetype seen = 0;
    bool inHit = false;
    // Start at the last checkpoint with room for the context: a character
    // folds to four bytes at most.
    VisibleText::WalkState start;
    qsizetype at = 0;
    for (const FoldedText::Checkpoint &checkpoint : folded.checkpoints) {
        // hits.first was measured in the fold of m_diacritics, so the checkpoint has to be read in
        // the same one.
        const qsizetype offset = m_diacritics == Diacritics::Ignore ? checkpoint.ignore : checkpoint.keep;
        // The context and the extra character take at most 4 * 41 = 164 bytes. For a hit at 5000
        // the limit is 4836: a checkpoint at 4100 will do, one at 4900 is too close. Offsets never
        // decrease, so the first one too far ends the search; with none taken, the walk starts at
        // the beginning.
        if (offset > hits.first - 4 * (ContextBefore + 1))
            break;
        start = checkpoint.walk;
        at = offset;
    }
    QString &text = excerpt.text;

    // Writes the context once, when the hit begins. With 100 characters seen, it starts at 60; if
    // 59 and 60 are both word characters, it moves on past the next blank. Where no blank follows
    // before the hit, the cut word stays, so that the context is not lost.
    const auto startHit = [&] {
        const qsizetype taken = std::min<qsizetype>(seen, ContextBefore);
        qsizetype from = seen - taken;
        const bool cutMidWord = from > 0 && isWordCharacter(ring[(from - 1) % RingSize])
                                && isWordCharacter(ring[from % RingSize]);
        if (cutMidWord) {
            for (qsizetype i = from; i < seen; ++i) {
                if (ring[i % RingSize] == U' ') {
                    from = i + 1;
                    break;
                }
            }
        }
        if (from < seen && ring[from % RingSize] == U' ')
            ++from;
        for (qsizetype i = from; i < seen; ++i)
            appendCharacter(text, ring[i % RingSize]);
        excerpt.hitStart = int(text.size());
        inHit = true;
    };

    const auto take = [&](char32_t c) {
        const qsizetype size = foldedSize(c);
        // A character without folded bytes standing right at the hit's offset still goes to the
        // context; the hit begins with the first character that has bytes.
        if (!inHit && (at < hits.first || size == 0)) {
            ring[seen++ % RingSize] = c;
            at += size;
            return true;
        }
        if (!inHit)
            startHit();
        // The first character past the hit's end fixes its length, before that character is
        // appended. The test for zero keeps later characters from changing it.
        if (at >= hitEnd && excerpt.hitLength == 0)
            excerpt.hitLength = int(text.size()) - excerpt.hitStart;
        appendCharacter(text, c);
        at += size;
        return text.size() < ExcerptLength;
    };
    VisibleText::Walk(html, take, start);
    // The walk ended, by the end of the text or a full excerpt, before a character past the hit
    // came; the hit then reaches to the end of what was taken.
    if (inHit && excerpt.hitLength == 0)
        excerpt.hitLength = int(text.size()) - excerpt.hitStart;
    // The text overshoots by one when a surrogate pair is added at 126 units, giving 128. Unit 126
    // is then the high half, so the cut falls at 126 rather than through the pair.
    if (text.size() > ExcerptLength)
        text.truncate(text.at(ExcerptLength - 1).isHighSurrogate() ? ExcerptLength - 1 : ExcerptLength);
    // Truncation may have cut into the hit, so start and length are brought back inside the text.
    excerpt.hitStart = std::min(excerpt.hitStart, int(text.size()));
    excerpt.hitLength = std::min(excerpt.hitLength, int(text.size()) - excerpt.hitStart);
    return excerpt;
}
