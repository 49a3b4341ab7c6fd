#pragma once

#include "shared/Wording.h"

// The texts the main window composes itself.
namespace MainTexts {

// The reading pane's line for a unit without text in the chosen language.
inline const Wording NoData{QStringLiteral("Chưa có dữ liệu..."), QStringLiteral("No data to display...")};
// After a fault's message, when the unit chosen could not be read.
inline const Wording UnitNotShown{QStringLiteral("Bài đang chọn không hiển thị được; những bài khác vẫn đọc được."),
                                  QStringLiteral("The unit chosen cannot be shown; the others can still be read.")};
inline const Wording ConfirmExit{QStringLiteral("Đồng ý thoát khỏi Kelmora?"),
                                 QStringLiteral("Are you sure you wish to quit Kelmora?")};
inline const Wording Information{QStringLiteral("Thông báo"), QStringLiteral("Information")};

// Beside the go-to field when a reference names nothing.
inline const Wording NothingFound{QStringLiteral("Không tìm thấy “%1”"), QStringLiteral("Nothing matches “%1”")};
// A place without a paragraph number, in the history menus.
inline const Wording ParagraphOrdinal{QStringLiteral("đoạn %1"), QStringLiteral("paragraph %1")};
// The layouts, as a copied passage's source line names them.
inline const Wording PaliLayout{QStringLiteral("Pāli"), QStringLiteral("Pāli")};
inline const Wording VietnameseLayout{QStringLiteral("Việt"), QStringLiteral("Vietnamese")};
inline const Wording EnglishLayout{QStringLiteral("Anh"), QStringLiteral("English")};
inline const Wording BilingualLayout{QStringLiteral("Pāli-Việt"), QStringLiteral("Pāli-Vietnamese")};

} // namespace MainTexts
