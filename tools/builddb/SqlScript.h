#pragma once

#include <QStringList>

namespace SqlScript {

// Splits a script into statements at the current terminator (";" until a
// "SET TERM" changes it), so procedure bodies with inner semicolons survive.
// Comments and quoted text are kept intact; empty statements are dropped.
QStringList split(const QString &script);

// The text of a script compiled into the builder (":/db/<name>").
QString load(const QString &name);

} // namespace SqlScript
