#pragma once

#include "shared/Colors.h"

// The user's settings as held by the canon data module.
struct SettingsRecord
{
    ColorValue vBgColor = Colors::WindowBackground;
    ColorValue vHighlightColor = Colors::Yellow;
    int vOpenSutta = 1;
    bool vPopupActive = true;
    int vPopupTime = 30;
    int vLastVinaya = 1;
    // The content language's code as stored; the canon module knows the codes.
    int vLanguageSutta = 1;
    int vMarginWidth = 0;
    bool vStartWin = false;
};
