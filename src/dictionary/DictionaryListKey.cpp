#include "DictionaryListKey.h"

#include "PaliCollation.h"

QString DictionaryListKey(int dictType, const QString &word)
{
    if (dictType == 5 || dictType == 8)
        return PaliListKey(word);
    QString key = word.toLower().normalized(QString::NormalizationForm_D);
    // Vietnamese đ has no decomposition; a combining stroke keeps it after d.
    key.replace(QChar(0x0111), QStringLiteral("d\u0335"));
    return key;
}
