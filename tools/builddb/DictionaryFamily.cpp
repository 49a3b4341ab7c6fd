#include "DictionaryFamily.h"

#include "DictionaryForms.h"

#include <algorithm>

namespace {

using DictionarySources::DpdWord;

// Parts shorter than this are particles and endings far more often than words.
constexpr qsizetype MinPartLength = 3;
// A part that ends this many verb constructions is an ending (ti, tvā, māna).
constexpr int VerbEndingUses = 20;
// A short part that ends this many constructions is a suffix (ka, ika, tā).
constexpr int SuffixUses = 100;
constexpr qsizetype LongestSuffix = 4;

bool isVerbal(const QString &pos)
{
    static const QSet<QString> verbal{
        QStringLiteral("pr"),  QStringLiteral("aor"),    QStringLiteral("abs"),  QStringLiteral("ger"),
        QStringLiteral("ptp"), QStringLiteral("pp"),     QStringLiteral("prp"),  QStringLiteral("imperf"),
        QStringLiteral("opt"), QStringLiteral("fut"),    QStringLiteral("inf"),  QStringLiteral("cond"),
        QStringLiteral("perf"), QStringLiteral("imp"),   QStringLiteral("cs")};
    return verbal.contains(pos);
}

QStringList constructions(const DpdWord &word)
{
    QStringList lines;
    for (const QString &line : word.construction.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        lines.append(line.trimmed());
    return lines;
}

QStringList partsOf(const QString &construction)
{
    QStringList parts;
    for (const QString &part : construction.split(QLatin1Char('+')))
        parts.append(part.trimmed());
    return parts;
}

// "√sajj > sagg": the part before its sound changes, then after them.
QStringList spellingsOf(const QString &part)
{
    const QStringList steps = part.split(QLatin1Char('>'));
    QStringList spellings{steps.first().trimmed()};
    if (steps.size() > 1)
        spellings.append(steps.last().trimmed());
    return spellings;
}

QString shownConstruction(const QString &construction)
{
    return DictionarySources::paliVietnameseSpelling(partsOf(construction).join(QStringLiteral(" + ")));
}

// A construction without its ending, compared without the root mark and the
// stem vowel: "upa+saṁ+kama" (of the present) and "upa+saṁ+√kam" (of the
// absolutive) are one head.
QString headKey(QStringList parts)
{
    for (QString &part : parts)
        part.remove(u'√');
    QString &last = parts.last();
    while (last.size() > 1 && QStringView(u"aāiīuūeo").contains(last.back()))
        last.chop(1);
    return parts.join(QLatin1Char('+'));
}

// "-" is no stem, and "*" the mark every irregular word shares.
bool hasOwnStem(const DpdWord &word)
{
    return !word.stem.isEmpty() && word.stem != QLatin1String("-") && word.stem != QLatin1String("*")
           && word.stem != QLatin1String("!*");
}

void appendOnce(QStringList &list, const QString &item)
{
    if (!item.isEmpty() && !list.contains(item))
        list.append(item);
}

} // namespace

PaliFamily::PaliFamily(const DictionarySources::DpdData &dpd, HeadwordOfKey headwordOfKey,
                       HeadwordOfWord headwordOfWord)
    : m_dpd(dpd), m_headwordOfKey(std::move(headwordOfKey)), m_headwordOfWord(std::move(headwordOfWord))
{
    QHash<QString, int> verbEndings;
    QHash<QString, int> endings;
    for (const DpdWord &word : dpd.words) {
        if (word.pos == QLatin1String("prefix"))
            m_prefixes.insert(word.headword);
        if (word.pos == QLatin1String("suffix"))
            m_endings.insert(word.headword);
        m_keysOfHeadword[word.headword].append(word.key);
        if (hasOwnStem(word))
            m_keysOfStem[word.stem].append(word.key);
        for (const QString &construction : constructions(word)) {
            m_keysOfConstruction[construction].append(word.key);
            const QStringList parts = partsOf(construction);
            if (parts.size() < 2)
                continue;
            if (word.pos == QLatin1String("pr"))
                m_presentsOfHead[headKey(parts.mid(0, parts.size() - 1))].append(word.key);
            ++endings[parts.last()];
            if (isVerbal(word.pos))
                ++verbEndings[parts.last()];
        }
    }
    for (auto it = verbEndings.cbegin(); it != verbEndings.cend(); ++it)
        if (it.value() >= VerbEndingUses)
            m_endings.insert(it.key());
    for (auto it = endings.cbegin(); it != endings.cend(); ++it)
        if (it.value() >= SuffixUses && it.key().size() <= LongestSuffix)
            m_endings.insert(it.key());
}

std::optional<PaliFamilyLink> PaliFamily::linkOf(const DpdWord &word) const
{
    if (word.pos == QLatin1String("sandhi"))
        return std::nullopt;
    const QStringList lines = constructions(word);
    std::optional<PaliFamilyLink> link;
    // A verb form is best explained by the verb itself; other words by what they are built on.
    if (isVerbal(word.pos))
        link = sameStem(word);
    if (!link && isVerbal(word.pos))
        link = presentOfConstruction(word);
    for (qsizetype i = 0; !link && i < lines.size(); ++i)
        link = base(lines.at(i));
    for (qsizetype i = 0; !link && i < lines.size(); ++i)
        link = parts(lines.at(i));
    if (!link && !isVerbal(word.pos))
        link = sameStem(word);
    if (link)
        link->lemma = DictionarySources::paliVietnameseSpelling(word.headword);
    return link;
}

bool PaliFamily::isAffix(const QString &part) const
{
    return part.startsWith(QLatin1Char('*')) || part.startsWith(u'√') || m_prefixes.contains(part)
           || m_endings.contains(part);
}

// The construction without its leading prefixes, when that is the construction
// of a word with an entry: pati + jānā + ti leads to jānāti.
std::optional<PaliFamilyLink> PaliFamily::base(const QString &construction) const
{
    const QStringList parts = partsOf(construction);
    for (qsizetype start = 1; start < parts.size() && m_prefixes.contains(spellingsOf(parts.at(start - 1)).first());
         ++start) {
        const QString rest = parts.mid(start).join(QLatin1Char('+'));
        for (const QString &key : m_keysOfConstruction.value(rest)) {
            const QString headword = m_headwordOfKey(key);
            if (!headword.isEmpty())
                return PaliFamilyLink{PaliRelation::Base, {headword}, {}, shownConstruction(construction)};
        }
    }
    return std::nullopt;
}

// The present tense first, then the shortest lemma.
std::optional<PaliFamilyLink> PaliFamily::firstWithEntry(const QStringList &keys, PaliRelation relation,
                                                         const QString &construction) const
{
    QStringList ranked = keys;
    const auto rank = [this](const QString &key) {
        const DpdWord &other = m_dpd.words.at(m_dpd.wordByKey.value(key));
        return std::pair(other.pos != QLatin1String("pr"), other.lemma.size());
    };
    std::stable_sort(ranked.begin(), ranked.end(), [&](const QString &a, const QString &b) { return rank(a) < rank(b); });
    for (const QString &key : std::as_const(ranked)) {
        if (const QString headword = m_headwordOfKey(key); !headword.isEmpty())
            return PaliFamilyLink{relation, {headword}, {}, shownConstruction(construction)};
    }
    return std::nullopt;
}

std::optional<PaliFamilyLink> PaliFamily::sameStem(const DpdWord &word) const
{
    if (!hasOwnStem(word))
        return std::nullopt;
    QStringList keys = m_keysOfStem.value(word.stem);
    keys.removeAll(word.key);
    return firstWithEntry(keys, PaliRelation::SameStem, constructions(word).value(0));
}

// A verb form without a stem of its own (upa + saṃ + √kam + itvā): the present
// tense built the same way but for the ending (upa + saṃ + kama + ti).
std::optional<PaliFamilyLink> PaliFamily::presentOfConstruction(const DpdWord &word) const
{
    for (const QString &construction : constructions(word)) {
        const QStringList parts = partsOf(construction);
        if (parts.size() < 2)
            continue;
        QStringList keys = m_presentsOfHead.value(headKey(parts.mid(0, parts.size() - 1)));
        keys.removeAll(word.key);
        if (auto link = firstWithEntry(keys, PaliRelation::SameStem, construction))
            return link;
    }
    return std::nullopt;
}

// The words among the parts: one alone is the word the lemma is derived from
// (dhamma + iya), more are a compound (manasi + karoti).
std::optional<PaliFamilyLink> PaliFamily::parts(const QString &construction) const
{
    QStringList headwords;
    for (const QString &part : partsOf(construction))
        appendOnce(headwords, headwordOfPart(part));
    if (headwords.isEmpty())
        return std::nullopt;
    const PaliRelation relation = headwords.size() == 1 ? PaliRelation::Base : PaliRelation::Parts;
    return PaliFamilyLink{relation, headwords, {}, shownConstruction(construction)};
}

QString PaliFamily::headwordOfPart(const QString &part) const
{
    for (const QString &spelling : spellingsOf(part)) {
        if (spelling.size() < MinPartLength || isAffix(spelling))
            continue;
        if (const QString headword = m_headwordOfWord(spelling); !headword.isEmpty())
            return headword;
        for (const QString &key : m_keysOfHeadword.value(spelling)) {
            if (const QString headword = m_headwordOfKey(key); !headword.isEmpty())
                return headword;
        }
    }
    return QString();
}
