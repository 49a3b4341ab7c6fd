#pragma once

#include "fb/FbConnection.h"

#include <memory>

// Opens one of the program's read-only databases (the canon, the dictionary).
// Every program whose engine shares files reads the installed file at the
// same time (other users, other copies); a program whose engine takes the
// file for itself (an engine in its default mode) leaves the user their own
// copy of it, made when missing or when the installed file has changed. The
// marks database is never opened this way: it is each user's own.
namespace ReadOnlyDatabase {

std::unique_ptr<fb::FbConnection> Connect(std::shared_ptr<fb::FbClient> client, const fb::ConnectionParams &params);

// Where the user's copy of a read-only database lives (under ~/.cache/Brekkan/Kelmora/databases).
QString CopyPath(const QString &installed);

} // namespace ReadOnlyDatabase
