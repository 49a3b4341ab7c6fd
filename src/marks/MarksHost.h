#pragma once

#include "canon/ContentLanguage.h"

#include <QString>

#include <functional>

class HtmlView;
class ModelessWindows;
class QWidget;

// What the mark editor, the marks browser and the marks drawn in the text ask
// of the main window. A browser opened on its own has no host: a default one
// leads nowhere.
struct MarksHost
{
    // The window the editor and its error reports open over.
    QWidget *window = nullptr;
    // The reading pane: its selection becomes a new mark's passage, and the
    // marks are drawn and found again on it.
    HtmlView *readingPane = nullptr;
    // The main window's modeless windows, the marks browser among them.
    ModelessWindows *windows = nullptr;
    // The unit in the reading pane (its ID_VIC).
    std::function<int()> shownUnit = [] { return 0; };
    // Moves the canon tree, and so the reading pane, to a unit.
    std::function<void(int idVic)> locateUnit = [](int) {};
    // The layout (content language) the reading pane shows.
    std::function<ContentLanguage()> shownLayout = [] { return ContentLanguage::Vietnamese; };
    // Moves the reading pane to a unit shown in a layout, which becomes the
    // reader's layout as its button would make it.
    std::function<void(int idVic, ContentLanguage layout)> showUnitInLayout = [](int, ContentLanguage) {};
    // A unit's stored HTML in a layout; empty when it has none.
    std::function<QString(int idVic, ContentLanguage layout)> unitText = [](int, ContentLanguage) { return QString(); };
};
