/*
 * Creates a new user database from user.sql through DatabaseFile::create and hands over a check
 * that counts the rows of two tables in a read transaction. A count other than zero raises a
 * BuildError naming the table.
 */
#include "UserDbBuilder.h"

#include "BuildError.h"
#include "DatabaseFile.h"
#include "fb/FbQuery.h"
#include "fb/FbTransaction.h"

namespace UserDbBuilder {

void build(const std::shared_ptr<fb::FbClient> &client, const QString &path)
{
    // The reader's marks live in this file: an existing one is never replaced.
    DatabaseFile::create(client, path, QStringList{QStringLiteral("user.sql")}, {},
                         {.check = [](fb::FbConnection &connection) {
                              fb::FbTransaction tr(connection, {QStringLiteral("read"), QStringLiteral("concurrency")});
                              tr.start();
                              for (const char *table : {"SUTTA_LIST", "SUTTA_TEXT_FOCUS"}) {
                                  // SQL takes no parameter for a table name, so it is put into the
                                  // text; the names come only from the list above.
                                  fb::FbQuery rows(tr, QStringLiteral("select count(*) from %1").arg(QLatin1String(table)));
                                  if (rows.fetchAll().value(0).value(0).toInt() != 0)
                                      throw BuildError(QStringLiteral("%1 of a new user database is not empty").arg(QLatin1String(table)));
                              }
                          },
                          .replace = false});
}

} // namespace UserDbBuilder
