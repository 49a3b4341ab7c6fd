#include "DatabaseFault.h"

#include "fb/FbError.h"

#include <QDir>
#include <QFileInfo>

#include <ibase.h>

#include <cerrno>
#include <cstring>

namespace {

struct Texts
{
    const char *vietnamese;
    const char *english;
};

QString pick(const Texts &texts, int interfaceLang)
{
    return QString::fromUtf8(interfaceLang == 0 ? texts.vietnamese : texts.english);
}

DatabaseFaultKind kindOf(const fb::FbError &error, const QString &path)
{
    if (dynamic_cast<const fb::ClientLibraryError *>(&error))
        return DatabaseFaultKind::ClientLibrary;
    const QFileInfo file(path);
    if (!file.exists())
        return DatabaseFaultKind::Missing;
    if (!file.isReadable() || error.hasCode(isc_no_priv))
        return DatabaseFaultKind::NoAccess;
    if (error.hasCode(isc_already_opened))
        return DatabaseFaultKind::InUse;
    if (error.hasCode(isc_login))
        return DatabaseFaultKind::Account;
    // A refused write says nothing about what the file holds.
    for (const int code : error.systemCodes()) {
        if (code == ENOSPC || code == EDQUOT)
            return DatabaseFaultKind::DiskFull;
    }
    if (error.hasCode(isc_io_write_err))
        return DatabaseFaultKind::WriteFailed;
    for (const qint64 code : {isc_io_error, isc_db_corrupt, isc_bad_db_format, isc_bug_check, isc_badodsver,
                              isc_bad_checksum, isc_page_type_err, isc_decrypt_error, isc_io_read_err}) {
        if (error.hasCode(code))
            return DatabaseFaultKind::Damaged;
    }
    return DatabaseFaultKind::Other;
}

// "the dictionary database" and the like, to be put into a sentence.
QString roleName(DatabaseRole role, int interfaceLang)
{
    switch (role) {
    case DatabaseRole::Canon: return pick({"tệp dữ liệu kinh văn", "the canon database"}, interfaceLang);
    case DatabaseRole::Dictionary: return pick({"tệp từ điển", "the dictionary database"}, interfaceLang);
    case DatabaseRole::Marks: return pick({"tệp ghi chép của bạn", "your marks database"}, interfaceLang);
    }
    return {};
}

QString capitalised(QString text)
{
    if (!text.isEmpty())
        text[0] = text.at(0).toUpper();
    return text;
}

// The operating system's words for the first error number the engine passed on.
QString systemReason(const DatabaseFault &fault)
{
    return fault.systemError ? QString::fromLocal8Bit(std::strerror(fault.systemError)) : QString();
}

QString whatHappened(const DatabaseFault &fault, int lang)
{
    const QString name = roleName(fault.role, lang);
    switch (fault.kind) {
    case DatabaseFaultKind::Missing:
        return pick({"Không tìm thấy %1:", "Kelmora cannot find %1:"}, lang).arg(name);
    case DatabaseFaultKind::Damaged:
        return capitalised(pick({"%1 bị hỏng, Kelmora không đọc được:", "%1 is damaged and cannot be read:"}, lang)
                               .arg(name));
    case DatabaseFaultKind::InUse:
        return capitalised(pick({"%1 đang được một chương trình khác mở:", "%1 is open in another program:"}, lang)
                               .arg(name));
    case DatabaseFaultKind::NoAccess:
        return pick({"Tài khoản của bạn không có quyền mở %1:", "Your account has no permission to open %1:"}, lang)
            .arg(name);
    case DatabaseFaultKind::Account:
        return pick({"Tài khoản cơ sở dữ liệu trong tệp connection.conf không mở được %1:",
                     "The database account in connection.conf cannot open %1:"},
                    lang)
            .arg(name);
    case DatabaseFaultKind::ClientLibrary:
        return pick({"Không tải được thư viện cơ sở dữ liệu libfbclient.so.2, nên không mở được %1:",
                     "The database client library libfbclient.so.2 cannot be loaded, so Kelmora cannot open %1:"},
                    lang)
            .arg(name);
    case DatabaseFaultKind::DiskFull:
        return pick({"Đĩa đầy: Kelmora không ghi được vào %1:", "The disk is full: Kelmora cannot write to %1:"}, lang)
            .arg(name);
    case DatabaseFaultKind::WriteFailed:
        return pick({"Hệ thống không cho Kelmora ghi vào %1 (%2):", "The system refused to let Kelmora write to %1 (%2):"},
                    lang)
            .arg(name, systemReason(fault));
    case DatabaseFaultKind::Other:
        return pick({"Kelmora không dùng được %1:", "Kelmora could not use %1:"}, lang).arg(name);
    }
    return {};
}

QString whatToDo(const DatabaseFault &fault, int lang)
{
    const bool marks = fault.role == DatabaseRole::Marks;
    switch (fault.kind) {
    case DatabaseFaultKind::Missing:
        if (marks)
            return pick({"Hãy chép bản sao lưu của tệp này về lại chỗ cũ, hoặc cài đặt lại Kelmora để có một tệp "
                         "ghi chép mới (trống).",
                         "Put your backup copy of this file back in its place, or reinstall Kelmora to get a new, "
                         "empty one."},
                        lang);
        return pick({"Hãy cài đặt lại Kelmora.", "Reinstall Kelmora."}, lang);
    case DatabaseFaultKind::Damaged:
        if (marks)
            return pick({"Kelmora để nguyên tệp này, không ghi gì vào đó. Hãy đóng Kelmora, giữ lại một bản sao của "
                         "tệp rồi thay nó bằng bản sao lưu gần nhất.",
                         "Kelmora leaves the file exactly as it is. Close Kelmora, keep a copy of the file and "
                         "replace it with your latest backup."},
                        lang);
        return pick({"Hãy cài đặt lại Kelmora để có lại tệp nguyên vẹn.",
                     "Reinstall Kelmora to get an intact copy of the file."},
                    lang);
    case DatabaseFaultKind::InUse:
        return pick({"Hãy đóng chương trình đó rồi mở lại Kelmora.", "Close that program, then start Kelmora again."},
                    lang);
    case DatabaseFaultKind::NoAccess:
        if (marks)
            return pick({"Hãy cho tài khoản của bạn quyền đọc và ghi tệp này (bỏ chế độ chỉ đọc), rồi mở lại Kelmora.",
                         "Allow your account to read and write this file (clear its read-only setting), then start "
                         "Kelmora again."},
                        lang);
        return pick({"Hãy cho tài khoản của bạn quyền đọc tệp này, rồi mở lại Kelmora.",
                     "Allow your account to read this file, then start Kelmora again."},
                    lang);
    case DatabaseFaultKind::Account:
        return pick({"Hãy sửa tên người dùng và mật khẩu trong tệp connection.conf, hoặc cài đặt lại Kelmora.",
                     "Correct the user name and password in connection.conf, or reinstall Kelmora."},
                    lang);
    case DatabaseFaultKind::ClientLibrary:
        return pick({"Hãy cài đặt lại Kelmora.", "Reinstall Kelmora."}, lang);
    case DatabaseFaultKind::DiskFull:
        return pick({"Tệp vẫn nguyên vẹn; điều chưa ghi được vẫn còn trong cửa sổ. Hãy giải phóng chỗ trống trên đĩa "
                     "rồi lưu lại.",
                     "The file is intact; what could not be written is still in the window. Free some space on the "
                     "disk, then save again."},
                    lang);
    case DatabaseFaultKind::WriteFailed:
        return pick({"Tệp vẫn nguyên vẹn; điều chưa ghi được vẫn còn trong cửa sổ. Hãy khắc phục lỗi hệ thống báo rồi "
                     "lưu lại.",
                     "The file is intact; what could not be written is still in the window. Put right what the "
                     "system reports, then save again."},
                    lang);
    case DatabaseFaultKind::Other:
        return pick({"Hãy mở lại Kelmora; nếu lỗi vẫn còn, hãy cài đặt lại chương trình.",
                     "Start Kelmora again; if the problem stays, reinstall it."},
                    lang);
    }
    return {};
}

QString shortCause(const DatabaseFault &fault, int lang)
{
    const QString file = QFileInfo(fault.path).fileName();
    switch (fault.kind) {
    case DatabaseFaultKind::Missing: return pick({"không tìm thấy tệp %1", "%1 is missing"}, lang).arg(file);
    case DatabaseFaultKind::Damaged: return pick({"tệp %1 bị hỏng", "%1 is damaged"}, lang).arg(file);
    case DatabaseFaultKind::InUse:
        return pick({"tệp %1 đang được chương trình khác mở", "%1 is open in another program"}, lang).arg(file);
    case DatabaseFaultKind::NoAccess:
        return pick({"không có quyền mở tệp %1", "no permission to open %1"}, lang).arg(file);
    case DatabaseFaultKind::Account:
        return pick({"tài khoản trong connection.conf không mở được tệp %1",
                     "the account in connection.conf cannot open %1"},
                    lang)
            .arg(file);
    case DatabaseFaultKind::ClientLibrary:
        return pick({"không tải được thư viện cơ sở dữ liệu", "the database client library cannot be loaded"}, lang);
    case DatabaseFaultKind::DiskFull: return pick({"đĩa đầy", "the disk is full"}, lang);
    case DatabaseFaultKind::WriteFailed:
        return pick({"không ghi được vào tệp %1", "%1 cannot be written"}, lang).arg(file);
    case DatabaseFaultKind::Other: return pick({"không dùng được tệp %1", "%1 cannot be used"}, lang).arg(file);
    }
    return {};
}

} // namespace

DatabaseFault DatabaseFault::of(const std::exception &error, DatabaseRole role, const QString &path)
{
    DatabaseFault fault;
    fault.role = role;
    fault.path = QDir::toNativeSeparators(path);
    if (const auto *database = dynamic_cast<const fb::FbError *>(&error)) {
        fault.kind = kindOf(*database, path);
        fault.detail = database->text();
        fault.systemError = database->systemCodes().value(0);
    } else {
        fault.kind = QFileInfo::exists(path) ? DatabaseFaultKind::Other : DatabaseFaultKind::Missing;
        fault.detail = QString::fromUtf8(error.what());
    }
    return fault;
}

QString DatabaseFault::message(int interfaceLang, const QString &consequence) const
{
    const int lang = interfaceLang == 0 ? 0 : 1;
    QStringList lines{whatHappened(*this, lang), path, QString(), whatToDo(*this, lang)};
    if (!consequence.isEmpty())
        lines << QString() << consequence;
    if (!detail.isEmpty() && kind != DatabaseFaultKind::Missing)
        lines << QString() << pick({"Chi tiết: %1", "Details: %1"}, lang).arg(detail);
    return lines.join(QLatin1Char('\n'));
}

QString DatabaseFault::reason(int interfaceLang) const
{
    const int lang = interfaceLang == 0 ? 0 : 1;
    QString feature;
    switch (role) {
    case DatabaseRole::Canon: feature = pick({"Kinh văn không đọc được", "The texts cannot be read"}, lang); break;
    case DatabaseRole::Dictionary: feature = pick({"Từ điển không dùng được", "The dictionary is not available"}, lang); break;
    case DatabaseRole::Marks: feature = pick({"Ghi chép không dùng được", "Marks are not available"}, lang); break;
    }
    return feature + QStringLiteral(": ") + shortCause(*this, lang) + QLatin1Char('.');
}
