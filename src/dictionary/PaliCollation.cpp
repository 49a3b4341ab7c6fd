#include "PaliCollation.h"

namespace {

// The alphabet without the aspirates, each letter coded from 'A' on; the
// codes stay below the aspiration mark and above blanks, digits and brackets.
constexpr char16_t Alphabet[] = u"aāiīuūeokgṅcjñṭḍṇtdnpbmyrlvshḷṃ";
constexpr QChar AspirationMark = u'~';

// Stops that take an aspirate: k g c j ṭ ḍ t d p b.
bool takesAspirate(QChar letter)
{
    return QStringView(u"kgcjṭḍtdpb").contains(letter);
}

QChar codeOf(QChar letter)
{
    // Both spellings of the niggahita are the last letter.
    if (letter == u'ṁ')
        letter = u'ṃ';
    const qsizetype at = QStringView(Alphabet).indexOf(letter);
    return at < 0 ? letter : QChar(char16_t(u'A' + at));
}

} // namespace

QString PaliListKey(const QString &word)
{
    const QString lower = word.toLower().normalized(QString::NormalizationForm_C);
    QString key;
    key.reserve(lower.size());
    for (qsizetype i = 0; i < lower.size(); ++i) {
        const QChar letter = lower.at(i);
        key += codeOf(letter);
        if (takesAspirate(letter) && i + 1 < lower.size() && lower.at(i + 1) == u'h') {
            key += AspirationMark;
            ++i;
        }
    }
    return key;
}
