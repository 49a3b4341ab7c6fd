#pragma once

#include <QString>

// The key the word list of a direction is ordered by: for the Pali directions
// (5 and 8) the Pali alphabet's order; for the others the headword lower-cased
// and decomposed, so an accented letter follows its base letter. Either way
// every prefix of a headword gives a prefix of its key. Shared by the builder
// and the data module.
QString DictionaryListKey(int dictType, const QString &word);
