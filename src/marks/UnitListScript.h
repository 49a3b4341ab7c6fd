#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

namespace fb {
class FbTransaction;
}

// The script scInsVinaya that gives the user database the units of this
// collection, so that marks can be listed with their unit's titles.
namespace UnitListScript {

struct UnitTitles
{
    QString vie;
    QString pal;
};

// The units of the list, in the list's order.
const QVector<int> &UnitIds();

// One insert per unit of the list, then an empty line and "COMMIT WORK;". A
// unit the titles do not know gets NULL titles.
QString Build(const QHash<int, UnitTitles> &titles);

// The titles of every unit of the canon database, by ID_VIC.
QHash<int, UnitTitles> ReadTitles(fb::FbTransaction &canon);

// The statements of a script: split at semicolons outside quoted literals,
// trimmed, empty ones left out.
QStringList Statements(const QString &script);

// Runs every statement of the script; "COMMIT WORK" commits and keeps the
// transaction. A failing statement is skipped, so one bad row never keeps
// the other rows out. Returns how many statements failed.
int Run(fb::FbTransaction &transaction, const QString &script);

} // namespace UnitListScript
