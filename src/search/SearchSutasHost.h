#pragma once

#include <QString>

#include <functional>

class TfrmMain;

// What the text search asks of the main window.
struct SearchSutasHost
{
    // The find text the reading pane highlights after every load; empty for none.
    std::function<void(const QString &)> setFindText = [](const QString &) {};
    // Moves the canon tree, and so the reading pane, to a unit.
    std::function<void(int idVic)> locateUnit = [](int) {};
    // Highlights the text in yellow on the page shown, once it has loaded.
    std::function<void(const QString &)> highlight = [](const QString &) {};

    static SearchSutasHost ForMainWindow(TfrmMain &main);
};
