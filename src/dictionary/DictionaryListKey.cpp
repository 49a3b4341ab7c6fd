#include "DictionaryListKey.h"

QString DictionaryListKey(const QString &word)
{
    QString key = word.toLower().normalized(QString::NormalizationForm_D);
    // Vietnamese đ has no decomposition; a combining stroke keeps it after d.
    key.replace(QChar(0x0111), QStringLiteral("d\u0335"));
    return key;
}
