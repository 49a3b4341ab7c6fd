/*
 * Holds the tree of headings and the list of units in memory and answers questions about where a
 * unit stands. Read loads both tables and the constructor builds an index from id to position for
 * each, so lookups need no database. The questions about the tree go through pathOf, which climbs
 * from a heading to the root by parent ids.
 */
#include "CanonOutline.h"

#include "fb/FbQuery.h"

#include <QSet>

#include <algorithm>

CanonOutline::CanonOutline(QVector<Heading> headings, QVector<Unit> units)
    : m_headings(std::move(headings)), m_units(std::move(units))
{
    // Sorted before the index is built, because the index stores positions. The headings keep the
    // order they came in, which headingOrder reports.
    std::stable_sort(m_units.begin(), m_units.end(), [](const Unit &a, const Unit &b) { return a.idVic < b.idVic; });
    for (qsizetype i = 0; i < m_headings.size(); ++i)
        m_headingIndex.insert(m_headings.at(i).idVit, i);
    for (qsizetype i = 0; i < m_units.size(); ++i)
        m_unitIndex.insert(m_units.at(i).idVic, i);
}

CanonOutline CanonOutline::Read(fb::FbTransaction &transaction)
{
    QVector<Heading> headings;
    fb::FbQuery tree(transaction, QStringLiteral("select ID_VIT, P_ID_VIT, NAME_VIT_VIE, NAME_VIT_PAL, NAME_VIT_ENG "
                                                 "from VINAYA_TREE order by ID_VIT"));
    tree.execute();
    while (tree.next()) {
        headings.append({tree.value(0).toInt(), tree.value(1).toInt(),
                         {tree.value(2).toString(), tree.value(3).toString(), tree.value(4).toString()}});
    }
    QVector<Unit> units;
    fb::FbQuery list(transaction, QStringLiteral("select ID_VIT, ID_VIC, NAME_VIC_VIE, NAME_VIC_PAL, NAME_VIC_ENG "
                                                 "from VINAYA_CONTENT order by ID_VIC"));
    list.execute();
    while (list.next()) {
        units.append({list.value(0).toInt(), list.value(1).toInt(),
                      {list.value(2).toString(), list.value(3).toString(), list.value(4).toString()}});
    }
    return CanonOutline(std::move(headings), std::move(units));
}

// Null for an unknown id. The pointer leads into the outline's own vector, so it must not outlive
// the outline.
const CanonOutline::Unit *CanonOutline::unit(int idVic) const
{
    const auto at = m_unitIndex.constFind(idVic);
    return at == m_unitIndex.cend() ? nullptr : &m_units.at(*at);
}

const CanonOutline::Heading *CanonOutline::heading(int idVit) const
{
    const auto at = m_headingIndex.constFind(idVit);
    return at == m_headingIndex.cend() ? nullptr : &m_headings.at(*at);
}

// Ends at a heading whose parent is not in the tree; an unknown id gives an empty path.
QVector<int> CanonOutline::pathOf(int idVit) const
{
    QVector<int> path;
    QSet<int> seen;
    // A damaged tree may loop; each heading is passed once.
    for (const Heading *at = heading(idVit); at && !seen.contains(at->idVit); at = heading(at->parent)) {
        seen.insert(at->idVit);
        path.append(at->idVit);
    }
    return path;
}

// Climbs from each unit instead of descending from the heading. The path starts with the unit's
// own heading, so units directly at idVit count too.
QVector<int> CanonOutline::unitsUnder(int idVit) const
{
    QVector<int> found;
    for (const Unit &unit : m_units) {
        if (pathOf(unit.idVit).contains(idVit))
            found.append(unit.idVic);
    }
    return found;
}

CanonOutline::Place CanonOutline::placeOf(int idVic) const
{
    const Unit *found = unit(idVic);
    if (!found)
        return {};
    // From the root down: the root, the book, the chapter. A unit right
    // below the root has the root for its book.
    QVector<int> path = pathOf(found->idVit);
    std::reverse(path.begin(), path.end());
    // The path 1, 12, 57, 90 gives book 12 and chapter 57; the path 1, 12 gives book 12 and
    // chapter 0; the path 1 alone gives book 1. value() returns 0 past the end, which also covers
    // an empty path.
    return Place{path.size() > 1 ? path.at(1) : path.value(0), path.value(2)};
}
