#pragma once

#include "shared/Wording.h"

// The texts the canon module composes itself.
namespace CanonTexts {

// Around the fault's message when the canon cannot be opened or read at start.
inline const Wording CannotConnect{QStringLiteral("Kết nối dữ liệu không thành công!"),
                                   QStringLiteral("Can not connect to database!")};
inline const Wording WillClose{QStringLiteral("Kelmora sẽ đóng lại."), QStringLiteral("Kelmora will now close.")};

} // namespace CanonTexts
