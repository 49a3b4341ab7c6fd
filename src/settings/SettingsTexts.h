/*
 * Holds user-facing sentences as ready constants, each a pair with Vietnamese first and English
 * second. A caller picks one, fills its numbered places with arg and passes the result on, as the
 * skin parser does when it throws. Many entries are mere reasons, meant to be set into a longer
 * sentence such as SkinLibraryDamaged. Both languages of a text receive the same arguments, so
 * they have to use the same numbers with the same meaning. Being inline, each constant is one
 * object for the whole program, however many files include the header.
 */
#pragma once

#include "shared/Wording.h"

// The texts the settings, the options dialog, the language files and the skin
// library compose themselves.
namespace SettingsTexts {

// Language files and the skin library that cannot be read; %3 (or a text
// without a number) says what is wrong with the line.
inline const Wording LanguageFileNotUtf8{QStringLiteral("Tập tin ngôn ngữ \"%1\" không phải văn bản UTF-8."),
    QStringLiteral("The language file \"%1\" is not UTF-8 text.")};
// %2 is the reason for the failed opening; with no text read there is no line to name, unlike
// LanguageFileDamaged.
inline const Wording LanguageFileUnreadable{QStringLiteral("Không mở được tập tin ngôn ngữ \"%1\": %2."),
    QStringLiteral("Cannot open the language file \"%1\": %2.")};
inline const Wording LanguageFileDamaged{QStringLiteral("Tập tin ngôn ngữ \"%1\" bị hỏng: dòng %2: %3."),
    QStringLiteral("The language file \"%1\" is damaged: line %2: %3.")};
inline const Wording WindowNameUnclosed{QStringLiteral("tên cửa sổ thiếu dấu đóng ngoặc"),
    QStringLiteral("the window name has no closing bracket")};
inline const Wording WindowNameEmpty{QStringLiteral("tên cửa sổ để trống"),
    QStringLiteral("the window name is empty")};
inline const Wording NoEqualsSign{QStringLiteral("thiếu dấu \"=\" giữa khóa và văn bản"),
    QStringLiteral("no \"=\" between key and text")};
// Differs from NoEqualsSign: here the sign is present but nothing stands before it, as in "=text".
inline const Wording KeyEmpty{QStringLiteral("khóa để trống"),
    QStringLiteral("the key is empty")};
inline const Wording LangIdInvalid{QStringLiteral("LANGID không phải mã ngôn ngữ"),
    QStringLiteral("LANGID is not a language identifier")};
inline const Wording LanguageFileUnwritable{QStringLiteral("Không ghi được tập tin ngôn ngữ \"%1\": %2."),
    QStringLiteral("Cannot write the language file \"%1\": %2.")};
// A stored choice whose file cannot be read now: kept for when it can.
inline const Wording LanguageChoiceKept{
    QStringLiteral("Không đọc được tập tin ngôn ngữ của giao diện bạn đã chọn, nên lần này Kelmora dùng tiếng "
                   "Việt. Lựa chọn của bạn vẫn được giữ: khi tập tin đọc được, Kelmora sẽ dùng lại ngôn ngữ đó."),
    QStringLiteral("The language file of the interface language you chose cannot be read, so Kelmora speaks "
                   "Vietnamese this time. Your choice is kept: once the file can be read, Kelmora uses it again.")};
// A change that could not be stored: told once a run, until a change is stored again.
inline const Wording SettingsNotKept{
    QStringLiteral("Kelmora không lưu được thiết lập vào tệp \"%1\". Các thay đổi vẫn có hiệu lực tới khi đóng "
                   "chương trình, nhưng lần sau sẽ không còn.\n\nHãy kiểm tra ổ đĩa còn chỗ trống và tệp đó là một "
                   "tệp thường mà bạn ghi được, rồi đổi lại thiết lập.\n\nChi tiết: %2"),
    QStringLiteral("Kelmora cannot store its settings in the file \"%1\". Your changes hold until you close the "
                   "program, but will be gone next time.\n\nCheck that the disk has free space and that the file "
                   "is an ordinary file you can write, then change the setting again.\n\nDetails: %2")};
inline const Wording NotASkinLibrary{QStringLiteral("không phải thư viện giao diện (dòng đầu phải là \"%1\")"),
    QStringLiteral("not a skin library (the first line must be \"%1\")")};
// Parser::fail fills source name, line and reason by three arg calls in that order, so renumbering
// the places here would change which value lands where.
inline const Wording SkinLibraryDamaged{QStringLiteral("Thư viện giao diện \"%1\" bị hỏng: dòng %2: %3."),
    QStringLiteral("The skin library \"%1\" is damaged: line %2: %3.")};
// Raised for a line that starts with white space while no style sheet is open, for example an
// indented colour line right under a skin's name.
inline const Wording IndentOutsideStyleSheet{QStringLiteral("một dòng thụt lề nằm ngoài bảng kiểu"),
    QStringLiteral("an indented line outside a style sheet")};
// Raised for an unindented line, such as a colour, between the signature and the first bracketed
// name; comments and blank lines are allowed there.
inline const Wording LineBeforeFirstSkin{QStringLiteral("một dòng đứng trước giao diện đầu tiên"),
    QStringLiteral("a line before the first skin")};
// The bracket has to end the line, so "[Dark] old" gets this reason just as "[Dark" does.
inline const Wording SkinNameUnclosed{QStringLiteral("tên giao diện thiếu dấu đóng ngoặc"),
    QStringLiteral("a skin name without its closing bracket")};
inline const Wording SkinNameEmpty{QStringLiteral("giao diện không có tên"),
    QStringLiteral("a skin without a name")};
// Names are compared with their case, so "Dark" and "dark" may stand side by side.
inline const Wording SkinNameTwice{QStringLiteral("tên giao diện \"%1\" bị trùng"),
    QStringLiteral("a second skin named \"%1\"")};
// Applies even when the first style sheet has no lines.
inline const Wording SecondStyleSheet{QStringLiteral("giao diện \"%1\" có hai bảng kiểu"),
    QStringLiteral("a second style sheet in skin \"%1\"")};
// Raised when a line has no "=" at all. The form quoted is the simplest one; a group before the
// role, as in "Disabled.Text", is accepted too.
inline const Wording ColorLineExpected{QStringLiteral("cần có dạng \"Role = #rrggbb\""),
    QStringLiteral("expected \"Role = #rrggbb\"")};
// %1 is the part before the first dot: "Hover.Text" reports "Hover".
inline const Wording UnknownColorGroup{QStringLiteral("không có nhóm màu \"%1\""),
    QStringLiteral("unknown colour group \"%1\"")};
// %1 is the role without its group: "Disabled.Ink" reports "Ink", and a plain "Ink" reports the
// same.
inline const Wording UnknownColorRole{QStringLiteral("không có vai trò màu \"%1\""),
    QStringLiteral("unknown colour role \"%1\"")};
// %2 is Qt's own role name, such as ButtonText. The message points at the line of the skin's name,
// since an absent colour has no line.
inline const Wording SkinLacksRole{QStringLiteral("giao diện \"%1\" thiếu %2"),
    QStringLiteral("skin \"%1\" lacks %2")};
// %2 is the error text of QFile, put unchanged into both languages.
inline const Wording SkinLibraryUnreadable{QStringLiteral("Không mở được thư viện giao diện \"%1\": %2."),
    QStringLiteral("Cannot open the skin library \"%1\": %2.")};
inline const Wording SkinLibraryUnwritable{QStringLiteral("Không ghi được thư viện giao diện \"%1\": %2."),
    QStringLiteral("Cannot write the skin library \"%1\": %2.")};
inline const Wording KeyBeforeFirstWindow{QStringLiteral("\"%1\" đứng trước cửa sổ đầu tiên"),
    QStringLiteral("\"%1\" stands before the first window")};
// %1 is the whole key with its group, so "Text" and "Disabled.Text" do not count as the same one.
inline const Wording ColorGivenTwice{QStringLiteral("\"%1\" được ghi hai lần"),
    QStringLiteral("\"%1\" is given twice")};
inline const Wording NotAColor{QStringLiteral("\"%1\" không phải màu dạng #rrggbb"),
    QStringLiteral("\"%1\" is not a colour of the form #rrggbb")};

// After damaged lines of the settings file were skipped.
inline const Wording DamagedSettingsSkipped{QStringLiteral("Một số dòng hỏng trong tệp thiết lập đã được bỏ qua."),
    QStringLiteral("Some damaged lines of the settings file were skipped.")};
// Promises more than DamagedSettingsSkipped, so it fits only when the original file has really
// been kept.
inline const Wording DamagedSettingsKept{
    QStringLiteral("Một số dòng hỏng trong tệp thiết lập đã được bỏ qua; bản gốc được giữ lại."),
    QStringLiteral("Some damaged lines of the settings file were skipped; the original is kept.")};

// The options dialog's layout captions, and the family a chosen font is shown in.
inline const Wording FontName{QStringLiteral("Phông chữ"), QStringLiteral("Font name")};
// Some names here also occur in SettingName, where they are the stored value names. A caption can
// be reworded freely without touching stored settings, but pulling both namespaces into one scope
// makes these names ambiguous.
inline const Wording BgColor{QStringLiteral("Màu nền văn bản"), QStringLiteral("Background color")};
inline const Wording HighlightColor{QStringLiteral("Màu kết quả tìm kiếm"), QStringLiteral("Highlight color")};
inline const Wording OpenSutta{QStringLiteral("Mở ứng dụng theo"), QStringLiteral("Open application with")};
inline const Wording PopupActive{QStringLiteral("Hiển thị popup Pháp Cú"), QStringLiteral("Dhammapada popup")};
inline const Wording PopupTime{QStringLiteral("phút/1 lần"), QStringLiteral("second/1")};
inline const Wording StartWin{QStringLiteral("Khởi động cùng Windows"), QStringLiteral("Start with Windows")};

// The options' marks page.
inline const Wording MarksInFile{QStringLiteral("Giữ ghi chép trong tệp trên máy này"),
                                 QStringLiteral("Keep the marks in a file on this computer")};
inline const Wording MarksOnServer{QStringLiteral("Dùng ghi chép trên máy chủ Firebird của nhóm"),
                                   QStringLiteral("Use the marks on the group's Firebird server")};
inline const Wording Server{QStringLiteral("Máy chủ"), QStringLiteral("Server")};
inline const Wording ServerUser{QStringLiteral("Tên người dùng"), QStringLiteral("User name")};
inline const Wording ServerPassword{QStringLiteral("Mật khẩu"), QStringLiteral("Password")};
inline const Wording PasswordInSecretStore{QStringLiteral("Mật khẩu được giữ trong kho bí mật của máy."),
                                           QStringLiteral("The password is kept in the desktop's secret store.")};
// %1: the reader's settings file.
inline const Wording PasswordInSettingsFile{
    QStringLiteral("Máy này không có kho bí mật: mật khẩu được giữ trong %1, chỉ bạn đọc được."),
    QStringLiteral("This desktop has no secret store: the password is kept in %1, which only you can read.")};
// Tells the reader that no restart is needed, which binds the code that accepts the dialog to
// reconnect at once.
inline const Wording MarksPlaceWhen{
    QStringLiteral("Kelmora kết nối với nơi mới ngay khi bạn đồng ý; việc đọc kinh không bị gián đoạn."),
    QStringLiteral("Kelmora connects to the new place as soon as you accept; your reading is not interrupted.")};
// In the English example "vihara" is the host, 3050 the port and "marks" the alias; without the
// optional port it would be "vihara:marks".
inline const Wording ServerAddressWanted{
    QStringLiteral("Hãy ghi máy chủ theo dạng máy-chủ[/cổng]:đường-dẫn-hoặc-bí-danh, ví dụ chua-an/3050:ghi-chep."),
    QStringLiteral("Write the server as host[/port]:path-or-alias, for example vihara/3050:marks.")};
inline const Wording ServerUserWanted{QStringLiteral("Hãy ghi tên người dùng của bạn trên máy chủ."),
                                      QStringLiteral("Write your user name on the server.")};
inline const Wording FontUsed{QStringLiteral("Hiển thị bằng phông %1"), QStringLiteral("Shown in %1")};

} // namespace SettingsTexts
