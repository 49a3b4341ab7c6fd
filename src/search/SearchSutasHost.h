#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class FoldedCanon;

// What the reading pane highlights for the text search: the typed text, or,
// for a pattern, the texts that its hits cover in the unit shown.
struct SearchHighlight
{
    QString text; // as typed; empty for none
    bool ignoreDiacritics = false;
    // Unset for plain text, which is highlighted as typed.
    std::function<QStringList(int idVic)> hitTextsIn;

    // The texts to highlight in a unit.
    QStringList textsIn(int idVic) const { return hitTextsIn ? hitTextsIn(idVic) : QStringList{text}; }
};

// The part of the canon tree the reader has chosen.
struct TreeChoice
{
    enum class Kind { None, Heading, Unit };
    Kind kind = Kind::None;
    int id = 0; // a heading's ID_VIT, a unit's ID_VIC
    QString title;
};

class QObject;

// What the text search asks of the main window.
struct SearchSutasHost
{
    // What the reading pane highlights after every load; an empty text for none.
    std::function<void(const SearchHighlight &)> setFindText = [](const SearchHighlight &) {};
    // Moves the canon tree, and so the reading pane, to a unit.
    std::function<void(int idVic)> locateUnit = [](int) {};
    // The answers below come later, and only while `context` (the asking
    // window) still exists.
    using Hits = std::function<void(int hits)>;
    // Highlights in yellow on the page shown, once it has loaded; `hits` hears how many.
    std::function<void(const SearchHighlight &, QObject *context, Hits hits)> highlight =
        [](const SearchHighlight &, QObject *, Hits) {};
    // The unit in the reading pane (its ID_VIC).
    std::function<int()> shownUnit = [] { return 0; };
    // The hits highlighted there.
    std::function<void(QObject *context, Hits count)> hitCount = [](QObject *, Hits) {};
    // Brings hit n (from 0) into the middle of the reading pane as the current one.
    std::function<void(int hit)> showHit = [](int) {};
    // The book, chapter or unit chosen in the tree.
    std::function<TreeChoice()> chosenInTree = [] { return TreeChoice(); };
    // The Pali terms a Vietnamese term stands for, best first; none when it is no Vietnamese term.
    std::function<QStringList(const QString &)> paliEquivalents = [](const QString &) { return QStringList(); };
    // The folded canon kept for the run, so that a window opened again finds it
    // folded; null for one of the window's own.
    std::shared_ptr<FoldedCanon> canon;
};
