#pragma once

#include "shared/Wording.h"

// The texts the marks module, the mark editor and the marks browser compose
// themselves.
namespace MarksTexts {

inline const Wording ChangedElsewhere{
    QStringLiteral("Ghi chép này vừa được sửa hoặc xóa ở một cửa sổ Kelmora khác. Hãy mở lại danh sách rồi sửa lại."),
    QStringLiteral("This mark has just been changed or deleted by another Kelmora window. "
                   "Reload the list and edit it again.")};
// After a damaged marks database's message.
inline const Wording WithoutMarks{QStringLiteral("Kelmora vẫn chạy tiếp nhưng không dùng ghi chép cho đến khi mở lại."),
                                  QStringLiteral("Kelmora goes on without marks until it is started again.")};
inline const Wording NotReady{QStringLiteral("Hệ thống dữ liệu chưa sẵn sàng!"),
                              QStringLiteral("Client database is not open!")};

// The layout captions of the editor and the browser.
inline const Wording Title{QStringLiteral("Tiêu đề"), QStringLiteral("Title")};
inline const Wording Priority{QStringLiteral("Mức"), QStringLiteral("Priority")};
inline const Wording PriorityOfInterest{QStringLiteral("Mức quan tâm"), QStringLiteral("Priority")};
inline const Wording Keywords{QStringLiteral("Từ khóa"), QStringLiteral("Keywords")};
inline const Wording Description{QStringLiteral("Ghi chú"), QStringLiteral("Description")};

// The unit label's prefix by collection code (NIK_SUT 1 to 6).
inline const Wording CollectionPrefixes[] = {
    {QStringLiteral("(Trường Bộ - "), QStringLiteral("(Digha Zariri - ")},
    {QStringLiteral("(Trung Bộ - "), QStringLiteral("(Majjhima Zariri - ")},
    {QStringLiteral("(Tăng Chi Bộ - "), QStringLiteral("(Anguttara Zariri - ")},
    {QStringLiteral("(Tương Ưng Bộ - "), QStringLiteral("(Samyutta Zariri - ")},
    {QStringLiteral("(Tiểu Bộ - "), QStringLiteral("(Khuddaka Zariri - ")},
    {QStringLiteral("(Tạng Luật - "), QStringLiteral("(Vinaya - ")},
};

// The status line when a mark led back to is not found whole in the text.
inline const Wording PassageNotFound{
    QStringLiteral("Không tìm thấy đoạn đã đánh dấu trong bài kinh đang xem: đoạn này có thể "
                   "thuộc ngôn ngữ khác, hoặc bài kinh đã thay đổi."),
    QStringLiteral("The marked passage is not in the text shown: it may be in another "
                   "language, or the text has changed.")};
// %1 of %2 words found.
inline const Wording PassageChanged{
    QStringLiteral("Bài kinh đã thay đổi từ khi đánh dấu: đã tô sáng phần dài nhất còn tìm thấy (%1 trên %2 từ)."),
    QStringLiteral("The text has changed since the mark was made: the longest part still found "
                   "is highlighted (%1 of %2 words).")};

} // namespace MarksTexts
