#pragma once

#include <QString>
#include <QStringList>

class WordLookup;

// Handing a word from the reading pane to the dictionary window.
namespace DictionaryHandOff {

// Words beside a clicked word handed over with it.
constexpr int Neighbours = 3;

// An existing window is told the direction and shows the word in its search
// box before the look-up; a new one took both at its creation. Words beside
// a clicked word go with it; a selection has none.
void SearchIn(WordLookup &dictionary, bool existed, int direction, const QString &word,
              const QStringList &before = {}, const QStringList &after = {});

} // namespace DictionaryHandOff
