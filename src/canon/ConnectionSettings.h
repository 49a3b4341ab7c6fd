#pragma once

#include "fb/FbConnection.h"

// The database account shared by the three databases, kept in a settings file
// in the program folder that only its owner can read. Never logged or shown.
struct ConnectionSettings
{
    static constexpr const char *FileName = "connection.conf";

    QString user;
    QString password;

    // A missing or unreadable file gives empty credentials; the attach then fails.
    static ConnectionSettings read(const QString &programFolder);

    // Connection recipe shared by every database of the program.
    fb::ConnectionParams paramsFor(const QString &databaseFile) const;
};
