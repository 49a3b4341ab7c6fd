#pragma once

#include <QString>

namespace CanonQueries {

// The tree query: headings and units merged into one row shape. A filter
// clause appended to it restricts the second select, the units, only.
inline const QString Tree = QStringLiteral(
    "select cast((1000 + T.ID_VIT) as integer) ID_VIC, cast(T.ID_VIT as varchar(31)) TREE_ID,\n"
    "cast(T.P_ID_VIT as varchar(31)) P_TREE_ID, T.NAME_VIT_VIE NAME_VIC_VIE, T.NAME_VIT_PAL NAME_VIC_PAL,\n"
    "T.NAME_VIT_ENG NAME_VIC_ENG, 0 NUMBER_VIC\n"
    "from VINAYA_TREE T\n"
    "union\n"
    "select N.ID_VIC, N.ID_VIC || N.ID_VIT TREE_ID, N.ID_VIT P_TREE_ID, N.NAME_VIC_VIE, N.NAME_VIC_PAL,\n"
    "case\n"
    "when N.NAME_VIC_ENG is null then N.NAME_VIC_PAL\n"
    "else N.NAME_VIC_ENG\n"
    "end NAME_VIC_ENG,\n"
    "N.NUMBER_VIC\n"
    "from VINAYA_CONTENT N  ");

// The unit query, a detail of the tree query by ID_VIC.
inline const QString Unit = QStringLiteral(
    "select N.ID_VIT, N.ID_VIC, N.NAME_VIC_PAL, N.NAME_VIC_ENG, N.NAME_VIC_VIE, N.CONTENT_VIC_PAL, N.CONTENT_VIC_ENG,\n"
    "N.CONTENT_VIC_VIE, N.CONTENT_VIC_PAL_VIE\n"
    "from VINAYA_CONTENT N\n"
    "where N.ID_VIC = :ID_VIC");

} // namespace CanonQueries
