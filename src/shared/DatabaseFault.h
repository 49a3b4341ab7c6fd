#pragma once

#include "InterfaceLanguage.h"

#include <QString>

#include <exception>

// Which of the program's databases a fault is about.
enum class DatabaseRole { Canon, Dictionary, Marks };

enum class DatabaseFaultKind {
    Missing,        // no file at the path
    Damaged,        // the engine cannot read what the file holds
    InUse,          // another process has the file open
    NoAccess,       // the file may not be read, or not written where it must be
    Account,        // the configured database account is refused
    ClientLibrary,  // the database client library cannot be loaded
    CannotCreate,   // the user's own copy cannot be made (folder not writable, disk full)
    DiskFull,       // a write met a full disk; the file itself is fine
    WriteFailed,    // the system refused a write for another reason, given in detail
    ServerUnknown,  // the server's host name is not known
    ServerRefused,  // the host answers, but no server takes the connection
    ConnectionLost, // the server went away while in use
    ServerTooOld,   // the server runs an engine older than the program needs
    Other,
};

// A failure to open or read one database, told the way the reader needs it:
// which file, what happened and what to do.
struct DatabaseFault
{
    DatabaseRole role = DatabaseRole::Canon;
    DatabaseFaultKind kind = DatabaseFaultKind::Other;
    QString path;     // the database file, as the system writes paths
    QString detail;   // the engine's own text, for a report
    int systemError = 0; // the operating system's error number, when the engine passed one on
    bool onServer = false; // path is then the server's "host[/port]:database"

    static DatabaseFault of(const std::exception &error, DatabaseRole role, const QString &path);
    // A fault of the marks database on a server.
    static DatabaseFault ofServer(const std::exception &error, const QString &server);

    // Several lines: what happened to which file, what to do, what it means
    // for the program (`consequence`, optional), the engine's text.
    QString message(InterfaceLanguage language, const QString &consequence = QString()) const;
    // One line for a command that is disabled because of the fault.
    QString reason(InterfaceLanguage language) const;
};
