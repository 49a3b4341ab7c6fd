#pragma once

#include "InterfaceLanguage.h"
#include "ReaderOptions.h"

#include <QString>

class TInterfaceDM;
class TfrmVinayaDM;
class TfrmClientsDM;
class TfrmDictionaryDM;

// What the parts of one run share: the program folder, the interface
// language, the reader options and the long-lived data modules. The session
// owns it; each module and window is given it, or the part of it it needs,
// and reads and writes it on the UI thread.
struct Context
{
    // The program folder, always ending with a separator; the canon module
    // sets it at start-up from the program file.
    QString gAppPath;
    InterfaceLanguage gInterfaceLang = InterfaceLanguage::Vietnamese;
    ReaderOptions options;

    // Set by the session while they live; null where a test builds none.
    TInterfaceDM *InterfaceDM = nullptr;
    TfrmVinayaDM *frmVinayaDM = nullptr;
    TfrmClientsDM *frmClientsDM = nullptr;
    TfrmDictionaryDM *frmDictionaryDM = nullptr;
};
