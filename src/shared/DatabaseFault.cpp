/*
 * Turns an exception from a database into a DatabaseFault, and that into texts for the reader. Two
 * paths run side by side: for a file on this machine the disk is looked at as well as the error
 * codes, for the marks database on a server the error alone has to tell. The factory functions
 * fill in the fields; the text functions work from those fields and branch on onServer first. A
 * kind added to the enumeration needs a place in the switches here, or it gets their general
 * wording.
 */
#include "DatabaseFault.h"

#include "SharedTexts.h"
#include "fb/FbError.h"

#include <QDir>
#include <QFileInfo>

#include <ibase.h>

#include <cerrno>
#include <cstring>

namespace {

// The first matching test wins, so the order matters: one error can carry several codes. Example:
// a write that failed with ENOSPC among its system codes and isc_io_error beside it ends as
// DiskFull, because the system codes are looked at before the list that holds isc_io_error.
DatabaseFaultKind kindOf(const fb::FbError &error, const QString &path)
{
    if (dynamic_cast<const fb::ClientLibraryError *>(&error))
        return DatabaseFaultKind::ClientLibrary;
    // The disk is asked as it stands now, after the failure. Both file tests come before the list
    // at the end, so a missing or unreadable file is not called damaged for its isc_io_error.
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
        // EDQUOT is a used-up quota: the disk may have room, but none for this user, so it is told
        // the same way.
        if (code == ENOSPC || code == EDQUOT)
            return DatabaseFaultKind::DiskFull;
    }
    // Has to stand before the list below: an error holding both isc_io_write_err and isc_io_error
    // would otherwise become Damaged and bring the advice for a damaged file.
    if (error.hasCode(isc_io_write_err))
        return DatabaseFaultKind::WriteFailed;
    for (const qint64 code : {isc_io_error, isc_db_corrupt, isc_bad_db_format, isc_bug_check, isc_badodsver,
                              isc_bad_checksum, isc_page_type_err, isc_decrypt_error, isc_io_read_err}) {
        if (error.hasCode(code))
            return DatabaseFaultKind::Damaged;
    }
    return DatabaseFaultKind::Other;
}

// Goes by the error alone, because the file lies on the server and QFileInfo cannot look at it
// from here. As in kindOf, the first match wins.
DatabaseFaultKind kindOnServer(const fb::FbError &error)
{
    if (dynamic_cast<const fb::ClientLibraryError *>(&error))
        return DatabaseFaultKind::ClientLibrary;
    if (dynamic_cast<const fb::EngineTooOldError *>(&error))
        return DatabaseFaultKind::ServerTooOld;
    if (error.hasCode(isc_login))
        return DatabaseFaultKind::Account;
    if (error.hasCode(isc_net_lookup_err))
        return DatabaseFaultKind::ServerUnknown;
    if (error.hasCode(isc_net_connect_err))
        return DatabaseFaultKind::ServerRefused;
    // isc_network_error is the general code, so the lookup and connect failures are tested above.
    // An error with both isc_network_error and isc_net_connect_err is thus ServerRefused, not
    // ConnectionLost.
    for (const qint64 code : {isc_net_read_err, isc_net_write_err, isc_network_error, isc_att_shutdown, isc_shutdown,
                              isc_lost_db_connection}) {
        if (error.hasCode(code))
            return DatabaseFaultKind::ConnectionLost;
    }
    // With no file to look at, the server's failure to open it stands for a missing one.
    if (error.hasCode(isc_io_open_err))
        return DatabaseFaultKind::Missing;
    if (error.hasCode(isc_no_priv))
        return DatabaseFaultKind::NoAccess;
    return DatabaseFaultKind::Other;
}

const Wording &roleName(DatabaseRole role)
{
    // There is no default label, so a compiler that checks switches can point out a role added
    // later. Marks leaves the switch and takes the final return, which also gives the function a
    // value on every path.
    switch (role) {
    case DatabaseRole::Canon: return SharedTexts::CanonDatabase;
    case DatabaseRole::Dictionary: return SharedTexts::DictionaryDatabase;
    case DatabaseRole::Marks: break;
    }
    return SharedTexts::MarksDatabase;
}

QString capitalised(QString text)
{
    // Writing to text[0] needs at least one character; an empty text comes back empty.
    if (!text.isEmpty())
        text[0] = text.at(0).toUpper();
    return text;
}

// Both languages are done together, since the choice between them comes later, through in().
Wording capitalised(const Wording &wording)
{
    return {capitalised(wording.vietnamese), capitalised(wording.english)};
}

// The operating system's words for the error number the engine passed on.
QString systemReason(const DatabaseFault &fault)
{
    // Zero means that no number was passed on; strerror(0) would word that as a success.
    return fault.systemError ? QString::fromLocal8Bit(std::strerror(fault.systemError)) : QString();
}

// What happened to the marks database on a server, which is %1 here.
Wording whatHappenedOnServer(const DatabaseFault &fault)
{
    switch (fault.kind) {
    case DatabaseFaultKind::Missing: return SharedTexts::ServerHasNoMarks;
    case DatabaseFaultKind::Account: return SharedTexts::ServerAccountRefused;
    case DatabaseFaultKind::ServerUnknown: return SharedTexts::ServerUnknown;
    case DatabaseFaultKind::ServerRefused: return SharedTexts::ServerRefused;
    case DatabaseFaultKind::ConnectionLost: return SharedTexts::ServerConnectionLost;
    case DatabaseFaultKind::ServerTooOld: return SharedTexts::ServerTooOld;
    case DatabaseFaultKind::NoAccess: return SharedTexts::ServerNoAccess;
    default: break;
    }
    // Kinds without a case, such as ClientLibrary or Damaged, share this sentence;
    // whatToDoOnServer can still give more exact advice for some of them.
    return SharedTexts::ServerNotUsable;
}

// Returns a reference, so each branch has to name a lasting text from SharedTexts, not one put
// together here with arg().
const Wording &whatToDoOnServer(const DatabaseFault &fault)
{
    switch (fault.kind) {
    case DatabaseFaultKind::ClientLibrary: return SharedTexts::Reinstall;
    case DatabaseFaultKind::Account: return SharedTexts::CorrectServerAccount;
    case DatabaseFaultKind::ServerUnknown: return SharedTexts::CheckServerName;
    case DatabaseFaultKind::ServerRefused: return SharedTexts::CheckServerRunning;
    case DatabaseFaultKind::ConnectionLost: return SharedTexts::ReconnectWhenBack;
    case DatabaseFaultKind::ServerTooOld: return SharedTexts::AskForNewerServer;
    case DatabaseFaultKind::DiskFull:
    case DatabaseFaultKind::WriteFailed: return SharedTexts::MendAndSaveAgain;
    default: break;
    }
    return SharedTexts::AskServerAdministrator;
}

Wording whatHappened(const DatabaseFault &fault)
{
    if (fault.onServer)
        return whatHappenedOnServer(fault);
    const Wording &name = roleName(fault.role);
    switch (fault.kind) {
    case DatabaseFaultKind::Missing: return SharedTexts::Missing.arg(name);
    // Capitalised after the name is filled in, so that a sentence opening with the name starts
    // with a capital.
    case DatabaseFaultKind::Damaged: return capitalised(SharedTexts::Damaged.arg(name));
    case DatabaseFaultKind::InUse: return capitalised(SharedTexts::InUse.arg(name));
    case DatabaseFaultKind::NoAccess: return SharedTexts::NoAccess.arg(name);
    case DatabaseFaultKind::Account: return SharedTexts::AccountRefused.arg(name);
    case DatabaseFaultKind::ClientLibrary: return SharedTexts::NoClientLibrary.arg(name);
    case DatabaseFaultKind::CannotCreate: return SharedTexts::CannotCreate.arg(name);
    case DatabaseFaultKind::DiskFull: return SharedTexts::DiskFull.arg(name);
    case DatabaseFaultKind::WriteFailed: return SharedTexts::WriteRefused.arg(name).arg(systemReason(fault));
    default: break;
    }
    return SharedTexts::NotUsable.arg(name);
}

const Wording &whatToDo(const DatabaseFault &fault)
{
    if (fault.onServer)
        return whatToDoOnServer(fault);
    // The role changes the advice for three kinds: where the other databases are to be reinstalled
    // or made readable, the marks are to be restored, replaced or made writable too.
    const bool marks = fault.role == DatabaseRole::Marks;
    switch (fault.kind) {
    case DatabaseFaultKind::Missing: return marks ? SharedTexts::RestoreMarks : SharedTexts::Reinstall;
    case DatabaseFaultKind::Damaged: return marks ? SharedTexts::ReplaceDamagedMarks : SharedTexts::ReinstallIntact;
    case DatabaseFaultKind::InUse: return SharedTexts::CloseOtherProgram;
    case DatabaseFaultKind::NoAccess: return marks ? SharedTexts::AllowReadWrite : SharedTexts::AllowRead;
    case DatabaseFaultKind::Account: return SharedTexts::CorrectAccount;
    case DatabaseFaultKind::ClientLibrary: return SharedTexts::Reinstall;
    case DatabaseFaultKind::CannotCreate: return SharedTexts::MakeRoomInHome;
    case DatabaseFaultKind::DiskFull: return SharedTexts::FreeSpaceAndSaveAgain;
    case DatabaseFaultKind::WriteFailed: return SharedTexts::MendAndSaveAgain;
    default: break;
    }
    return SharedTexts::StartAgain;
}

Wording shortCause(const DatabaseFault &fault)
{
    if (fault.onServer) {
        switch (fault.kind) {
        case DatabaseFaultKind::ServerUnknown: return SharedTexts::ServerNotFound;
        case DatabaseFaultKind::ServerRefused: return SharedTexts::ServerNotAnswering;
        case DatabaseFaultKind::ConnectionLost: return SharedTexts::ServerGone;
        case DatabaseFaultKind::Account: return SharedTexts::ServerRefusesAccount;
        case DatabaseFaultKind::ServerTooOld: return SharedTexts::ServerIsOld;
        default: break;
        }
        return SharedTexts::ServerNotUsableShort;
    }
    // The bare name keeps the cause to one short line: "/data/marks.fdb" gives "marks.fdb".
    const QString file = QFileInfo(fault.path).fileName();
    switch (fault.kind) {
    case DatabaseFaultKind::Missing: return SharedTexts::FileMissing.arg(file);
    case DatabaseFaultKind::Damaged: return SharedTexts::FileDamaged.arg(file);
    case DatabaseFaultKind::InUse: return SharedTexts::FileInUse.arg(file);
    case DatabaseFaultKind::NoAccess: return SharedTexts::FileNoAccess.arg(file);
    case DatabaseFaultKind::Account: return SharedTexts::FileAccountRefused.arg(file);
    case DatabaseFaultKind::ClientLibrary: return SharedTexts::ClientLibraryMissing;
    case DatabaseFaultKind::CannotCreate: return SharedTexts::FileCannotBeCreated.arg(file);
    case DatabaseFaultKind::DiskFull: return SharedTexts::DiskIsFull;
    case DatabaseFaultKind::WriteFailed: return SharedTexts::FileNotWritten.arg(file);
    default: break;
    }
    return SharedTexts::FileNotUsable.arg(file);
}

// Names what the reader has to do without; reason() puts the cause after it.
const Wording &feature(DatabaseRole role)
{
    switch (role) {
    case DatabaseRole::Canon: return SharedTexts::TextsUnreadable;
    case DatabaseRole::Dictionary: return SharedTexts::DictionaryUnavailable;
    case DatabaseRole::Marks: break;
    }
    return SharedTexts::MarksUnavailable;
}

} // namespace

DatabaseFault DatabaseFault::of(const std::exception &error, DatabaseRole role, const QString &path)
{
    DatabaseFault fault;
    fault.role = role;
    fault.path = QDir::toNativeSeparators(path);
    if (const auto *database = dynamic_cast<const fb::FbError *>(&error)) {
        // kindOf gets the path as it was passed in; the native form in fault.path is for display.
        fault.kind = kindOf(*database, path);
        fault.detail = database->text();
        // value(0) gives 0 for an empty list, which systemReason takes as no number. Just the
        // first number is kept, though kindOf looks through them all.
        fault.systemError = database->systemCodes().value(0);
    } else {
        // Another kind of exception carries no engine codes, so the file's existence is all that
        // decides.
        fault.kind = QFileInfo::exists(path) ? DatabaseFaultKind::Other : DatabaseFaultKind::Missing;
        fault.detail = QString::fromUtf8(error.what());
    }
    return fault;
}

DatabaseFault DatabaseFault::ofServer(const std::exception &error, const QString &server)
{
    DatabaseFault fault;
    fault.role = DatabaseRole::Marks;
    fault.onServer = true;
    fault.path = server;
    // Stands for exceptions that are not an fb::FbError; for those the kind also keeps its
    // default, Other. The branch below replaces both.
    fault.detail = QString::fromUtf8(error.what());
    if (const auto *database = dynamic_cast<const fb::FbError *>(&error)) {
        fault.kind = kindOnServer(*database);
        fault.detail = database->text();
        fault.systemError = database->systemCodes().value(0);
        // For an old engine the detail is its version, which message() then shows in place of the
        // error text.
        if (const auto *old = dynamic_cast<const fb::EngineTooOldError *>(&error))
            fault.detail = old->version();
    }
    return fault;
}

QString DatabaseFault::message(InterfaceLanguage language, const QString &consequence) const
{
    // Starts with four entries, the third being a blank line. A consequence and a detail add two
    // each, a blank line and the text, so there are at most eight.
    QStringList lines{whatHappened(*this).in(language), path, QString(), whatToDo(*this).in(language)};
    if (!consequence.isEmpty())
        lines << QString() << consequence;
    // For a missing file the engine's text is left out: the first two lines already tell what
    // happened and where.
    if (!detail.isEmpty() && kind != DatabaseFaultKind::Missing)
        lines << QString() << SharedTexts::Details.in(language).arg(detail);
    return lines.join(QLatin1Char('\n'));
}

QString DatabaseFault::reason(InterfaceLanguage language) const
{
    // The colon and the full stop are added here, so the texts used for both halves should not end
    // with their own.
    return feature(role).in(language) + QStringLiteral(": ") + shortCause(*this).in(language) + QLatin1Char('.');
}
