/*
 * Supplies the SQL pieces, parameter values and start-up position for the canon tree.
 * SearchTextValue wraps the filter text through SearchTextParameter and yields what the
 * :SEARCH_TEXT placeholder in FilterClause is bound to. The functions keep no state between calls;
 * the random generator is passed in.
 */
#include "CanonTree.h"

#include "fb/FbQuery.h"

#include <QRandomGenerator>

namespace CanonTree {

QString FieldOf(TitleColumn column)
{
    switch (column) {
    case TitleColumn::Pali:
        return QStringLiteral("NAME_VIC_PAL");
    case TitleColumn::Vietnamese:
        return QStringLiteral("NAME_VIC_VIE");
    case TitleColumn::English:
        return QStringLiteral("NAME_VIC_ENG");
    }
    return {};
}

QString CleanFilterText(const QString &typed)
{
    qsizetype start = 0;
    qsizetype end = typed.size();
    const auto blankOrControl = [](QChar c) { return c.isSpace() || c.category() == QChar::Other_Control; };
    while (start < end && blankOrControl(typed.at(start)))
        ++start;
    while (end > start && blankOrControl(typed.at(end - 1)))
        --end;
    // A text of blanks only leaves start equal to end, giving an empty string; blanks between
    // words stay.
    return typed.mid(start, end - start);
}

// The leading space lets the clause follow the query text directly, and the alias n must match the
// one in the query's units select.
QString FilterClause(TitleColumn firstVisible)
{
    switch (firstVisible) {
    case TitleColumn::Pali:
        return QStringLiteral(" where (lower(n.name_vic_pal) like :SEARCH_TEXT)");
    case TitleColumn::Vietnamese:
        return QStringLiteral(" where (lower(n.name_vic_vie) like :SEARCH_TEXT)");
    case TitleColumn::English:
        return QStringLiteral(" where (lower(n.name_vic_eng) like :SEARCH_TEXT)");
    }
    return {};
}

QString SearchTextParameter(const QString &filterText)
{
    return QLatin1Char('%') + filterText.toLower() + QLatin1Char('%');
}

QVariant SearchTextValue(const QString &filterText)
{
    // The two added "%" signs count: 125 typed characters make exactly 127 and pass, 126 make 128
    // and give null.
    const QString parameter = SearchTextParameter(filterText);
    // The engine takes the parameter as a title: a longer one is an error, not
    // a miss, and a text longer than every title is in none of them.
    if (parameter.size() > TitleLength || parameter.toUtf8().size() > fb::FbQuery::MaxTextParameterBytes)
        return QVariant();
    return parameter;
}

std::optional<StartupLocate> StartupLocateFor(int openSutta, int lastVinaya, QRandomGenerator &random)
{
    if (openSutta == 1)
        return StartupLocate{QStringLiteral("ID_VIC"), lastVinaya};
    // bounded() yields 0 to 203, so adding 1 gives unit numbers 1 to 204.
    if (openSutta == 2)
        return StartupLocate{QStringLiteral("NUMBER_VIC"), static_cast<int>(random.bounded(RandomUnitCount)) + 1};
    return std::nullopt;
}

} // namespace CanonTree
