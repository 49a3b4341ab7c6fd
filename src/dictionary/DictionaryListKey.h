#pragma once

#include <QString>

// The key the word list is ordered by: the headword lower-cased and decomposed,
// so an accented letter follows its base letter and every prefix of a headword
// gives a prefix of its key. Shared by the builder and the data module.
QString DictionaryListKey(const QString &word);
