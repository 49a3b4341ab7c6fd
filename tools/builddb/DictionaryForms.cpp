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

} // namespace

namespace DictionarySources {

QString paliVietnameseSpelling(QString word)
{
    return word.replace(u'ṁ', u'ṃ').replace(u'Ṁ', u'Ṃ');
}

QVector<PaliFormHeadwords> paliVietnameseForms(const DpdData &dpd, const DictionaryDirection &paliVietnamese)
{
    QHash<QString, QStringList> formsOfKey;
    for (const auto &[form, keys] : dpd.index)
        for (const QString &key : keys)
            formsOfKey[key].append(form);

    // Looked up without case, as the word check does.
    QHash<QString, QString> headwordByKey;
    for (const DictionaryRecord &record : paliVietnamese.records())
        headwordByKey.insert(paliVietnameseSpelling(record.headword).toLower(), record.headword);
    const auto vietnameseHeadword = [&](const QString &word) {
        return headwordByKey.value(paliVietnameseSpelling(word).toLower());
    };

    QVector<PaliFormHeadwords> forms;
    QSet<QString> seen;
    for (const auto &[form, keys] : dpd.index) {
        const QString spelled = paliVietnameseSpelling(form);
        const QString key = spelled.toLower();
        if (!vietnameseHeadword(spelled).isEmpty() || seen.contains(key))
            continue;
        QStringList headwords;
        for (const QString &wordKey : keys) {
            const auto at = dpd.wordByKey.constFind(wordKey);
            if (at == dpd.wordByKey.cend())
                continue;
            const QString lemma = dpd.words.at(at.value()).headword;
            QString headword = vietnameseHeadword(lemma);
            for (const QString &other : formsOfKey.value(wordKey)) {
                if (!headword.isEmpty())
                    break;
                if (isSpellingOfLemma(other, lemma))
                    headword = vietnameseHeadword(other);
            }
            if (!headword.isEmpty() && !headwords.contains(headword))
                headwords.append(headword);
        }
        if (headwords.isEmpty() || spelled.size() > DictionaryDirection::MaxHeadwordLength)
            continue;
        seen.insert(key);
        forms.append({spelled, headwords});
    }
    return forms;
}

} // namespace DictionarySources
