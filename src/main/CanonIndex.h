#pragma once

#include <QHash>
#include <QList>
#include <QString>

// A heading or a unit of the canon tree, as the tree query gives it.
struct CanonEntry
{
    bool heading = false;
    int id = 0;       // ID_VIC of a unit, ID_VIT of a heading
    int parent = -1;  // ID_VIT of the heading above; -1 at the top
    int number = 0;   // NUMBER_VIC: a unit's place in reading order
    QString titleVie;
    QString titlePal;
    QString titleEng;
};

// The whole tree in memory, for what needs more than the current row: the
// path of a unit, the units of a chapter, every title.
class CanonIndex
{
public:
    CanonIndex() = default;
    explicit CanonIndex(QList<CanonEntry> entries);

    bool isEmpty() const { return m_entries.isEmpty(); }
    const CanonEntry *unit(int idVic) const;
    const CanonEntry *heading(int idVit) const;
    // Every unit in reading order.
    QList<const CanonEntry *> units() const;
    // The units below a heading, at any depth, in reading order.
    QList<const CanonEntry *> unitsUnder(int headingId) const;
    // The headings above a unit from the top down (the collection itself left out
    // when it is the one top heading), then the unit.
    QList<const CanonEntry *> path(int idVic) const;
    // The headings in tree order.
    QList<const CanonEntry *> headings() const;

private:
    bool isBelow(const CanonEntry &entry, int headingId) const;

    QList<CanonEntry> m_entries;
    QHash<int, qsizetype> m_units;
    QHash<int, qsizetype> m_headings;
};
