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

// Creates the database at a temporary name beside `path`, runs the scripts'
// statements, lets `populate` fill it, then moves it over `path`. On any failure
// the partial file is removed and `path` is left as it was.
void create(const std::shared_ptr<fb::FbClient> &client, const QString &path, const QStringList &scriptNames,
            const Populate &populate = {});

} // namespace DatabaseFile
