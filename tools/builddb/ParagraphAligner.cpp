// How the paragraphs are paired: ALIGNMENT.md beside this file.
#include "ParagraphAligner.h"

#include "UnitParagraphs.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

// --- Words in Pali spelling ------------------------------------------------

bool isPaliLetter(QChar c)
{
    // Matching is on single QChars, so the text must be in NFC, as plainText() leaves it.
    // Vietnamese letters such as "đ" or "ơ" are not in the list, and one of them rules the word
    // out.
    static const QString letters = QStringLiteral("aāiīuūeokgṅcjñṭḍṇtdnpbmyrlvshḷṃṁ");
    return letters.contains(c.toLower());
}

bool isPaliOnlyLetter(QChar c)
{
    // The letters Vietnamese spelling does not use. Any one of them marks even a lower-case word
    // as Pali; "trong" passes isPaliLetter() throughout but has none of these.
    static const QString letters = QStringLiteral("āīūṅñṭḍṇḷṃṁ");
    return letters.contains(c.toLower());
}

// The texts disagree on dots (kathina, Kaṭhina) more than on long vowels.
QString folded(const QString &word)
{
    // The two strings are read by the same index, so they must stay equally long and in step. Long
    // vowels are left out on purpose of the mapping: "Kaṭhina" becomes "kathina", but "ā" stays
    // "ā".
    static const QString from = QStringLiteral("ṭḍṇḷṃṁṅñ");
    static const QString to = QStringLiteral("tdnlmmnn");
    QString out = word.toLower();
    for (QChar &c : out) {
        const qsizetype k = from.indexOf(c);
        if (k >= 0)
            c = to.at(k);
    }
    return out;
}

// The Vietnamese writes a name in one form (Sāvatthī, Hatthaka), the Pali
// inflects it (sāvatthiyaṃ, hatthakaṃ): compare the part before the ending.
QString stemOf(const QString &foldedWord)
{
    // Only vowels are cut, and all those at the end: "sāvatthī" gives "sāvatth", which also opens
    // the inflected "sāvatthiyam". A word made of vowels alone gives an empty stem, so callers
    // check the length afterwards.
    static const QString vowels = QStringLiteral("aāiīuūeo");
    qsizetype n = foldedWord.size();
    while (n > 0 && vowels.contains(foldedWord.at(n - 1)))
        --n;
    return foldedWord.left(n);
}

// Serves three times: shortest Vietnamese word taken, shortest stem kept and shortest Pali prefix
// looked up. The lookup must not start above the shortest stem kept, or those stems would never be
// found.
constexpr qsizetype MinStem = 4;

QStringList wordsOf(const QString &text)
{
    QStringList words;
    // -1 means no word is open. The loop runs one step past the last character so that a word
    // ending the text is closed too. Hyphens and digits end a word: "ma-ni" gives "ma" and "ni".
    qsizetype start = -1;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const bool inWord = i < text.size() && (text.at(i).isLetter() || text.at(i).isMark());
        if (inWord && start < 0)
            start = i;
        if (!inWord && start >= 0) {
            words.append(text.mid(start, i - start));
            start = -1;
        }
    }
    return words;
}

QString plainText(const QString &html)
{
    // NFC makes an accented letter one QChar where a composed form exists; the letter tables and
    // the lengths counted here depend on it.
    return visibleText(html).normalized(QString::NormalizationForm_C);
}

} // namespace

// Works in three passes: gather candidate stems from the Vietnamese, keep those that open some
// Pali word, then renumber the kept ones without gaps. The lists stored per paragraph use the new
// numbers, which index m_names.
SharedWords::SharedWords(const QStringList &paliParagraphs, const QStringList &vieParagraphs)
{
    struct Candidate
    {
        QString stem;
        bool name = false;
    };
    QHash<QString, int> candidateIds;
    QStringList candidates;
    QVector<QVector<Candidate>> vieWords;
    for (const QString &html : vieParagraphs) {
        QVector<Candidate> found;
        for (const QString &word : wordsOf(plainText(html))) {
            // The length is tested first because a stem is never longer than its word.
            if (word.size() < MinStem || !std::all_of(word.cbegin(), word.cend(), isPaliLetter))
                continue;
            const bool capital = word.at(0).isUpper();
            // A word wholly in capitals says nothing of whether it is a name, so it can be a
            // shared word but does not get the name mark.
            const bool allCapitals = std::all_of(word.cbegin(), word.cend(), [](QChar c) { return c.isUpper(); });
            if (!capital && !std::any_of(word.cbegin(), word.cend(), isPaliOnlyLetter))
                continue;
            const QString stem = stemOf(folded(word));
            // The ending may take a word below the limit: "Māyā" has four letters, its stem "māy"
            // three, and it is dropped.
            if (stem.size() < MinStem)
                continue;
            found.append({stem, capital && !allCapitals});
            if (!candidateIds.contains(stem)) {
                candidateIds.insert(stem, int(candidates.size()));
                candidates.append(stem);
            }
        }
        // Appended even when nothing was found, so that the index stays the paragraph's index. The
        // Pali lists below keep the same rule.
        vieWords.append(found);
    }

    // A candidate counts where some Pali word of the unit begins with it.
    QVector<QVector<int>> paliCandidates;
    QVector<bool> inPali(candidates.size(), false);
    for (const QString &html : paliParagraphs) {
        QVector<int> found;
        for (const QString &word : wordsOf(plainText(html))) {
            const QString f = folded(word);
            // Each prefix is looked up, so one Pali word can match several candidates: with both
            // "hatth" and "hatthak" known, "hatthakam" counts for both. A stem longer than the
            // Pali word does not match.
            for (qsizetype n = MinStem; n <= f.size(); ++n) {
                const auto it = candidateIds.constFind(QStringView(f).left(n).toString());
                if (it != candidateIds.cend())
                    found.append(*it);
            }
        }
        for (int c : std::as_const(found))
            inPali[c] = true;
        paliCandidates.append(found);
    }

    // -1 stays for candidates no Pali word begins with; the Vietnamese pass below drops them. The
    // ids in paliCandidates were all found in the Pali, so their lookup cannot give -1.
    QVector<int> idOf(candidates.size(), -1);
    for (int c = 0; c < candidates.size(); ++c) {
        if (inPali.at(c)) {
            idOf[c] = int(m_names.size());
            m_names.append(candidates.at(c));
        }
    }
    // A word repeated in a paragraph counts once. The cost and frequency sums later add up these
    // lists as they stand and rely on that.
    const auto sortedUnique = [](QVector<int> ids) {
        std::sort(ids.begin(), ids.end());
        ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
        return ids;
    };
    for (const QVector<int> &found : std::as_const(paliCandidates)) {
        QVector<int> ids;
        for (int c : found)
            ids.append(idOf.at(c));
        m_pali.append(sortedUnique(ids));
    }
    for (const QVector<Candidate> &found : std::as_const(vieWords)) {
        QVector<int> ids;
        QVector<int> names;
        for (const Candidate &candidate : found) {
            const int id = idOf.at(candidateIds.value(candidate.stem));
            if (id < 0)
                continue;
            ids.append(id);
            if (candidate.name)
                names.append(id);
        }
        m_vie.append(sortedUnique(ids));
        m_vieNames.append(sortedUnique(names));
    }
}


// --- The translator's vocabulary ---------------------------------------------

QStringList TranslationLexicon::paliKeys(const QString &html)
{
    // Five folded letters stand in for the word, which joins most inflected forms: "bhikkhave" and
    // "bhikkhu" both give "bhikk". Learning and aligning must build their keys here alike, or the
    // entries would not be found again.
    QStringList keys;
    for (const QString &word : wordsOf(plainText(html))) {
        if (word.size() >= 4)
            keys.append(folded(word).left(5));
    }
    keys.sort();
    keys.removeDuplicates();
    return keys;
}

QStringList TranslationLexicon::vieSyllables(const QString &html)
{
    // Vietnamese writes its syllables apart, so each run of letters is one syllable. Duplicates
    // go, since learn() counts paragraphs holding a syllable, not its uses.
    QStringList syllables;
    for (const QString &word : wordsOf(plainText(html))) {
        if (word.size() >= 2)
            syllables.append(word.toLower());
    }
    syllables.sort();
    syllables.removeDuplicates();
    return syllables;
}

QVector<int> TranslationLexicon::intern(const QStringList &tokens, QHash<QString, int> &vocabulary, QStringList &words)
{
    // A token's id is its position in words, so the hash and the list must grow together. Tokens
    // come back in the order given, one id for each.
    QVector<int> ids;
    ids.reserve(tokens.size());
    for (const QString &token : tokens) {
        auto it = vocabulary.constFind(token);
        if (it == vocabulary.cend()) {
            it = vocabulary.insert(token, int(words.size()));
            words.append(token);
        }
        ids.append(*it);
    }
    return ids;
}

void TranslationLexicon::addPair(const QString &pali, const QString &vie)
{
    // Both lists grow by one in the same call; learn() pairs them by index. Pairs added after
    // learn() have no effect on the entries until it is called again.
    m_paliPairs.append(intern(paliKeys(pali), m_paliIds, m_paliWords));
    m_viePairs.append(intern(vieSyllables(vie), m_vieIds, m_vieWords));
}

void TranslationLexicon::learn()
{
    // The band of useful frequencies depends on this count. With 1000 pairs a word may stand in 4
    // to 50 of them; below 100 pairs the upper bound is 4 as well, and just the words in exactly 4
    // pairs are used.
    const int pairs = int(m_paliPairs.size());
    // Words in nearly every paragraph say nothing of where a paragraph belongs.
    const int common = std::max(4, pairs / 20);
    constexpr int rare = 4;
    QVector<int> paliDocs(m_paliWords.size(), 0), vieDocs(m_vieWords.size(), 0);
    for (int k = 0; k < pairs; ++k) {
        for (int p : m_paliPairs.at(k))
            ++paliDocs[p];
        for (int v : m_viePairs.at(k))
            ++vieDocs[v];
    }
    // For each Pali key within the band, the pairs that hold it. Keys outside it keep an empty
    // list and are passed over below.
    QVector<QVector<int>> postings(m_paliWords.size());
    for (int k = 0; k < pairs; ++k) {
        for (int p : m_paliPairs.at(k)) {
            if (paliDocs.at(p) >= rare && paliDocs.at(p) <= common)
                postings[p].append(k);
        }
    }
    // One counter array serves all Pali keys. The touched list names the counters in use, so that
    // resetting them costs no pass over the whole vocabulary.
    QVector<int> together(m_vieWords.size(), 0);
    QVector<int> touched;
    m_entries.clear();
    for (int p = 0; p < postings.size(); ++p) {
        if (postings.at(p).isEmpty())
            continue;
        touched.clear();
        for (int k : postings.at(p)) {
            for (int v : m_viePairs.at(k)) {
                if (vieDocs.at(v) < rare || vieDocs.at(v) > common)
                    continue;
                if (together[v]++ == 0)
                    touched.append(v);
            }
        }
        int best = -1;
        double bestDice = 0;
        for (int v : std::as_const(touched)) {
            // The Dice coefficient: a key in 10 pairs and a syllable in 12, together in 8, give 16
            // / 22, about 0.73. It is 1 when the two always occur together.
            const double dice = 2.0 * together.at(v) / (paliDocs.at(p) + vieDocs.at(v));
            // On a tie the lower id wins, so the result does not hang on the order of touched.
            if (together.at(v) >= rare && (dice > bestDice || (dice == bestDice && v < best))) {
                best = v;
                bestDice = dice;
            }
            // Must be cleared for rejected syllables too, or the next Pali key would start with
            // this one's counts.
            together[v] = 0;
        }
        // A key gets at most one syllable, its best, but a syllable may serve several keys. Found
        // together in 5 pairs, a key of 10 and a syllable of 20 reach 0.33 and stay; with 4 they
        // reach 0.27 and go.
        if (best >= 0 && bestDice >= 0.3)
            m_entries.append({m_paliWords.at(p), m_vieWords.at(best), bestDice});
    }
}

namespace {

// --- What a paragraph is -------------------------------------------------

enum class Kind { Prose, Heading, EndLine, Verse, Credit };

struct Paragraph
{
    double length = 0; // letters and digits of the text proper
    Kind kind = Kind::Prose;
    int elisions = 0;
    int summaries = 0; // the verse summary's lead-in ("tassuddānaṃ", "TÓM LƯỢC")
};

const QRegularExpression &grayNote()
{
    static const QRegularExpression re(QStringLiteral(R"(<font\b[^>]*\bsize="?2"?[^>]*>.*?</font>)"),
                                       QRegularExpression::CaseInsensitiveOption |
                                           QRegularExpression::DotMatchesEverythingOption);
    return re;
}

// The Pali's bold paragraph numbers ("403.") have no counterpart in the translation.
const QRegularExpression &paragraphNumber()
{
    // The opening tag is captured so that describe() can put it back. Without the removal the
    // number's digits would count towards the Pali length, as letterCount() takes digits too.
    static const QRegularExpression re(QStringLiteral(R"(^(<p\b[^>]*>)\s*<b>[\s\d.\-–]+</b>)"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

const QRegularExpression &openingTag()
{
    static const QRegularExpression re(QStringLiteral(R"(^<p\b([^>]*)>)"), QRegularExpression::CaseInsensitiveOption);
    return re;
}

double letterCount(const QString &text)
{
    // Spaces and punctuation stay out, so differing punctuation does not shift the length
    // comparison.
    return double(std::count_if(text.cbegin(), text.cend(), [](QChar c) { return c.isLetterOrNumber(); }));
}

bool allCapitals(const QString &text)
{
    // Text without letters, such as a row of asterisks or a bare number, is not taken for
    // capitals.
    bool anyLetter = false;
    for (QChar c : text) {
        if (c.isLetter()) {
            if (!c.isUpper())
                return false;
            anyLetter = true;
        }
    }
    return anyLetter;
}

Kind kindOf(const QString &html, const QString &text, bool pali)
{
    // The order of the tests decides: a closing line that is also indented is an EndLine, not a
    // Verse, and a font size outranks both. The attributes come from the raw HTML, while text has
    // already lost its grey notes.
    const QString attributes = openingTag().match(html).captured(1);
    const QString lower = text.toLower();
    // The translator's credit, set in small grey type, stands apart.
    if (!pali && (text.isEmpty() || lower.startsWith(QLatin1String("translated by"))))
        return Kind::Credit;
    if (attributes.contains(QLatin1String("font-size"), Qt::CaseInsensitive))
        return Kind::Heading;
    if (pali) {
        // Folding lets "niṭṭhitaṃ" match whatever its dots. The length limit keeps long prose that
        // merely uses such a word from counting as a closing line.
        const QString f = folded(lower);
        if (text.size() < 160 && (f.contains(QLatin1String("nitthit")) || f.contains(QLatin1String("samatt"))))
            return Kind::EndLine;
    } else {
        if (text.size() < 200 && (lower.startsWith(QStringLiteral("dứt ")) || lower.startsWith(QStringLiteral("(dứt "))))
            return Kind::EndLine;
        if (text.size() < 90 && allCapitals(text))
            return Kind::Heading;
    }
    if (attributes.contains(QLatin1String("margin-left"), Qt::CaseInsensitive) ||
        html.contains(QLatin1String("<br"), Qt::CaseInsensitive))
        return Kind::Verse;
    return Kind::Prose;
}

Paragraph describe(const QString &html, bool pali)
{
    Paragraph p;
    QString body = html;
    // Must come before the text is read: a Vietnamese paragraph that was nothing but a grey note
    // is then empty, which kindOf() takes as a credit.
    body.remove(grayNote());
    if (pali)
        body.replace(paragraphNumber(), QStringLiteral("\\1"));
    const QString text = plainText(body).simplified();
    p.length = letterCount(text);
    p.kind = kindOf(html, text, pali);
    if (pali) {
        p.elisions = int(text.count(QStringLiteral("…pe…")) + text.count(QStringLiteral("…pa…")));
        p.summaries = folded(text).contains(QLatin1String("uddanam")) && text.size() < 60 ? 1 : 0;
    } else {
        p.elisions = int(text.count(QStringLiteral("(như trên)")) + text.count(QStringLiteral("… nt …")));
        p.summaries = text.contains(QStringLiteral("TÓM LƯỢC")) ? 1 : 0;
    }
    return p;
}

// --- The costs ------------------------------------------------------------

constexpr int MaxPali = 6;
// A group beyond these sizes is never tried. Both limits must fit the quint8 in which run() stores
// its moves, and the running time grows with their product.
constexpr int MaxVie = 10;

// All costs are summed with lengthCost(), a negative log probability, so a weight has meaning only
// against the others: raising one makes the aligner give way elsewhere.
struct Weights
{
    double lengthVariance = 20;  // per letter, as in length-based sentence aligners
    double typicalRatio = 1.14;  // Vietnamese letters per Pali letter over the whole canon
    double ratioPrior = 3000;    // letters' worth of trust in that ratio
    double mergeStep = 1.6;      // each paragraph beyond one a side
    double mergeGrowth = 0.3;    // large groups cost more than their parts
    double crossMerge = 1.0;     // more than one paragraph on both sides
    double skip = 5.0;           // a paragraph beside nothing
    double skipPerLetter = 1.0 / 250;
    double skipHeading = 2.5;
    double heading = 3.0;        // per heading without a heading beside it
    double endLine = 2.0;
    double verse = 0.5;
    double elision = 0.7;
    double summary = 2.0;
    double vieWordMissing = 0.8; // per weight of a shared word missing from the other side
    double paliWordMissing = 0.5;
    double lexical = 2.0;        // per paragraph, for runs sharing none of their lexicon pairs
    double lexicalNeutral = 0.3; // the match assumed of runs without lexicon pairs
};

constexpr Weights W;

double lengthCost(double lp, double lv, double ratio)
{
    // The deviation is measured against a spread that grows with the root of the mean length; the
    // + 1 avoids a division by zero for two empty runs. At ratio 1.14, 100 letters against 114
    // cost 0, against 164 about 1.2.
    const double delta = std::abs(lv - ratio * lp) / std::sqrt(W.lengthVariance * (lp + lv / ratio) / 2 + 1);
    const double x = delta / std::sqrt(2.0);
    // -log of the two-sided tail probability of a normal deviate.
    if (x < 5)
        return -std::log(std::max(std::erfc(x), 1e-300));
    // For large x, erfc(x) is close to exp(-x²) / (x√π), and this is its negative log. It avoids
    // the underflow of erfc() and joins the exact branch nearly without a step: at x = 5 both give
    // about 27.2.
    return x * x + std::log(x * std::sqrt(std::numbers::pi));
}

double wordWeight(int paragraphsWithWord, int paragraphs)
{
    // Rare words weigh more. Among 100 paragraphs a word in one is capped at 4.0, a word in 50
    // gets log 2, about 0.69, and a word in all of them still gets 0.2. The 0.5 keeps the divisor
    // above zero.
    return std::clamp(std::log((paragraphs + 1.0) / (paragraphsWithWord + 0.5)), 0.2, 4.0);
}

double mergePrior(int a, int b)
{
    // One to one is free. One to two costs 1.6 + 0.3 = 1.9, two to two 3.2 + 1.2 + 1.0 = 5.4, so
    // pairing singly wins unless the other costs speak against it.
    const int extra = a + b - 2;
    return W.mergeStep * extra + W.mergeGrowth * extra * extra + (a > 1 && b > 1 ? W.crossMerge : 0);
}

// Prefix sums over one side's paragraphs, so a run's totals cost O(1).
struct SideSums
{
    // The leading 0 makes entry k the total of the first k paragraphs, so run() needs no special
    // case for a run that starts at the first one.
    QVector<double> length{0};
    QVector<int> headings{0}, endLines{0}, verses{0}, credits{0}, elisions{0}, summaries{0};

    void add(const Paragraph &p)
    {
        length.append(length.last() + p.length);
        headings.append(headings.last() + (p.kind == Kind::Heading));
        endLines.append(endLines.last() + (p.kind == Kind::EndLine));
        verses.append(verses.last() + (p.kind == Kind::Verse));
        credits.append(credits.last() + (p.kind == Kind::Credit));
        elisions.append(elisions.last() + p.elisions);
        summaries.append(summaries.last() + p.summaries);
    }
    template <typename T>
    static T run(const QVector<T> &sums, int first, int count)
    {
        return sums.at(first + count) - sums.at(first);
    }
};

// One section's paragraphs with what the costs need of them.
struct SectionInput
{
    QVector<Paragraph> pali, vie;
    // Shared names and terms: what one side holds, the other should hold too.
    QVector<QVector<int>> paliWords, vieWords;
    // The lexicon's pairs: the more of them two runs share, the likelier
    // they translate each other.
    QVector<QVector<int>> paliLexical, vieLexical;
    // Shared words and lexicon pairs have separate ids in one numbering, which lets run() mark
    // both in a single array.
    QVector<double> wordWeight; // by word id, both kinds
};

class SectionAligner
{
public:
    // Keeps a reference to the input, which must outlive the aligner.
    explicit SectionAligner(const SectionInput &in) : m_in(in)
    {
        for (const Paragraph &p : in.pali)
            m_p.add(p);
        for (const Paragraph &p : in.vie)
            m_v.add(p);
        // With 1000 Pali and 2000 Vietnamese letters the ratio is (2000 + 3420) / (1000 + 3000),
        // about 1.36 instead of 2. An empty section gets 1.14.
        const double lp = m_p.length.last();
        const double lv = m_v.length.last();
        // The section's own ratio, drawn towards the whole canon's where the
        // section is short or much of it has no counterpart.
        m_ratio = std::clamp((lv + W.typicalRatio * W.ratioPrior) / (lp + W.ratioPrior), 0.5, 3.0);
    }

    QVector<AlignedGroup> run() const;

private:
    double skipCost(const Paragraph &p) const
    {
        // Free here and infinite in groupCost(), so a credit always stands by itself.
        if (p.kind == Kind::Credit)
            return 0;
        if (p.kind == Kind::Heading)
            return W.skipHeading;
        return W.skip + p.length * W.skipPerLetter + p.elisions * W.elision;
    }

    // Everything but the shared words, which run() adds.
    double groupCost(int i, int a, int j, int b) const
    {
        const auto side = [](const SideSums &s, int first, int count, auto member) {
            return SideSums::run(s.*member, first, count);
        };
        // An infinite total never passes the strict comparison in push(), so such a group is not
        // recorded.
        if (side(m_p, i, a, &SideSums::credits) + side(m_v, j, b, &SideSums::credits) > 0)
            return std::numeric_limits<double>::infinity();
        double cost = mergePrior(a, b);
        cost += lengthCost(side(m_p, i, a, &SideSums::length), side(m_v, j, b, &SideSums::length), m_ratio);
        cost += W.heading * std::abs(side(m_p, i, a, &SideSums::headings) - side(m_v, j, b, &SideSums::headings));
        cost += W.endLine * std::abs(side(m_p, i, a, &SideSums::endLines) - side(m_v, j, b, &SideSums::endLines));
        cost += W.verse * std::abs(side(m_p, i, a, &SideSums::verses) - side(m_v, j, b, &SideSums::verses));
        // Capped at four, so elisions add at most 2.8 however far the counts differ.
        cost += W.elision * std::min(4, std::abs(side(m_p, i, a, &SideSums::elisions) -
                                                 side(m_v, j, b, &SideSums::elisions)));
        cost += W.summary * std::abs(side(m_p, i, a, &SideSums::summaries) - side(m_v, j, b, &SideSums::summaries));
        return cost;
    }

    const SectionInput &m_in;
    SideSums m_p, m_v;
    double m_ratio = W.typicalRatio;
};

QVector<AlignedGroup> SectionAligner::run() const
{
    const int n = int(m_in.pali.size());
    const int m = int(m_in.vie.size());
    const int words = int(m_in.wordWeight.size());
    const double inf = std::numeric_limits<double>::infinity();
    // Entry (i, j) is the least cost of aligning the first i Pali with the first j Vietnamese
    // paragraphs. moveA and moveB hold the size of the last group on that cheapest way, for the
    // walk back.
    QVector<double> best((n + 1) * (m + 1), inf);
    QVector<quint8> moveA((n + 1) * (m + 1), 0), moveB((n + 1) * (m + 1), 0);
    const auto at = [m](int i, int j) { return i * (m + 1) + j; };
    best[0] = 0;
    const auto weightOf = [this](const QVector<int> &ids) {
        double sum = 0;
        for (int w : ids)
            sum += m_in.wordWeight.at(w);
        return sum;
    };
    // How far two runs' lexicon pairs fall short of a perfect match, per paragraph.
    const auto lexicalCost = [](double paliWeight, double vieWeight, double common, int paragraphs) {
        // Scaled by paragraphs so that grouping gains nothing by itself: without lexicon pairs
        // each paragraph costs 0.7, whether skipped or grouped. A perfect match costs 0, pairs
        // with nothing in common 1 per paragraph.
        const double dice = paliWeight + vieWeight > 0 ? 2 * common / (paliWeight + vieWeight) : W.lexicalNeutral;
        return W.lexical * (1 - dice) * paragraphs / 2;
    };

    QVector<double> vieMissing(m + 1, 0); // prefix sums: a run's shared words the Pali run lacks
    QVector<double> paliWordWeight(words, 0);
    QVector<int> paliHas(words, 0);
    // A word is seen in the current run when its entry equals stamp; raising stamp forgets all
    // marks without clearing the array.
    QVector<int> seen(words, -1);
    int stamp = 0;
    const auto push = [&](int i, int j, int a, int b, double cost) {
        const double total = best.at(at(i, j)) + cost;
        if (total < best.at(at(i + a, j + b))) {
            best[at(i + a, j + b)] = total;
            moveA[at(i + a, j + b)] = quint8(a);
            moveB[at(i + a, j + b)] = quint8(b);
        }
    };

    for (int i = 0; i <= n; ++i) {
        // Vietnamese paragraphs beside nothing.
        for (int j = 0; j < m; ++j) {
            // This loop must run first and with j rising: it completes row i, and the moves
            // further down, which take at least one Pali paragraph, read that row and write to
            // later ones.
            const double cost = skipCost(m_in.vie.at(j)) + W.vieWordMissing * weightOf(m_in.vieWords.at(j)) +
                                lexicalCost(0, weightOf(m_in.vieLexical.at(j)), 0, 1);
            push(i, j, 0, 1, cost);
        }
        std::fill(paliWordWeight.begin(), paliWordWeight.end(), 0.0);
        std::fill(paliHas.begin(), paliHas.end(), 0);
        double paliWordsTotal = 0;
        double paliLexicalTotal = 0;
        for (int a = 1; a <= MaxPali && i + a <= n; ++a) {
            for (int w : m_in.paliWords.at(i + a - 1)) {
                // Added once per paragraph holding the word, here and in the total, so that a word
                // found on the Vietnamese side cancels out exactly. Lexicon pairs count once for
                // the whole run instead.
                paliWordWeight[w] += m_in.wordWeight.at(w);
                paliWordsTotal += m_in.wordWeight.at(w);
            }
            for (int w : m_in.paliLexical.at(i + a - 1)) {
                if (paliHas[w]++ == 0)
                    paliLexicalTotal += m_in.wordWeight.at(w);
            }
            for (int j = 0; j < m; ++j) {
                double missing = 0;
                for (int w : m_in.vieWords.at(j)) {
                    if (paliWordWeight.at(w) == 0)
                        missing += m_in.wordWeight.at(w);
                }
                // Rebuilt for each a, because a longer Pali run holds more words and leaves fewer
                // missing.
                vieMissing[j + 1] = vieMissing.at(j) + missing;
            }
            for (int j = 0; j <= m; ++j) {
                if (best.at(at(i, j)) == inf)
                    continue;
                // Tried once per cell, while the totals still cover paragraph i alone.
                if (a == 1) {
                    const double cost = skipCost(m_in.pali.at(i)) + W.paliWordMissing * paliWordsTotal +
                                        lexicalCost(paliLexicalTotal, 0, 0, 1);
                    push(i, j, 1, 0, cost);
                }
                double paliFound = 0;   // weight of the Pali run's shared words the Vietnamese run holds
                double vieLexical = 0;  // weight of the Vietnamese run's lexicon pairs
                double bothLexical = 0; // of those, the ones the Pali run holds too
                ++stamp;
                for (int b = 1; b <= MaxVie && j + b <= m; ++b) {
                    for (int w : m_in.vieWords.at(j + b - 1)) {
                        if (seen.at(w) != stamp) {
                            seen[w] = stamp;
                            // Added once per run, since paliWordWeight already sums all the Pali
                            // paragraphs with this word.
                            paliFound += paliWordWeight.at(w);
                        }
                    }
                    for (int w : m_in.vieLexical.at(j + b - 1)) {
                        if (seen.at(w) != stamp) {
                            seen[w] = stamp;
                            vieLexical += m_in.wordWeight.at(w);
                            if (paliHas.at(w) > 0)
                                bothLexical += m_in.wordWeight.at(w);
                        }
                    }
                    const double cost = groupCost(i, a, j, b) +
                                        W.vieWordMissing * (vieMissing.at(j + b) - vieMissing.at(j)) +
                                        W.paliWordMissing * (paliWordsTotal - paliFound) +
                                        lexicalCost(paliLexicalTotal, vieLexical, bothLexical, a + b);
                    push(i, j, a, b, cost);
                }
            }
        }
    }

    QVector<AlignedGroup> groups;
    // Walks back from the end by the stored moves. Skips make every cell reachable, and each
    // stored move takes at least one paragraph, so the walk ends at (0, 0). Two empty sides give
    // no groups.
    for (int i = n, j = m; i > 0 || j > 0;) {
        const int a = moveA.at(at(i, j));
        const int b = moveB.at(at(i, j));
        i -= a;
        j -= b;
        groups.append({i, a, j, b});
    }
    std::reverse(groups.begin(), groups.end());
    return groups;
}

} // namespace

namespace ParagraphAligner {

QVector<AlignedGroup> align(const QStringList &pali, const QStringList &vie, const QVector<AlignmentSection> &sections,
                            const TranslationLexicon *lexicon)
{
    // Word ids of both sides: the shared names and terms first, then the lexicon's pairs.
    QVector<QVector<int>> paliWords, vieWords;
    QVector<QVector<int>> paliLexical(pali.size()), vieLexical(vie.size());
    QVector<double> weights;
    // A word's id is the position of its weight, so weights must be appended in the order ids are
    // given out.
    const auto weigh = [&](double strength, int paragraphsWithWord) {
        weights.append(strength * wordWeight(paragraphsWithWord, int(pali.size())));
    };
    // Built over the whole text, not per section, so a word weighs the same in all sections.
    const SharedWords shared(pali, vie);
    for (int i = 0; i < pali.size(); ++i)
        paliWords.append(shared.pali(i));
    for (int j = 0; j < vie.size(); ++j)
        vieWords.append(shared.vie(j));
    QVector<int> paliDocs(shared.count(), 0);
    for (int i = 0; i < pali.size(); ++i) {
        for (int w : shared.pali(i))
            ++paliDocs[w];
    }
    for (int w = 0; w < shared.count(); ++w)
        weigh(1.0, paliDocs.at(w));
    if (lexicon) {
        QHash<QString, QVector<int>> paliWith, vieWith;
        for (int i = 0; i < pali.size(); ++i) {
            for (const QString &key : TranslationLexicon::paliKeys(pali.at(i)))
                paliWith[key].append(i);
        }
        for (int j = 0; j < vie.size(); ++j) {
            for (const QString &syllable : TranslationLexicon::vieSyllables(vie.at(j)))
                vieWith[syllable].append(j);
        }
        for (const TranslationLexicon::Entry &entry : lexicon->entries()) {
            const auto p = paliWith.constFind(entry.pali);
            const auto v = vieWith.constFind(entry.vie);
            // A pair absent from one side altogether would only add the same shortfall wherever
            // the other side has it, so it gets no id.
            if (p == paliWith.cend() || v == vieWith.cend())
                continue;
            // Taken before weigh() appends, so it is the index the new weight will get. The
            // learned strength scales it down: a pair of strength 0.5 weighs half as much as a
            // shared name of the same frequency.
            const int id = int(weights.size());
            for (int i : *p)
                paliLexical[i].append(id);
            for (int j : *v)
                vieLexical[j].append(id);
            weigh(entry.strength, int(p->size()));
        }
    }
    const QVector<double> &wordWeights = weights;

    // Sections are consecutive counts, and no group crosses from one to the next. Their sums must
    // not exceed the two lists; without sections the whole text is one.
    QVector<AlignmentSection> parts = sections;
    if (parts.isEmpty())
        parts.append({int(pali.size()), int(vie.size())});
    QVector<AlignedGroup> groups;
    int paliStart = 0;
    int vieStart = 0;
    for (const AlignmentSection &part : std::as_const(parts)) {
        SectionInput in;
        in.wordWeight = wordWeights;
        for (int i = paliStart; i < paliStart + part.paliCount; ++i) {
            in.pali.append(describe(pali.at(i), true));
            in.paliWords.append(paliWords.at(i));
            in.paliLexical.append(paliLexical.at(i));
        }
        for (int j = vieStart; j < vieStart + part.vieCount; ++j) {
            in.vie.append(describe(vie.at(j), false));
            in.vieWords.append(vieWords.at(j));
            in.vieLexical.append(vieLexical.at(j));
        }
        for (AlignedGroup g : SectionAligner(in).run()) {
            // run() counts from the section's start; the shift turns its positions into those of
            // the full lists.
            g.paliFirst += paliStart;
            g.vieFirst += vieStart;
            groups.append(g);
        }
        paliStart += part.paliCount;
        vieStart += part.vieCount;
    }
    return groups;
}

} // namespace ParagraphAligner
