/*
 * Keeps the entries in the order given and finds them by id through two hashes, one for units and
 * one for headings, since the same number may be the id of both. The hashes hold positions in
 * m_entries, and the pointers handed out point into that list, so they last no longer than the
 * index and its entries. Questions about ancestry are answered by climbing from parent to parent.
 */
#include "CanonIndex.h"

#include <algorithm>

CanonIndex::CanonIndex(QList<CanonEntry> entries) : m_entries(std::move(entries))
{
    // If an id comes twice among the units or among the headings, the later entry replaces the
    // earlier in the hash.
    for (qsizetype index = 0; index < m_entries.size(); ++index) {
        const CanonEntry &entry = m_entries.at(index);
        (entry.heading ? m_headings : m_units).insert(entry.id, index);
    }
}

const CanonEntry *CanonIndex::unit(int idVic) const
{
    const auto found = m_units.constFind(idVic);
    return found == m_units.cend() ? nullptr : &m_entries.at(*found);
}

const CanonEntry *CanonIndex::heading(int idVit) const
{
    const auto found = m_headings.constFind(idVit);
    return found == m_headings.cend() ? nullptr : &m_entries.at(*found);
}

QList<const CanonEntry *> CanonIndex::units() const
{
    QList<const CanonEntry *> units;
    for (const CanonEntry &entry : m_entries) {
        if (!entry.heading)
            units.append(&entry);
    }
    // Units with the same number keep their order in m_entries.
    std::stable_sort(units.begin(), units.end(),
                     [](const CanonEntry *a, const CanonEntry *b) { return a->number < b->number; });
    return units;
}

bool CanonIndex::isBelow(const CanonEntry &entry, int headingId) const
{
    // The climb starts at the parent, so a heading is not below itself.
    int parent = entry.parent;
    // The tree is finite; a loop in damaged data ends at its length.
    for (qsizetype depth = 0; parent >= 0 && depth <= m_entries.size(); ++depth) {
        if (parent == headingId)
            return true;
        const CanonEntry *above = heading(parent);
        if (!above)
            return false;
        parent = above->parent;
    }
    return false;
}

QList<const CanonEntry *> CanonIndex::unitsUnder(int headingId) const
{
    QList<const CanonEntry *> below;
    // Each call sorts all units anew; filtering the sorted list keeps the reading order.
    for (const CanonEntry *unit : units()) {
        if (isBelow(*unit, headingId))
            below.append(unit);
    }
    return below;
}

QList<const CanonEntry *> CanonIndex::path(int idVic) const
{
    const CanonEntry *entry = unit(idVic);
    if (!entry)
        return {};
    QList<const CanonEntry *> path{entry};
    // The size test ends the climb if the parents form a loop.
    for (const CanonEntry *above = heading(entry->parent); above && path.size() <= m_entries.size();
         above = heading(above->parent))
        path.prepend(above);
    // With two or more top headings the first title is kept, because it tells the collections
    // apart.
    const int topHeadings = static_cast<int>(std::count_if(
        m_entries.cbegin(), m_entries.cend(), [](const CanonEntry &e) { return e.heading && e.parent < 0; }));
    if (path.size() > 1 && path.first()->heading && path.first()->parent < 0 && topHeadings == 1)
        path.removeFirst();
    return path;
}

QList<const CanonEntry *> CanonIndex::headings() const
{
    QList<const CanonEntry *> headings;
    for (const CanonEntry &entry : m_entries) {
        if (entry.heading)
            headings.append(&entry);
    }
    return headings;
}
