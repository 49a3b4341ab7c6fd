#include "DictionaryForms.h"

#include <QHash>
#include <QSet>

namespace DictionarySources {

QString paliVietnameseSpelling(QString word)
{
    return word.replace(u'ṁ', u'ṃ').replace(u'Ṁ', u'Ṃ');
}

QVector<PaliFormHeadwords> paliVietnameseForms(const DpdData &dpd, const DictionaryDirection &paliVietnamese)
{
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
            const QString headword = vietnameseHeadword(dpd.words.at(at.value()).headword);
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
