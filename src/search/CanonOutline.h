#pragma once

#include <QHash>
#include <QString>
#include <QVector>

namespace fb {
class FbTransaction;
}

// The canon's headings and units without their texts: the titles of a result
// row, the units a part of the tree holds, and the book and chapter of a unit.
class CanonOutline
{
public:
    struct Titles
    {
        QString vie;
        QString pal;
        QString eng;
    };
    struct Heading
    {
        int idVit = 0;
        int parent = -1;
        Titles titles;
    };
    struct Unit
    {
        int idVit = 0;
        int idVic = 0;
        Titles titles;
    };
    // The book is a heading right below the collection's root, the chapter the
    // heading below the book on the unit's way; 0 for none.
    struct Place
    {
        int book = 0;
        int chapter = 0;
    };

    CanonOutline() = default;
    CanonOutline(QVector<Heading> headings, QVector<Unit> units);
    // Database errors propagate.
    static CanonOutline Read(fb::FbTransaction &transaction);

    const QVector<Unit> &units() const { return m_units; }
    const Unit *unit(int idVic) const;
    const Heading *heading(int idVit) const;
    // The units below a heading, at any depth, in ID_VIC order.
    QVector<int> unitsUnder(int idVit) const;
    Place placeOf(int idVic) const;
    // Headings in tree order (their order in the table), so that groups follow the tree.
    int headingOrder(int idVit) const { return m_headingIndex.value(idVit, -1); }

private:
    // The headings from a unit's own up to the root.
    QVector<int> pathOf(int idVit) const;

    QVector<Heading> m_headings;
    QVector<Unit> m_units; // in ID_VIC order
    QHash<int, qsizetype> m_headingIndex;
    QHash<int, qsizetype> m_unitIndex;
};
