#include "DictionaryHandOff.h"

#include "shared/WordLookup.h"

namespace DictionaryHandOff {

void SearchIn(WordLookup &dictionary, bool existed, int direction, const QString &word,
              const QStringList &before, const QStringList &after)
{
    if (existed)
        dictionary.ShowWord(direction, word);
    if (before.isEmpty() && after.isEmpty())
        dictionary.SearchingText(word);
    else
        dictionary.SearchingTextInContext(word, before, after);
}

} // namespace DictionaryHandOff
