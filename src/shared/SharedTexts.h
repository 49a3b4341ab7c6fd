/*
 * Holds message texts as pairs, Vietnamese first and English second, from which a database error
 * can be told in parts. A noun for the database fills %1 of a sentence saying what happened, and a
 * separate sentence says what to do about it. A second family gives short causes for disabled
 * commands, and a third does both for a marks database on a server. The placeholders must stay the
 * same in both languages of a pair, since the same values are put into either.
 */
#pragma once

#include "Wording.h"

// The texts the shared helpers compose themselves: what went wrong with a
// database, told the way the reader needs it.
namespace SharedTexts {

// The databases, to be put into a sentence.
inline const Wording CanonDatabase{QStringLiteral("tệp dữ liệu kinh văn"), QStringLiteral("the canon database")};
// Each noun starts in lower case and brings its own article, so Missing filled with this one reads
// "Kelmora cannot find the dictionary database:". A new noun has to keep that form.
inline const Wording DictionaryDatabase{QStringLiteral("tệp từ điển"), QStringLiteral("the dictionary database")};
// The noun itself says "your", so sentences that take it need no word for the owner.
inline const Wording MarksDatabase{QStringLiteral("tệp ghi chép của bạn"), QStringLiteral("your marks database")};

// What happened to the database %1.
inline const Wording Missing{QStringLiteral("Không tìm thấy %1:"), QStringLiteral("Kelmora cannot find %1:")};
// Here %1 opens the sentence in both languages, so its first letter is the noun's, which is stored
// in lower case; this text supplies no capital.
inline const Wording Damaged{QStringLiteral("%1 bị hỏng, Kelmora không đọc được:"),
                             QStringLiteral("%1 is damaged and cannot be read:")};
inline const Wording InUse{QStringLiteral("%1 đang được một chương trình khác mở:"),
                           QStringLiteral("%1 is open in another program:")};
// This is about the reader's system account and its rights to the file, which AllowRead and
// AllowReadWrite answer. A refused database login is AccountRefused.
inline const Wording NoAccess{QStringLiteral("Tài khoản của bạn không có quyền mở %1:"),
                              QStringLiteral("Your account has no permission to open %1:")};
// The login meant here is the one in connection.conf; CorrectAccount names the same file, so the
// two must change together if that name does.
inline const Wording AccountRefused{QStringLiteral("Tài khoản cơ sở dữ liệu trong tệp connection.conf không mở được %1:"),
                                    QStringLiteral("The database account in connection.conf cannot open %1:")};
// The database file is not the cause: without the client library no database can be opened,
// whichever one %1 names.
inline const Wording NoClientLibrary{
    QStringLiteral("Không tải được thư viện cơ sở dữ liệu libfbclient.so.2, nên không mở được %1:"),
    QStringLiteral("The database client library libfbclient.so.2 cannot be loaded, so Kelmora cannot open %1:")};
// Names no cause, so it stays true for a failure that none of the more exact sentences fits.
inline const Wording NotUsable{QStringLiteral("Kelmora không dùng được %1:"), QStringLiteral("Kelmora could not use %1:")};
// Speaks of writing, not opening: it belongs to a database already in use, unlike CannotCreate,
// where the file does not exist yet.
inline const Wording DiskFull{QStringLiteral("Đĩa đầy: Kelmora không ghi được vào %1:"),
                              QStringLiteral("The disk is full: Kelmora cannot write to %1:")};
// %2: the system's reason.
inline const Wording WriteRefused{QStringLiteral("Hệ thống không cho Kelmora ghi vào %1 (%2):"),
                                  QStringLiteral("The system refused to let Kelmora write to %1 (%2):")};

// What to do about it.
inline const Wording RestoreMarks{
    QStringLiteral("Hãy chép bản sao lưu của tệp này về lại chỗ cũ, hoặc cài đặt lại Kelmora để có một tệp "
                   "ghi chép mới (trống)."),
    QStringLiteral("Put your backup copy of this file back in its place, or reinstall Kelmora to get a new, "
                   "empty one.")};
// The user's own folder cannot take the marks file: home not writable, disk full.
inline const Wording CannotCreate{QStringLiteral("Kelmora không tạo được %1 trong thư mục riêng của bạn:"),
                                  QStringLiteral("Kelmora cannot create %1 in your own folder:")};
// Goes with CannotCreate and covers both of its likely causes, a home folder that cannot be
// written and a full disk, because that sentence does not tell them apart.
inline const Wording MakeRoomInHome{
    QStringLiteral("Hãy kiểm tra thư mục nhà của bạn ghi được và ổ đĩa còn chỗ trống, rồi mở lại Kelmora."),
    QStringLiteral("Check that your home folder can be written and its disk has free space, then start Kelmora "
                   "again.")};
// A short cause, where %1 is a bare file name and not one of the nouns above. The Vietnamese
// already says "tệp" (file) before it, so MarksDatabase put in here would give "tệp tệp ghi chép
// của bạn".
inline const Wording FileCannotBeCreated{QStringLiteral("không tạo được tệp %1"),
                                         QStringLiteral("%1 cannot be created")};
inline const Wording Reinstall{QStringLiteral("Hãy cài đặt lại Kelmora."), QStringLiteral("Reinstall Kelmora.")};
// Promises that nothing is written to the damaged file, so it may be shown only where that holds.
// It does not suggest reinstalling, which by RestoreMarks brings an empty file and not the
// reader's notes.
inline const Wording ReplaceDamagedMarks{
    QStringLiteral("Kelmora để nguyên tệp này, không ghi gì vào đó. Hãy đóng Kelmora, giữ lại một bản sao của "
                   "tệp rồi thay nó bằng bản sao lưu gần nhất."),
    QStringLiteral("Kelmora leaves the file exactly as it is. Close Kelmora, keep a copy of the file and "
                   "replace it with your latest backup.")};
// Suits the files shipped with their content, the canon and the dictionary. For the marks it would
// mislead, since a reinstalled marks file is empty.
inline const Wording ReinstallIntact{QStringLiteral("Hãy cài đặt lại Kelmora để có lại tệp nguyên vẹn."),
                                     QStringLiteral("Reinstall Kelmora to get an intact copy of the file.")};
// "That program" points back to the other program named in InUse, so this sentence makes sense
// only after it.
inline const Wording CloseOtherProgram{QStringLiteral("Hãy đóng chương trình đó rồi mở lại Kelmora."),
                                       QStringLiteral("Close that program, then start Kelmora again.")};
// For a file Kelmora must also write, such as the marks; AllowRead is enough for databases that
// are only read.
inline const Wording AllowReadWrite{
    QStringLiteral("Hãy cho tài khoản của bạn quyền đọc và ghi tệp này (bỏ chế độ chỉ đọc), rồi mở lại Kelmora."),
    QStringLiteral("Allow your account to read and write this file (clear its read-only setting), then start "
                   "Kelmora again.")};
inline const Wording AllowRead{QStringLiteral("Hãy cho tài khoản của bạn quyền đọc tệp này, rồi mở lại Kelmora."),
                               QStringLiteral("Allow your account to read this file, then start Kelmora again.")};
inline const Wording CorrectAccount{
    QStringLiteral("Hãy sửa tên người dùng và mật khẩu trong tệp connection.conf, hoặc cài đặt lại Kelmora."),
    QStringLiteral("Correct the user name and password in connection.conf, or reinstall Kelmora.")};
// Advice for a failure without a known remedy, which is why it starts with the mildest step and
// names reinstalling second.
inline const Wording StartAgain{QStringLiteral("Hãy mở lại Kelmora; nếu lỗi vẫn còn, hãy cài đặt lại chương trình."),
                                QStringLiteral("Start Kelmora again; if the problem stays, reinstall it.")};
// Tells the reader that the file is unharmed and the unsaved text is still in the window. Show it
// only after a failed write that left both true, or the reader may close the window and lose the
// text.
inline const Wording FreeSpaceAndSaveAgain{
    QStringLiteral("Tệp vẫn nguyên vẹn; điều chưa ghi được vẫn còn trong cửa sổ. Hãy giải phóng chỗ trống trên đĩa rồi "
                   "lưu lại."),
    QStringLiteral("The file is intact; what could not be written is still in the window. Free some space on the "
                   "disk, then save again.")};
// "What the system reports" refers to the reason given as %2 in WriteRefused, so the two belong
// together. The promise about file and window is the same as in FreeSpaceAndSaveAgain.
inline const Wording MendAndSaveAgain{
    QStringLiteral("Tệp vẫn nguyên vẹn; điều chưa ghi được vẫn còn trong cửa sổ. Hãy khắc phục lỗi hệ thống báo rồi "
                   "lưu lại."),
    QStringLiteral("The file is intact; what could not be written is still in the window. Put right what the "
                   "system reports, then save again.")};
// Here %1 takes the detail of the error, not a database or a file name.
inline const Wording Details{QStringLiteral("Chi tiết: %1"), QStringLiteral("Details: %1")};

// One line for a disabled command: the feature, then the cause with the file %1.
inline const Wording TextsUnreadable{QStringLiteral("Kinh văn không đọc được"), QStringLiteral("The texts cannot be read")};
// The feature part starts with a capital and has no full stop, while the causes below start in
// lower case, so that both can stand in one line.
inline const Wording DictionaryUnavailable{QStringLiteral("Từ điển không dùng được"),
                                           QStringLiteral("The dictionary is not available")};
inline const Wording MarksUnavailable{QStringLiteral("Ghi chép không dùng được"), QStringLiteral("Marks are not available")};
// From here on %1 is a file name, as in FileCannotBeCreated; the nouns for the databases would
// double the word "tệp" in Vietnamese.
inline const Wording FileMissing{QStringLiteral("không tìm thấy tệp %1"), QStringLiteral("%1 is missing")};
inline const Wording FileDamaged{QStringLiteral("tệp %1 bị hỏng"), QStringLiteral("%1 is damaged")};
inline const Wording FileInUse{QStringLiteral("tệp %1 đang được chương trình khác mở"),
                               QStringLiteral("%1 is open in another program")};
inline const Wording FileNoAccess{QStringLiteral("không có quyền mở tệp %1"), QStringLiteral("no permission to open %1")};
// Short form of AccountRefused. It keeps the name connection.conf, because a disabled command has
// no room for the advice in CorrectAccount.
inline const Wording FileAccountRefused{QStringLiteral("tài khoản trong connection.conf không mở được tệp %1"),
                                        QStringLiteral("the account in connection.conf cannot open %1")};
// Has no %1, as the library fails whatever the file. QString::arg on this text would change
// nothing and make Qt warn of a missing place marker.
inline const Wording ClientLibraryMissing{QStringLiteral("không tải được thư viện cơ sở dữ liệu"),
                                          QStringLiteral("the database client library cannot be loaded")};
// Also without %1; FileNotWritten is the cause that names the file.
inline const Wording DiskIsFull{QStringLiteral("đĩa đầy"), QStringLiteral("the disk is full")};
inline const Wording FileNotWritten{QStringLiteral("không ghi được vào tệp %1"), QStringLiteral("%1 cannot be written")};
inline const Wording FileNotUsable{QStringLiteral("không dùng được tệp %1"), QStringLiteral("%1 cannot be used")};

// The marks database on a server; the server's address follows on its own line.
inline const Wording ServerHasNoMarks{QStringLiteral("Máy chủ không có cơ sở dữ liệu ghi chép được nêu:"),
                                      QStringLiteral("The server has no marks database of that name:")};
// The server sentences take no %1: the colon leads to the address on the next line. This one means
// a refused login, while ServerNoAccess means an account without rights to the marks.
inline const Wording ServerAccountRefused{
    QStringLiteral("Máy chủ ghi chép không nhận tên người dùng hoặc mật khẩu của bạn:"),
    QStringLiteral("The marks server does not accept your user name or password:")};
// This and the next two tell three stages apart: the server's name leads nowhere, the server is
// known but takes no connection, or a connection that existed has broken off. CheckServerName,
// CheckServerRunning and ReconnectWhenBack answer them in that order.
inline const Wording ServerUnknown{QStringLiteral("Không tìm thấy máy chủ ghi chép:"),
                                   QStringLiteral("The marks server cannot be found:")};
inline const Wording ServerRefused{QStringLiteral("Máy chủ ghi chép không nhận kết nối:"),
                                   QStringLiteral("The marks server does not take the connection:")};
inline const Wording ServerConnectionLost{QStringLiteral("Mất kết nối với máy chủ ghi chép:"),
                                          QStringLiteral("The connection to the marks server is lost:")};
// Goes with AskForNewerServer, which names the version needed.
inline const Wording ServerTooOld{QStringLiteral("Máy chủ ghi chép chạy một phiên bản Firebird quá cũ:"),
                                  QStringLiteral("The marks server runs too old a Firebird:")};
inline const Wording ServerNoAccess{QStringLiteral("Tài khoản của bạn không có quyền dùng ghi chép trên máy chủ:"),
                                    QStringLiteral("Your account may not use the marks on the server:")};
// The server's counterpart of NotUsable, for a failure that the sentences above do not describe.
inline const Wording ServerNotUsable{QStringLiteral("Kelmora không dùng được ghi chép trên máy chủ:"),
                                     QStringLiteral("Kelmora could not use the marks on the server:")};
// Quotes captions of the program, "Options → Marks" and "Reconnect", in both languages. If a
// caption is renamed, this text and the others that quote it must follow, or they send the reader
// to something that is not there.
inline const Wording CorrectServerAccount{
    QStringLiteral("Hãy sửa tên người dùng và mật khẩu trong Tùy chọn → Ghi chép, rồi chọn Kết nối lại."),
    QStringLiteral("Correct the user name and password in Options → Marks, then choose Reconnect.")};
inline const Wording CheckServerName{
    QStringLiteral("Hãy xem lại tên máy chủ trong Tùy chọn → Ghi chép và mạng của máy này, rồi chọn Kết nối lại."),
    QStringLiteral("Check the server's name in Options → Marks and this computer's network, then choose "
                   "Reconnect.")};
// Points to the port and not to the server's name, since a refused connection means that the name
// was found.
inline const Wording CheckServerRunning{
    QStringLiteral("Hãy xem lại số cổng trong Tùy chọn → Ghi chép, và xem Firebird trên máy chủ có đang chạy không; "
                   "rồi chọn Kết nối lại."),
    QStringLiteral("Check the port in Options → Marks, and whether Firebird runs on the server; then choose "
                   "Reconnect.")};
// Promises that text being typed survives the break, so windows must keep their content when the
// connection is lost. No setting is mentioned, because the account and address had worked before.
inline const Wording ReconnectWhenBack{
    QStringLiteral("Những gì bạn đang gõ vẫn còn trong cửa sổ, và bạn vẫn đọc kinh được. Khi mạng hoặc máy chủ "
                   "trở lại, hãy chọn Kết nối lại."),
    QStringLiteral("What you were typing is still in its window, and you can read on. When the network or the "
                   "server is back, choose Reconnect.")};
// The version stands in the text itself in both languages, so it has to change together with the
// oldest server the program accepts.
inline const Wording AskForNewerServer{
    QStringLiteral("Kelmora cần Firebird 3.0 trở lên trên máy chủ; hãy báo người quản trị máy chủ."),
    QStringLiteral("Kelmora needs Firebird 3.0 or later on the server; tell the server's administrator.")};
// For trouble the reader cannot mend in Options, such as missing rights on the server.
inline const Wording AskServerAdministrator{
    QStringLiteral("Hãy báo người quản trị máy chủ, rồi chọn Kết nối lại."),
    QStringLiteral("Tell the server's administrator, then choose Reconnect.")};
// For a command disabled because of the server.
inline const Wording ServerNotFound{QStringLiteral("không tìm thấy máy chủ"), QStringLiteral("the server is not found")};
inline const Wording ServerNotAnswering{QStringLiteral("máy chủ không nhận kết nối"),
                                        QStringLiteral("the server does not answer")};
// Carries its remedy after the semicolon, as the line of a disabled command is the only place to
// give it.
inline const Wording ServerGone{QStringLiteral("mất kết nối với máy chủ; chọn Kết nối lại"),
                                QStringLiteral("the connection to the server is lost; choose Reconnect")};
// Shorter than ServerAccountRefused, which leaves open whether the user name or the password is
// wrong.
inline const Wording ServerRefusesAccount{QStringLiteral("máy chủ không nhận mật khẩu"),
                                          QStringLiteral("the server refuses the password")};
inline const Wording ServerIsOld{QStringLiteral("máy chủ quá cũ"), QStringLiteral("the server is too old")};
// The ending "Short" sets it apart from ServerNotUsable, the full sentence that ends in a colon
// and expects the address after it.
inline const Wording ServerNotUsableShort{QStringLiteral("không dùng được máy chủ ghi chép"),
                                          QStringLiteral("the marks server cannot be used")};

// A file written whole or not at all (%1) that could not be written.
inline const Wording FileDiskFull{QStringLiteral("Đĩa đầy: không ghi được tệp %1.\nHãy giải phóng chỗ trống trên đĩa rồi "
                                                 "thử lại."),
                                  QStringLiteral("The disk is full: %1 could not be written.\nFree some space on the disk "
                                                 "and try again.")};
// %2: the system's reason.
inline const Wording FileWriteFailed{QStringLiteral("Không ghi được tệp %1: %2."),
                                     QStringLiteral("%1 could not be written: %2.")};

} // namespace SharedTexts
