#pragma once

#include "DictionarySources.h"

#include <QString>

// The staged texts as their sources mean them to be read.
namespace DictionaryReadable {

// The concise Pali-Vietnamese dictionary writes "--" for its headword: a
// sub-entry "--pādapa" under bodhi is bodhipādapa; a verb form "aor. --kari"
// under manasikaroti replaces the ending it shares, manasikari. Every "--"
// before a letter in the text is written out.
QString writeOutRepetitions(const QString &headword, const QString &text);

// A meaning that lists one sense several times ("Vô minh, Vô minh") keeps it once.
QString withoutRepeatedSenses(const QString &meaning);

// The Pali-Vietnamese entries with "--" written out, repeated senses listed
// once, and a line that repeats an earlier one of its source dropped.
void makeReadable(DictionaryDirection &paliVietnamese);

} // namespace DictionaryReadable
