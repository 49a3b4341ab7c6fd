#pragma once

#include <QRect>
#include <QString>
#include <QStringList>

// Where a word clicked in a text stands: the words beside it, the sentence
// and paragraph it is in, the unit it was read in, and its place on screen.
struct WordPlace
{
    QStringList before;   // ends next to the word
    QStringList after;    // starts next to it
    QString sentence;
    QString unit;
    int paragraph = 0;    // 1 for the unit's first paragraph; 0 unknown
    QRect screenRect;     // the word in global coordinates; empty when unknown
};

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
    // The same for a word clicked in a text, with where it stands.
    virtual void SearchingTextInContext(const QString &aText, const WordPlace &place) = 0;

protected:
    ~WordLookup() = default;
};
