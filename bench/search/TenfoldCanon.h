#pragma once

#include <QString>

// A canon ten times the data pack's, the size of the whole Tipiṭaka: the
// collection's books repeated under its root, copy k with its headings at
// 100000·k + ID_VIT and its units at 10000·k + ID_VIC, each unit's files
// linked to the data pack's. Built into `database` by the database builder;
// the reason it could not be, or empty.
QString BuildTenfoldCanon(const QString &corpusDir, const QString &builder, const QString &clientDir,
                          const QString &database);
