#pragma once

#include "shared/Wording.h"

// The texts the marks module, the mark editor and the marks browser compose
// themselves.
namespace MarksTexts {

// An edit that met a newer change of the mark elsewhere: the mark %1, changed at %2.
inline const Wording ChangedElsewhere{
    QStringLiteral("Ghi chép “%1” đã được sửa ở nơi khác (lúc %2) sau khi bạn mở nó. Kelmora không ghi đè lên bản ấy."),
    QStringLiteral("The mark “%1” was changed elsewhere (at %2) after you opened it. Kelmora does not write over "
                   "that version.")};
inline const Wording DeletedElsewhere{
    QStringLiteral("Ghi chép “%1” đã bị xóa ở nơi khác sau khi bạn mở nó."),
    QStringLiteral("The mark “%1” was deleted elsewhere after you opened it.")};
inline const Wording BeingWrittenElsewhere{
    QStringLiteral("Ghi chép “%1” đang được lưu ở nơi khác đúng lúc này."),
    QStringLiteral("The mark “%1” is being saved elsewhere at this very moment.")};
inline const Wording VersionElsewhere{QStringLiteral("Bản ở nơi khác:"), QStringLiteral("The version elsewhere:")};
inline const Wording YourVersion{QStringLiteral("Bản của bạn (chưa lưu):"), QStringLiteral("Your version (not saved):")};
// Title %1, priority %2, keywords %3, description %4.
inline const Wording VersionLines{
    QStringLiteral("    Tiêu đề: %1\n    Mức: %2\n    Từ khóa: %3\n    Ghi chú: %4"),
    QStringLiteral("    Title: %1\n    Priority: %2\n    Keywords: %3\n    Description: %4")};
inline const Wording KeepBoth{
    QStringLiteral("Bạn có thể lưu bản của mình thành một ghi chép mới, bản kia vẫn giữ nguyên; hoặc để sau: bản của "
                   "bạn vẫn ở trong cửa sổ, chưa mất gì."),
    QStringLiteral("You can save your version as a new mark, the other staying as it is; or later: your version "
                   "stays in the window, nothing is lost.")};
inline const Wording SaveAsNewMark{QStringLiteral("Lưu thành ghi chép mới"), QStringLiteral("Save as a new mark")};
inline const Wording Later{QStringLiteral("Để sau"), QStringLiteral("Later")};
// On a server, whose the mark shown is: %1 the author's user name.
inline const Wording Mine{QStringLiteral("Của tôi"), QStringLiteral("Mine")};
inline const Wording ByAuthor{QStringLiteral("Của %1"), QStringLiteral("By %1")};
// A write the server refused because the mark is someone else's.
inline const Wording NotYours{
    QStringLiteral("Ghi chép này là của một người khác trong nhóm: chỉ người ghi mới sửa hoặc xóa được."),
    QStringLiteral("This mark belongs to someone else in the group: only its author may change or delete it.")};
// After a damaged marks database's message.
inline const Wording WithoutMarks{QStringLiteral("Kelmora vẫn chạy tiếp nhưng không dùng ghi chép cho đến khi mở lại."),
                                  QStringLiteral("Kelmora goes on without marks until it is started again.")};
inline const Wording NotReady{QStringLiteral("Hệ thống dữ liệu chưa sẵn sàng!"),
                              QStringLiteral("Client database is not open!")};

// After a notes counter at its limit.
inline const Wording LengthLimitReached{QStringLiteral(" — đã đủ: chữ gõ thêm không được nhận"),
                                        QStringLiteral(" — the limit: more text is not taken")};

// The layout captions of the editor and the browser.
inline const Wording Title{QStringLiteral("Tiêu đề"), QStringLiteral("Title")};
inline const Wording Priority{QStringLiteral("Mức"), QStringLiteral("Priority")};
inline const Wording PriorityOfInterest{QStringLiteral("Mức quan tâm"), QStringLiteral("Priority")};
inline const Wording Keywords{QStringLiteral("Từ khóa"), QStringLiteral("Keywords")};
inline const Wording Description{QStringLiteral("Ghi chú"), QStringLiteral("Description")};
// The marks list's column of the layout a mark was made in, and its values
// as the reading pane's buttons name them.
inline const Wording Layout{QStringLiteral("Ngôn ngữ"), QStringLiteral("Language")};
inline const Wording PaliLayout{QStringLiteral("Pāli"), QStringLiteral("Pāli")};
inline const Wording VietnameseLayout{QStringLiteral("Việt"), QStringLiteral("Vietnamese")};
inline const Wording EnglishLayout{QStringLiteral("Anh"), QStringLiteral("English")};
inline const Wording BilingualLayout{QStringLiteral("Pāli-Việt"), QStringLiteral("Pāli-Việt")};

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

// The day's backup could not be made; the engine's reason follows.
inline const Wording DailyBackupFailed{
    QStringLiteral("Kelmora chưa sao lưu được ghi chép hôm nay; lần mở sau sẽ thử lại."),
    QStringLiteral("Kelmora could not back up the marks today; it tries again at the next start.")};

// Marks files: the export, the import and the restore of a backup.
inline const Wording MarksFileFilter{QStringLiteral("Tệp ghi chép Kelmora (*.json)"),
                                     QStringLiteral("Kelmora marks file (*.json)")};
inline const Wording SpreadsheetFilter{QStringLiteral("Bảng tính CSV (*.csv)"), QStringLiteral("CSV spreadsheet (*.csv)")};
inline const Wording AnyFileFilter{QStringLiteral("Mọi tệp (*)"), QStringLiteral("All files (*)")};
inline const Wording ExportTitle{QStringLiteral("Xuất ghi chép"), QStringLiteral("Export marks")};
inline const Wording ImportTitle{QStringLiteral("Nhập ghi chép"), QStringLiteral("Import marks")};
// %1 marks, the file %2.
inline const Wording Exported{QStringLiteral("Đã xuất %1 ghi chép vào %2."), QStringLiteral("%1 marks exported to %2.")};
// The file %1, the system's reason %2.
inline const Wording CannotRead{QStringLiteral("Không đọc được tệp %1: %2"), QStringLiteral("%1 cannot be read: %2")};
// %1: why the backup failed.
inline const Wording NoBackupNoImport{
    QStringLiteral("Chưa nhập gì: Kelmora không sao lưu được ghi chép trước khi nhập.\n\n%1"),
    QStringLiteral("Nothing was imported: Kelmora could not back up the marks first.\n\n%1")};
inline const Wording NothingImported{QStringLiteral("Chưa nhập gì; ghi chép vẫn như trước.\n\n%1"),
                                     QStringLiteral("Nothing was imported; the marks are as they were.\n\n%1")};
// From the file %1: %2 added, %3 updated, %4 kept.
inline const Wording Imported{
    QStringLiteral("Đã nhập từ %1:\n%2 ghi chép mới, %3 ghi chép được cập nhật, %4 ghi chép giữ nguyên vì bản trong "
                   "máy mới hơn hoặc bằng."),
    QStringLiteral("Imported from %1:\n%2 new marks, %3 marks updated, %4 marks kept because the copy here is as new "
                   "or newer.")};
// %1: the backups' folder.
inline const Wording NoBackupYet{QStringLiteral("Chưa có bản sao lưu nào trong %1."),
                                 QStringLiteral("There is no backup in %1 yet.")};
inline const Wording RestoreTitle{QStringLiteral("Khôi phục từ bản sao lưu"), QStringLiteral("Restore from a backup")};
inline const Wording RestoreIntro{
    QStringLiteral("Chọn bản sao lưu để khôi phục. Ghi chép hiện nay được giữ lại trong một tệp riêng."),
    QStringLiteral("Choose the backup to restore. The marks as they are now are kept in a file of their own.")};
inline const Wording RestoreButton{QStringLiteral("Khôi phục"), QStringLiteral("Restore")};
inline const Wording CancelButton{QStringLiteral("Bỏ qua"), QStringLiteral("Cancel")};
inline const Wording NothingRestored{QStringLiteral("Chưa khôi phục; ghi chép vẫn như trước.\n\n%1"),
                                     QStringLiteral("Nothing was restored; the marks are as they were.\n\n%1")};
// As at %1; the file kept aside %2.
inline const Wording Restored{
    QStringLiteral("Đã khôi phục ghi chép như lúc %1.\nTệp ghi chép trước đó được giữ lại ở:\n%2"),
    QStringLiteral("The marks are restored as they were at %1.\nThe marks file as it was before is kept at:\n%2")};

// A marks file refused, and why.
inline const Wording NotAMarksFile{QStringLiteral("Tệp này không phải tệp ghi chép của Kelmora."),
                                   QStringLiteral("This is not a Kelmora marks file.")};
// %1: where the damage was found.
inline const Wording DamagedMarksFile{QStringLiteral("Tệp ghi chép bị hỏng (%1)."),
                                      QStringLiteral("The marks file is damaged (%1).")};
// %1: the file's version.
inline const Wording NewerMarksFile{
    QStringLiteral("Tệp ghi chép này do một phiên bản Kelmora mới hơn tạo ra (dạng %1); hãy cập nhật Kelmora."),
    QStringLiteral("This marks file was made by a newer Kelmora (version %1); update Kelmora.")};
inline const Wording NothingTaken{QStringLiteral("Không có ghi chép nào được nhập hay thay đổi."),
                                  QStringLiteral("No mark was imported or changed.")};
// The header row of a spreadsheet of marks.
inline const Wording SpreadsheetHeader{
    QStringLiteral("Tiêu đề,Mức,Từ khóa,Ghi chú,Mã bài,Tên bài (Việt),Tên bài (Pāli),Ngôn ngữ,Đoạn số,Đoạn kinh,"
                   "Tạo lúc,Sửa lúc,Mã ghi chép"),
    QStringLiteral("Title,Priority,Keywords,Description,Unit,Unit title (Vietnamese),Unit title (Pali),Layout,"
                   "Paragraph,Passage,Created,Changed,Mark id")};

} // namespace MarksTexts
