#pragma once

#include <QString>
#include <QVariant>

#include <optional>

class QRandomGenerator;

// The rules of the canon tree that do not depend on widgets.
namespace CanonTree {

enum class TitleColumn { Pali, Vietnamese, English };

QString FieldOf(TitleColumn column);

// The filter box's text without surrounding blanks and control characters.
QString CleanFilterText(const QString &typed);

// Appended to the tree query: it restricts the units only and tests the
// title column that is shown.
QString FilterClause(TitleColumn firstVisible);

// The value of :SEARCH_TEXT; "%" and "_" typed by the user stay wildcards.
QString SearchTextParameter(const QString &filterText);

// The titles' length in the canon, and the filter box's limit.
inline constexpr int TitleLength = 127;
inline constexpr int FilterLength = 255;

// What :SEARCH_TEXT is bound to: the parameter, or null when it is longer than
// a title, so that such a filter matches no unit instead of failing.
QVariant SearchTextValue(const QString &filterText);

// The number of units a random start-up unit is drawn from.
constexpr int RandomUnitCount = 204;

// The row the tree moves to at start-up.
struct StartupLocate
{
    QString field;
    int value = 0;
};
std::optional<StartupLocate> StartupLocateFor(int openSutta, int lastVinaya, QRandomGenerator &random);

} // namespace CanonTree
