#pragma once

#include "shared/WordLookup.h"

#include <QString>
#include <QStringList>

#include <optional>

// Handing a word from the reading pane to the dictionary window.
namespace DictionaryHandOff {

// Words beside a clicked word handed over with it.
constexpr int Neighbours = 3;

// An existing window is told the direction and shows the word in its search
// box before the look-up; a new one took both at its creation. Where a
// clicked word stands goes with it; a selection has no place.
void SearchIn(WordLookup &dictionary, bool existed, int direction, const QString &word,
              const std::optional<WordPlace> &place = std::nullopt);

} // namespace DictionaryHandOff
