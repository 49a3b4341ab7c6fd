#include "DictionaryHandOff.h"

#include <QLineEdit>
#include <QMetaObject>
#include <QWidget>

namespace DictionaryHandOff {

int DirectionFor(int contentLang, int currentDirection)
{
    switch (contentLang) {
    case 0:
        return 5; // Pali-Vietnamese
    case 1:
        return 6; // Vietnamese-Pali
    case 2:
        return 1; // English-Vietnamese
    default:
        return currentDirection;
    }
}

void SearchIn(QWidget *dictionaryWindow, bool existed, int direction, const QString &word,
              const QStringList &before, const QStringList &after)
{
    if (existed) {
        dictionaryWindow->setProperty("vTypeDict", direction);
        if (auto *searchBox = dictionaryWindow->findChild<QLineEdit *>(QStringLiteral("edSearchWord")))
            searchBox->setText(word);
    }
    if (before.isEmpty() && after.isEmpty())
        QMetaObject::invokeMethod(dictionaryWindow, "SearchingText", Q_ARG(QString, word));
    else
        QMetaObject::invokeMethod(dictionaryWindow, "SearchingTextInContext", Q_ARG(QString, word),
                                  Q_ARG(QStringList, before), Q_ARG(QStringList, after));
}

} // namespace DictionaryHandOff
