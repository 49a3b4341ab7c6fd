#pragma once

#include <QString>

// The program folder, always ending with a separator; the canon module sets it
// at start-up from the program file.
inline QString gAppPath;
