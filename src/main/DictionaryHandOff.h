#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// Handing a word from the reading pane to the dictionary window. The window
// offers an invokable SearchingText(QString), an int property vTypeDict and
// a line edit named "edSearchWord".
namespace DictionaryHandOff {

// The direction for a content language; the bilingual text (and any other
// code) keeps the current one.
int DirectionFor(int contentLang, int currentDirection);

// Words beside a clicked word handed over with it.
constexpr int Neighbours = 3;

// An existing window is told the direction and shows the word in its search
// box before the look-up; a new one took both at its creation. Words beside
// a clicked word go with it; a selection has none.
void SearchIn(QWidget *dictionaryWindow, bool existed, int direction, const QString &word,
              const QStringList &before = {}, const QStringList &after = {});

} // namespace DictionaryHandOff
