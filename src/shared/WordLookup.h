#pragma once

#include <QString>
#include <QStringList>

// What the main window asks of the dictionary window: a word from the reading
// pane looked up there. The session hands the main window the dictionary
// window as this, so neither room includes the other.
class WordLookup
{
public:
    // Puts the word in the search box under the pair of the direction (a
    // DirectionCode), as a reader would, ahead of a look-up.
    virtual void ShowWord(int direction, const QString &word) = 0;
    // Looks the word up in the current pair and shows its entry.
    virtual void SearchingText(const QString &aText) = 0;
    // The same for a word clicked in a text, given the words beside it.
    virtual void SearchingTextInContext(const QString &aText, const QStringList &before,
                                        const QStringList &after) = 0;

protected:
    ~WordLookup() = default;
};
