#pragma once

#include <QString>

// Options the settings store reads at start-up and the windows share, read and
// written on the UI thread.
inline QString gFontName;         // reading pane and dictionary font
inline QString gLastWord;         // last dictionary look-up
inline int gDictionaryType = 0;   // dictionary direction code, 0 none
inline bool gMultiDictionary = false;
inline int gActiveStyle = 0;      // 1-based skin number
inline QString gActiveStyleName;
