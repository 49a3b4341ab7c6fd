/*
 * Holds the wordings as pairs, Vietnamese first and English second, from which in(language) picks
 * one when a text is needed. Markers such as %1 are filled afterwards by the caller, so both texts
 * of a pair must carry the same markers with the same meaning. Failure texts are built in two
 * steps: a reason is put into the general sentence of LayoutFailed or SaveFailed.
 */
#pragma once

#include "shared/Wording.h"

// The texts the HTML view, its find box, printing, the preview and saving
// compose themselves.
namespace WebViewTexts {

// The find box.
inline const Wording Find{QStringLiteral("Tìm"), QStringLiteral("Find")};
inline const Wording FindWhat{QStringLiteral("Tìm:"), QStringLiteral("Find what:")};
inline const Wording FindNext{QStringLiteral("Tìm tiếp"), QStringLiteral("Find next")};
inline const Wording FindPrevious{QStringLiteral("Tìm ngược lại"), QStringLiteral("Find previous")};
inline const Wording MatchCase{QStringLiteral("Phân biệt chữ hoa, chữ thường"), QStringLiteral("Match case")};
// The same choice as MatchOptions::ignoreDiacritics, which goes further than accents: đ is then
// compared as d.
inline const Wording IgnoreDiacritics{QStringLiteral("Không phân biệt dấu"), QStringLiteral("Ignore diacritics")};
inline const Wording NotFound{QStringLiteral("Không tìm thấy"), QStringLiteral("Not found")};
inline const Wording Close{QStringLiteral("Đóng"), QStringLiteral("Close")};

// The print dialog, the preview and saving.
inline const Wording PrintOptions{QStringLiteral("Tùy chọn"), QStringLiteral("Options")};
inline const Wording PrintBackgrounds{QStringLiteral("In màu nền"), QStringLiteral("Print background colours")};
inline const Wording PrintPreview{QStringLiteral("Xem trước khi in"), QStringLiteral("Print preview")};
inline const Wording PreviousPage{QStringLiteral("Trang trước"), QStringLiteral("Previous page")};
inline const Wording NextPage{QStringLiteral("Trang sau"), QStringLiteral("Next page")};
inline const Wording ZoomOut{QStringLiteral("Thu nhỏ"), QStringLiteral("Zoom out")};
inline const Wording ZoomIn{QStringLiteral("Phóng to"), QStringLiteral("Zoom in")};
inline const Wording FitWidth{QStringLiteral("Vừa chiều rộng"), QStringLiteral("Fit width")};
inline const Wording Print{QStringLiteral("In..."), QStringLiteral("Print...")};
inline const Wording SaveAsPdf{QStringLiteral("Lưu thành PDF..."), QStringLiteral("Save as PDF...")};
inline const Wording SaveAs{QStringLiteral("Lưu thành tập tin..."), QStringLiteral("Save as...")};
// At the bottom of a printed page: the page, and the count once it is known.
inline const Wording PageNumber{QStringLiteral("Trang %1"), QStringLiteral("Page %1")};
// PageNumberText() fills the page first and the count second with chained arg() calls, which
// replace the lowest-numbered marker left. Page 3 of 26 gives "Trang 3 / 26".
inline const Wording PageNumberOfCount{QStringLiteral("Trang %1 / %2"), QStringLiteral("Page %1 of %2")};

// Printing and saving failures.
inline const Wording PrinterFailed{QStringLiteral("Máy in báo lỗi, văn bản chưa được in."),
                                   QStringLiteral("The printer reported an error; the text was not printed.")};
// %1: one of the reasons below.
inline const Wording LayoutFailed{QStringLiteral("Không dàn được trang in: %1"),
                                  QStringLiteral("The pages could not be laid out for printing: %1")};
// %1 is the absolute folder of the target, not the file's own path; PdfOutput::WriteFile() gives
// this text when the file cannot be opened.
inline const Wording FolderNotWritable{
    QStringLiteral("Không ghi được vào thư mục \"%1\" (thư mục chỉ đọc hoặc không tồn tại). "
                   "Tập tin chưa được lưu, hãy chọn thư mục khác."),
    QStringLiteral("The folder \"%1\" cannot be written to (it is read-only or missing). "
                   "The file was not saved; please choose another folder.")};
// %1 is the file's path and %2 the reason, which is the file's error string or, after a short
// write, a count such as "4096 / 9000 bytes".
inline const Wording SaveFailed{QStringLiteral("Không lưu được tập tin \"%1\": %2"),
                                QStringLiteral("The file \"%1\" could not be saved: %2")};
// A progress text, not a failure, so it takes no reason.
inline const Wording Preparing{QStringLiteral("Đang dàn trang..."), QStringLiteral("Laying out the pages...")};

// Reasons given inside LayoutFailed.
inline const Wording StillLayingOut{
    QStringLiteral("các trang trước vẫn đang được dàn, xin thử lại sau giây lát."),
    QStringLiteral("the previous pages are still being laid out; please try again in a moment.")};
// The reasons start in lower case and bring their own full stop, because they end the sentence
// begun by LayoutFailed: "The pages could not be laid out for printing: the text has not finished
// loading."
inline const Wording NotLoaded{QStringLiteral("văn bản chưa tải xong."),
                               QStringLiteral("the text has not finished loading.")};
// Also used by PdfOutput when the PDF to be printed cannot be loaded.
inline const Wording EngineMadeNoPdf{QStringLiteral("trình hiển thị không tạo được tập tin PDF."),
                                     QStringLiteral("the display engine made no PDF.")};
inline const Wording TimedOut{QStringLiteral("quá thời gian chờ."), QStringLiteral("it took too long.")};

// The renderer that shows every page went (killed for memory, crashed).
inline const Wording RendererRestarted{
    QStringLiteral("Phần hiển thị trang đã dừng bất ngờ (có thể do thiếu bộ nhớ); các trang đã được nạp lại."),
    QStringLiteral("The page display stopped unexpectedly (perhaps for lack of memory); the pages have been "
                   "loaded again.")};
// The words "three times within a minute" repeat RendererWatch::DeathsToGiveUp and WindowMs;
// change the texts in both languages along with those constants.
inline const Wording RendererGaveUp{
    QStringLiteral("Phần hiển thị trang đã dừng ba lần trong một phút, nên Kelmora thôi tự nạp lại các trang.\n\n"
                   "Hãy đóng bớt các chương trình khác để có thêm bộ nhớ, rồi chọn lại bài kinh, hoặc khởi động "
                   "lại Kelmora."),
    QStringLiteral("The page display stopped three times within a minute, so Kelmora no longer loads the pages "
                   "again by itself.\n\nClose other programs to free memory, then choose the unit again, or "
                   "restart Kelmora.")};

} // namespace WebViewTexts
