#include "DictionaryForms.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace {

qsizetype commonPrefixLength(const QString &a, const QString &b)
{
    qsizetype n = 0;
    while (n < a.size() && n < b.size() && a.at(n) == b.at(n))
        ++n;
    return n;
}

// The Pali-Vietnamese dictionary often lists a word under another of its
// forms than the index's lemma (bhagavā for bhagavant): a form of the same
// lemma that shares all but the last few letters of it.
bool isSpellingOfLemma(const QString &form, const QString &lemma)
{
    return commonPrefixLength(form, lemma) >= std::max<qsizetype>(3, lemma.size() - 3);
}

// Where the index's forms lead among the Pali-Vietnamese headwords.
class FormResolver
{
public:
    FormResolver(const DictionarySources::DpdData &dpd, const DictionaryDirection &paliVietnamese)
        : m_dpd(dpd),
          m_family(dpd, [this](const QString &key) { return headwordOfKey(key); },
                   [this](const QString &word) { return headwordOf(word); })
    {
        for (const auto &[form, keys] : dpd.index) {
            m_keysOfForm.insert(form, keys);
            for (const QString &key : keys)
                m_formsOfKey[key].append(form);
        }
        for (const DictionaryRecord &record : paliVietnamese.records())
            m_headwords.insert(DictionarySources::paliVietnameseSpelling(record.headword).toLower(), record.headword);
    }

    // The Pali-Vietnamese headword spelled as the word, looked up without
    // case as the word check does; empty when there is none.
    QString headwordOf(const QString &word) const
    {
        return m_headwords.value(DictionarySources::paliVietnameseSpelling(word).toLower());
    }

    // The headwords of the lemmas of the keys, homonym numbers dropped.
    QStringList headwordsOfKeys(const QStringList &keys) const
    {
        QStringList headwords;
        for (const QString &key : keys) {
            const auto at = m_dpd.wordByKey.constFind(key);
            if (at == m_dpd.wordByKey.cend())
                continue;
            const QString headword = headwordOfLemma(key, m_dpd.words.at(at.value()).headword);
            if (!headword.isEmpty() && !headwords.contains(headword))
                headwords.append(headword);
        }
        return headwords;
    }

    // A sandhi form (etamatthaṁ) leads to the headwords of the words it joins,
    // as its construction (etaṁ+atthaṁ) names them.
    QStringList headwordsOfSandhiParts(const QStringList &keys) const
    {
        QStringList headwords;
        for (const QString &key : keys) {
            const auto at = m_dpd.wordByKey.constFind(key);
            if (at == m_dpd.wordByKey.cend() || m_dpd.words.at(at.value()).pos != QLatin1String("sandhi"))
                continue;
            const QString construction = m_dpd.words.at(at.value()).construction.section(QLatin1Char('\n'), 0, 0);
            for (QString part : construction.split(QLatin1Char('+'), Qt::SkipEmptyParts)) {
                // "iti > ity > icc": the word before its sound changes.
                part = part.section(QLatin1Char('>'), 0, 0).trimmed();
                QStringList found{headwordOf(part)};
                if (found.first().isEmpty())
                    found = headwordsOfKeys(m_keysOfForm.value(part));
                for (const QString &headword : std::as_const(found))
                    if (!headword.isEmpty() && !headwords.contains(headword))
                        headwords.append(headword);
            }
            if (!headwords.isEmpty())
                break;
        }
        return headwords;
    }

    // The first lemma of the keys whose family has an entry.
    std::optional<PaliFamilyLink> familyOfKeys(const QStringList &keys) const
    {
        for (const QString &key : keys) {
            const auto at = m_dpd.wordByKey.constFind(key);
            if (at == m_dpd.wordByKey.cend())
                continue;
            if (auto link = m_family.linkOf(m_dpd.words.at(at.value())))
                return link;
        }
        return std::nullopt;
    }

private:
    QString headwordOfKey(const QString &key) const
    {
        const auto at = m_dpd.wordByKey.constFind(key);
        return at == m_dpd.wordByKey.cend() ? QString() : headwordOfLemma(key, m_dpd.words.at(at.value()).headword);
    }

    QString headwordOfLemma(const QString &key, const QString &lemma) const
    {
        const QString headword = headwordOf(lemma);
        if (!headword.isEmpty())
            return headword;
        for (const QString &other : m_formsOfKey.value(key)) {
            if (isSpellingOfLemma(other, lemma) && !headwordOf(other).isEmpty())
                return headwordOf(other);
        }
        return QString();
    }

    const DictionarySources::DpdData &m_dpd;
    PaliFamily m_family;
    QHash<QString, QStringList> m_keysOfForm;
    QHash<QString, QStringList> m_formsOfKey;
    QHash<QString, QString> m_headwords;
};

} // namespace

namespace DictionarySources {

QString paliVietnameseSpelling(QString word)
{
    return word.replace(u'ṁ', u'ṃ').replace(u'Ṁ', u'Ṃ');
}

QVector<PaliFormHeadwords> paliVietnameseForms(const DpdData &dpd, const DictionaryDirection &paliVietnamese)
{
    const FormResolver resolver(dpd, paliVietnamese);
    QVector<PaliFormHeadwords> forms;
    QSet<QString> seen;
    for (const auto &[form, keys] : dpd.index) {
        const QString spelled = paliVietnameseSpelling(form);
        const QString key = spelled.toLower();
        if (!resolver.headwordOf(spelled).isEmpty() || seen.contains(key)
            || spelled.size() > DictionaryDirection::MaxHeadwordLength)
            continue;
        PaliFamilyLink link{PaliRelation::Lemma, resolver.headwordsOfKeys(keys), {}, {}};
        if (link.headwords.isEmpty())
            link.headwords = resolver.headwordsOfSandhiParts(keys);
        if (link.headwords.isEmpty())
            link = resolver.familyOfKeys(keys).value_or(PaliFamilyLink{});
        if (link.headwords.isEmpty())
            continue;
        seen.insert(key);
        forms.append({spelled, link});
    }
    return forms;
}

} // namespace DictionarySources
