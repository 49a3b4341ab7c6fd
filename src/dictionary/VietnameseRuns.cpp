/*
 * Finds the headword for a clicked word by putting one candidate after another to the headword
 * check given at construction. find cuts a window of words around the click, tries its runs from
 * the longest down, then the word alone, then the word as Pali. A run is tried in all the
 * directions before the next run is taken, so a longer run held only by a fallback direction wins
 * over a shorter one in the direction asked. The first hit ends the search.
 */
#include "VietnameseRuns.h"

#include "DictionaryWindowLogic.h"

namespace {

// The asked direction stays in front and is not repeated: asking VietnameseEnglish gives
// VietnameseEnglish, then VietnamesePali.
QList<int> directionsFrom(int direction)
{
    QList<int> directions{direction};
    for (const int other : {DirectionCode::VietnamesePali, DirectionCode::VietnameseEnglish}) {
        if (!directions.contains(other))
            directions.append(other);
    }
    return directions;
}

// The spellings a run of written words may have as a headword: syllables
// apart ("a la hán", as the glosses are listed), or as written ("zích-zắc").
QStringList spellingsOf(const QStringList &words)
{
    QStringList syllables;
    for (const QString &word : words)
        syllables.append(VietnameseRunFinder::syllablesOf(word));
    // "A-la-hán" gives "A la hán", then "A-la-hán". Without a hyphen the two are equal, and the
    // second is left out to spare a check.
    QStringList spellings{syllables.join(QLatin1Char(' '))};
    const QString written = words.join(QLatin1Char(' '));
    if (written != spellings.first())
        spellings.append(written);
    return spellings;
}

int syllableCount(const QStringList &words)
{
    int count = 0;
    for (const QString &word : words)
        count += static_cast<int>(VietnameseRunFinder::syllablesOf(word).size());
    return count;
}

} // namespace

QStringList VietnameseRunFinder::syllablesOf(const QString &word)
{
    // Skipping empty parts keeps a leading, trailing or doubled hyphen from counting as a
    // syllable.
    return word.split(QLatin1Char('-'), Qt::SkipEmptyParts);
}

std::optional<VietnameseLookup> VietnameseRunFinder::firstHeld(const QList<int> &directions,
                                                               const QStringList &words) const
{
    const QStringList spellings = spellingsOf(words);
    for (const int direction : directions) {
        for (const QString &spelling : spellings) {
            if (m_isHeadword(direction, spelling))
                return VietnameseLookup{direction, spelling, true};
        }
    }
    return std::nullopt;
}

std::optional<VietnameseLookup> VietnameseRunFinder::find(int direction, const QStringList &before,
                                                          const QString &word, const QStringList &after) const
{
    if (word.isEmpty())
        return std::nullopt;
    const QList<int> directions = directionsFrom(direction);
    // The words around the click, the clicked one at `clicked`.
    const qsizetype left = std::min<qsizetype>(before.size(), MaxRunSyllables - 1);
    // `before` ends at the click, so the nearest words are taken from its end.
    QStringList words = before.mid(before.size() - left);
    const qsizetype clicked = words.size();
    words.append(word);
    words.append(after.mid(0, MaxRunSyllables - 1));

    // Longest first; of one length, the run that starts at the click first.
    for (qsizetype count = words.size(); count >= 2; --count) {
        // With clicked = 3 and count = 2, start is 3, then 2; stopping there keeps the clicked
        // word inside the run.
        for (qsizetype start = clicked; start > clicked - count; --start) {
            if (start < 0 || start + count > words.size())
                continue;
            const QStringList run = words.mid(start, count);
            // The limit counts syllables, not words. A clicked word of five syllables raises it to
            // five, which leaves no room for a neighbour that has a syllable.
            if (syllableCount(run) > std::max(MaxRunSyllables, syllableCount({word})))
                continue;
            if (auto found = firstHeld(directions, run))
                return found;
        }
    }
    if (auto found = firstHeld(directions, {word})) {
        found->wholeRun = syllableCount({word}) > 1 || (before.isEmpty() && after.isEmpty());
        return found;
    }
    // A Pali name in the Vietnamese text, hyphens and all ("Anātha-piṇḍika").
    QString pali = word;
    pali.remove(QLatin1Char('-'));
    if (m_isHeadword(DirectionCode::PaliVietnamese, pali))
        return VietnameseLookup{DirectionCode::PaliVietnamese, pali, true};
    return std::nullopt;
}
