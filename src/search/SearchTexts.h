#pragma once

#include "shared/Wording.h"

// The texts the text search window composes itself.
namespace SearchTexts {

// %1: the place of the current hit, "3 / 12".
inline const Wording Hit{QStringLiteral("lần %1"), QStringLiteral("hit %1")};
inline const Wording ResultCount{QStringLiteral("Kết quả tìm kiếm: %1"), QStringLiteral("Result: %1")};

} // namespace SearchTexts
