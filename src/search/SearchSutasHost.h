#pragma once

#include <QString>

#include <functional>

class QObject;

// What the text search asks of the main window.
struct SearchSutasHost
{
    // The find text the reading pane highlights after every load; empty for none.
    std::function<void(const QString &, bool ignoreDiacritics)> setFindText = [](const QString &, bool) {};
    // Moves the canon tree, and so the reading pane, to a unit.
    std::function<void(int idVic)> locateUnit = [](int) {};
    // The answers below come later, and only while `context` (the asking
    // window) still exists.
    using Hits = std::function<void(int hits)>;
    // Highlights the text in yellow on the page shown, once it has loaded; `hits` hears how many.
    std::function<void(const QString &, bool ignoreDiacritics, QObject *context, Hits hits)> highlight =
        [](const QString &, bool, QObject *, Hits) {};
    // The unit in the reading pane (its ID_VIC).
    std::function<int()> shownUnit = [] { return 0; };
    // The hits highlighted there.
    std::function<void(QObject *context, Hits count)> hitCount = [](QObject *, Hits) {};
    // Brings hit n (from 0) into the middle of the reading pane as the current one.
    std::function<void(int hit)> showHit = [](int) {};
};
