#pragma once

#include "shared/InterfaceLanguage.h"

#include <QString>

#include <optional>

class TfrmDictionaryDM;

// Where a Pali word from the text that is no Pali-Vietnamese headword leads:
// through the Pali-English inflection index to the Vietnamese entries of its
// lemmas, else to its Pali-English entry, else, for a short enclitic joined to
// a niggahita ("nti"), to the enclitic, else to its longest known beginning.
struct PaliFormLookup
{
    int code = 0;                  // the direction to show, 5 or 8
    QString headword;              // the search box text and the list row to select
    std::optional<QString> entry;  // the composed entry; none shows the row's own
};

// Shortest beginning of a word offered in its place.
constexpr int MinKnownPrefixLength = 3;

// Nothing when no index, entry or beginning knows the word. `multiDict` adds
// the Pali-English entry of the form after the Vietnamese ones. Throws fb::FbError.
std::optional<PaliFormLookup> LookUpPaliForm(TfrmDictionaryDM &dm, const QString &word, bool multiDict,
                                             InterfaceLanguage language);
