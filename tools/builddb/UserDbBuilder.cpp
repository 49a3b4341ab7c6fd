#include "UserDbBuilder.h"

#include "DatabaseFile.h"

namespace UserDbBuilder {

void build(const std::shared_ptr<fb::FbClient> &client, const QString &path)
{
    DatabaseFile::create(client, path, QStringList{QStringLiteral("user.sql")});
}

} // namespace UserDbBuilder
