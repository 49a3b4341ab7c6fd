#pragma once

#include <QString>

#include <memory>

struct ConnectionSettings;

namespace fb {
class FbClient;
}

namespace UserDatabaseCheck {

// Reads every unit row and every mark, passages included, from a private copy
// of the user database. Attaching writes to a file, so damage is looked for on
// the copy: a damaged file is left exactly as it was. Throws what the read met.
void ReadCopy(const std::shared_ptr<fb::FbClient> &client, const ConnectionSettings &credentials,
              const QString &path);

// Reads every unit row and every mark of the file itself; the number of marks.
int ReadAll(const std::shared_ptr<fb::FbClient> &client, const ConnectionSettings &credentials, const QString &path);

} // namespace UserDatabaseCheck
