/*
 * Brings an already existing window to the word first, then starts the look-up, with the word's
 * place if there is one.
 */
#include "DictionaryHandOff.h"

#include "shared/WordLookup.h"

namespace DictionaryHandOff {

void SearchIn(WordLookup &dictionary, bool existed, int direction, const QString &word,
              const std::optional<WordPlace> &place)
{
    if (existed)
        dictionary.ShowWord(direction, word);
    if (place)
        dictionary.SearchingTextInContext(word, *place);
    else
        dictionary.SearchingText(word);
}

} // namespace DictionaryHandOff
