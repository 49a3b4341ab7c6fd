#include "VietnameseSyllable.h"

#include <QRegularExpression>

namespace {

// Tone marks sit on vowels; the circumflex, breve and horn make â ê ô ă ơ ư.
bool isVowelMark(char16_t mark)
{
    switch (mark) {
    case 0x0300: case 0x0301: case 0x0303: case 0x0309: case 0x0323:
    case 0x0302: case 0x0306: case 0x031B:
        return true;
    default:
        return false;
    }
}

} // namespace

bool IsVietnameseSyllable(const QString &token)
{
    static const QRegularExpression shape(QStringLiteral(
        "^(ngh|ng|nh|ch|gh|gi|kh|ph|qu|th|tr|b|c|d|\u0111|g|h|k|l|m|n|p|r|s|t|v|x)?"
        "[aeiouy]{1,3}(ch|nh|ng|c|m|n|p|t)?$"));
    const QString decomposed = token.toLower().normalized(QString::NormalizationForm_D);
    QString bare;
    for (const QChar c : decomposed) {
        if (c.category() != QChar::Mark_NonSpacing) {
            bare += c;
            continue;
        }
        // Marks only on vowels: ṭ ḍ ṇ ṃ ñ ā ī ū ṅ are Pali.
        if (!isVowelMark(c.unicode()) || bare.isEmpty() || !QStringLiteral("aeiouy").contains(bare.back()))
            return false;
    }
    return shape.match(bare).hasMatch();
}

