/*
 * Finds a typed phrase in the visible text of stored units and cuts the excerpt for a result row.
 * FoldedText::Of walks a unit's bytes once and keeps both folds with checkpoints; match() then
 * searches the fold that suits the diacritics setting and reports byte offsets in it. Since a fold
 * has lost the original letters, excerpt() walks the stored bytes again, counting folded bytes
 * until it reaches the reported offset. The bytes, the folded text and the hits given to it must
 * therefore belong to the same unit and the same matcher.
 */
#include "SutasMatcher.h"

#include "VisibleText.h"

#include <QChar>

#include <algorithm>
#include <array>

using TextFolding::Diacritics;

namespace {

// The typed text as it is compared: blank runs (no-break spaces and line
// breaks included) as one blank, none at either end, as on the page.
QString collapsedBlanks(const QString &text)
{
    QString collapsed;
    collapsed.reserve(text.size());
    bool blank = false;
    for (const QChar c : text) {
        if (VisibleText::IsBlank(c.unicode())) {
            blank = true;
            continue;
        }
        // A blank is written only once a further character follows, which drops those at either
        // end: "  a \n b " becomes "a b".
        if (blank && !collapsed.isEmpty())
            collapsed += QLatin1Char(' ');
        blank = false;
        collapsed += c;
    }
    return collapsed;
}

QByteArray foldedNeedle(const QString &searchText, Diacritics diacritics)
{
    // An empty needle is the sign for "finds nothing", so broken UTF-16 ends up there as well.
    if (!searchText.isValidUtf16())
        return {};
    return TextFolding::FoldedUtf8Of(collapsedBlanks(searchText), diacritics);
}

bool isWordCharacter(char32_t c)
{
    // Combining marks count as part of a word, so a letter stored as base and mark does not look
    // like a word's end.
    return QChar::isLetterOrNumber(c) || QChar::category(c) == QChar::Mark_NonSpacing;
}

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
    // References to the pointers Of() moves on, not copies: each call must see how far the folds
    // have come by then. A pending blank is in the walk state but not yet in the offsets, and a
    // walk restarted there writes it.
    static constexpr qsizetype Spacing = FoldedText::CheckpointSpacing;
    FoldedText &folded;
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
    folded.keep.truncate(keep - folded.keep.constData());
    folded.ignore.truncate(ignore - folded.ignore.constData());
    // The buffers were sized for the worst case, and markup leaves much of that unused.
    folded.keep.squeeze();
    folded.ignore.squeeze();
    folded.checkpoints.squeeze();
    return folded;
}

// The needles are declared before the searchers in the class and so are built first; the searchers
// take iterators into them.
SutasMatcher::SutasMatcher(const QString &searchText, Diacritics diacritics)
    : m_diacritics(diacritics)
    , m_needle(foldedNeedle(searchText, diacritics))
    , m_exactNeedle(foldedNeedle(searchText, Diacritics::Keep))
    , m_search(m_needle.cbegin(), m_needle.cend())
    , m_searchExact(m_exactNeedle.cbegin(), m_exactNeedle.cend())
{
}

UnitHits SutasMatcher::match(const FoldedText &text) const
{
    UnitHits hits;
    // Needed for more than speed: an empty needle would match without moving the loop below
    // forward.
    if (findsNothing())
        return hits;
    const QByteArray &folded = text.in(m_diacritics);
    const char *const begin = folded.constData();
    const char *const end = begin + folded.size();
    // Stepping by the whole needle keeps occurrences apart: "aa" in "aaaa" counts 2, at offsets 0
    // and 2.
    for (const char *at = begin; (at = std::search(at, end, m_search)) != end; at += m_needle.size()) {
        if (hits.count++ == 0)
            hits.first = at - begin;
    }
    // With diacritics ignored, the typed spelling is looked for anywhere in the unit, not just at
    // the first hit. Searching "ā" in "a ā" gives count 2, first 0 and exact true.
    hits.exact = hits.count > 0
                 && (m_diacritics == Diacritics::Keep
                     || std::search(text.keep.cbegin(), text.keep.cend(), m_searchExact) != text.keep.cend());
    return hits;
}

Excerpt SutasMatcher::excerpt(QByteArrayView html, const FoldedText &folded, const UnitHits &hits) const
{
    Excerpt excerpt;
    if (hits.first < 0)
        return excerpt;
    const TextFolding::FoldedUtf8 *table = TextFolding::Table(m_diacritics);
    const auto foldedSize = [&](char32_t c) -> qsizetype {
        if (c < 0x10000)
            return table[c].size;
        return TextFolding::Fold(c, m_diacritics) == 0 ? 0 : 4;
    };
    const qsizetype hitEnd = hits.first + m_needle.size();
    // The characters before the occurrence, and one more to tell whether the
    // first of them begins a word.
    constexpr int RingSize = 64;
    static_assert(RingSize > ContextBefore);
    std::array<char32_t, RingSize> ring{};
    qsizetype seen = 0;
    bool inHit = false;
    // Start at the last checkpoint with room for the context: a character
    // folds to four bytes at most.
    VisibleText::WalkState start;
    qsizetype at = 0;
    for (const FoldedText::Checkpoint &checkpoint : folded.checkpoints) {
        const qsizetype offset = m_diacritics == Diacritics::Ignore ? checkpoint.ignore : checkpoint.keep;
        // With a context of 40 this asks for 164 folded bytes before the hit, so a hit at 10000
        // needs a checkpoint at 9836 or earlier. Offsets never decrease, so the first one too far
        // ends the search.
        if (offset > hits.first - 4 * (ContextBefore + 1))
            break;
        start = checkpoint.walk;
        at = offset;
    }
    QString &text = excerpt.text;

    const auto startHit = [&] {
        const qsizetype taken = std::min<qsizetype>(seen, ContextBefore);
        qsizetype from = seen - taken;
        // When the context would begin inside a word, it moves on to just after the next blank;
        // with no blank before the hit it stays where it is. With seen at 100, from is 60, and a
        // blank at 63 moves it to 64.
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
        // A dropped character, such as a soft hyphen, right before the occurrence has no folded
        // bytes and still goes to the context; the hit starts at the first character that has
        // some.
        if (!inHit && (at < hits.first || size == 0)) {
            ring[seen++ % RingSize] = c;
            at += size;
            return true;
        }
        if (!inHit)
            startHit();
        // The first character past the occurrence fixes its length. Dropped characters inside the
        // hit are counted, since they are in the excerpt too.
        if (at >= hitEnd && excerpt.hitLength == 0)
            excerpt.hitLength = int(text.size()) - excerpt.hitStart;
        appendCharacter(text, c);
        at += size;
        return text.size() < ExcerptLength;
    };
    VisibleText::Walk(html, take, start);
    // The walk ended, at the end of the text or at the length limit, before any character followed
    // the hit.
    if (inHit && excerpt.hitLength == 0)
        excerpt.hitLength = int(text.size()) - excerpt.hitStart;
    // A surrogate pair can take the text one unit past the limit; it is then dropped whole rather
    // than split.
    if (text.size() > ExcerptLength)
        text.truncate(text.at(ExcerptLength - 1).isHighSurrogate() ? ExcerptLength - 1 : ExcerptLength);
    excerpt.hitStart = std::min(excerpt.hitStart, int(text.size()));
    // The cut may have removed units of the hit: a hit of 88 from 40 in 128 units becomes 86 once
    // the text is cut to 126.
    excerpt.hitLength = std::min(excerpt.hitLength, int(text.size()) - excerpt.hitStart);
    return excerpt;
}
