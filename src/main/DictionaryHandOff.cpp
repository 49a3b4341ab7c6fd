#include "DictionaryHandOff.h"

#include "shared/WordLookup.h"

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
