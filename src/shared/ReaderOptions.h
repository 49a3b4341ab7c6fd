#pragma once

#include <QString>

// Options the settings store reads at start-up and the windows share.
struct ReaderOptions
{
    QString gFontName;            // reading pane and dictionary font
    QString gLastWord;            // last dictionary look-up
    int gDictionaryType = 0;      // dictionary direction code, 0 none
    bool gMultiDictionary = false;
    int gActiveStyle = 0;         // 1-based skin number
    QString gActiveStyleName;
};
