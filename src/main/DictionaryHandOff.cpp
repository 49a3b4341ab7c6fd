/*
 * Maps the content language of the reading pane to a dictionary direction and passes a word on to
 * the dictionary window, with its neighbours if there are some.
 */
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
              const QStringList &before, const QStringList &after)
{
    if (existed)
        dictionary.ShowWord(direction, word);
    // A neighbour on one side is enough for the search in context.
    if (before.isEmpty() && after.isEmpty())
        dictionary.SearchingText(word);
    else
        dictionary.SearchingTextInContext(word, before, after);
}

} // namespace DictionaryHandOff
