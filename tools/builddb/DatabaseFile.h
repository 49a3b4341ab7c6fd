#pragma once

#include "fb/FbClient.h"

#include <QStringList>

#include <functional>

namespace fb {
class FbConnection;
}

namespace DatabaseFile {

// Database files are created with the server administrator as owner, the
// account the program attaches with.
inline constexpr const char *OwnerName = "SYSDBA";

using Populate = std::function<void(fb::FbConnection &)>;
// Reads the finished file back; throws BuildError where it differs from what was written.
using Check = std::function<void(fb::FbConnection &)>;

// What is done to the filled file before it takes its place.
struct Finish
{
    Check check;
    // Marked read-only in the database itself, so that no engine ever writes it.
    bool readOnly = false;
    // False: a file already at the path is never replaced, and the build fails.
    bool replace = true;
};

// Creates the database at a temporary name beside `path`, runs the scripts'
// statements, lets `populate` fill it, checks it, then moves it to `path`. On
// any failure the partial file is removed and `path` is left as it was.
void create(const std::shared_ptr<fb::FbClient> &client, const QString &path, const QStringList &scriptNames,
            const Populate &populate = {}, const Finish &finish = {});

// Sets the database's own access mode; no other attachment may be open.
void setReadOnly(const std::shared_ptr<fb::FbClient> &client, const QString &path, bool readOnly);

} // namespace DatabaseFile
