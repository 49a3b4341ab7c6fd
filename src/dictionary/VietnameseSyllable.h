#pragma once

#include <QString>

// One written Vietnamese syllable (any tone, any letter case); Pali words,
// abbreviations and English words of more than one syllable are not.
bool IsVietnameseSyllable(const QString &token);
