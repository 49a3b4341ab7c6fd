#pragma once

#include <QString>

// Process-wide state shared by every window, read and written on the UI thread.
inline QString gAppPath;          // program folder, always ending with a separator
inline int gInterfaceLang = 0;    // 0 Vietnamese, 1 English, further: language-file position
inline QString gFontName;         // reading pane and dictionary font
inline QString gLastWord;         // last dictionary look-up
inline int gDictionaryType = 0;   // dictionary direction code, 0 none
inline bool gMultiDictionary = false;
inline int gActiveStyle = 0;      // 1-based skin number
inline QString gActiveStyleName;

class TInterfaceDM;
class TfrmVinayaDM;
class TfrmClientsDM;
class TfrmDictionaryDM;
class TfrmMain;

inline TInterfaceDM *InterfaceDM = nullptr;
inline TfrmVinayaDM *frmVinayaDM = nullptr;
inline TfrmClientsDM *frmClientsDM = nullptr;
inline TfrmDictionaryDM *frmDictionaryDM = nullptr;
inline TfrmMain *frmMain = nullptr;
