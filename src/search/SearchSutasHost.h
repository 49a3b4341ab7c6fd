#pragma once

#include <QString>

#include <functional>

// What the text search asks of the main window.
struct SearchSutasHost
{
    // The find text the reading pane highlights after every load; empty for none.
    std::function<void(const QString &, bool ignoreDiacritics)> setFindText = [](const QString &, bool) {};
    // Moves the canon tree, and so the reading pane, to a unit.
    std::function<void(int idVic)> locateUnit = [](int) {};
    // Highlights the text in yellow on the page shown, once it has loaded.
    std::function<void(const QString &, bool ignoreDiacritics)> highlight = [](const QString &, bool) {};
    // The unit in the reading pane (its ID_VIC), and the hits highlighted there.
    std::function<int()> shownUnit = [] { return 0; };
    std::function<int()> hitCount = [] { return 0; };
    // Brings hit n (from 0) into the middle of the reading pane as the current one.
    std::function<void(int hit)> showHit = [](int) {};
};
