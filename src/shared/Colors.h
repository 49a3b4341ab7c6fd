#pragma once

#include <QtGlobal>

// A colour in the stored 32-bit layout: red in the low byte, then green, then
// blue; a top byte of 0xFF names a system colour by the number in the low byte.
using ColorValue = quint32;

namespace Colors {
constexpr ColorValue WindowBackground = 0xFF000005;
constexpr ColorValue Yellow = 0x0000FFFF;
} // namespace Colors
