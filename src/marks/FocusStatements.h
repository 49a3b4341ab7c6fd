/*
 * Builds the SQL texts of the marks as constants, ready before any code asks for them in a file
 * that includes this one. One select list serves both the full query and the reading of a single
 * row, so the two return the same columns in the same order. A list query is put together by
 * appending the conditions at the end of the namespace to the full query. The collection condition
 * has to come first, because it brings the "where" that the author and search conditions continue
 * with "and".
 */
#pragma once

#include <QString>
#include <QStringList>

// The statements of the marks store, line for line as the store has always
// sent them, with the columns added since at the end of each list: every
// line ends with CR LF.
namespace FocusStatements {

// Ends the last line with CR LF too, so more text can be appended directly: "a" and "b" give
// "a\r\nb\r\n". An empty string gives a bare line end, and an empty list gives an empty text.
inline QString Lines(const QStringList &lines)
{
    QString text;
    for (const QString &line : lines)
        text += line + QStringLiteral("\r\n");
    return text;
}

// The inner join drops a mark whose NIK_SUT and NIC_SUT match no row of SUTTA_LIST. The columns
// taken from S are for reading only: neither Insert nor Update writes them.
inline const QStringList SelectLines{
    QStringLiteral("select F.ID_FOC, F.NAME_FOC, F.TEXT_FOC, F.PRIORITY_FOC, F.DESC_FOC, F.NIK_SUT, F.NIC_SUT, S.NAME_SUT_VIE,"),
    QStringLiteral("       S.NAME_SUT_PAL, S.NAME_SUT_ENG, S.FAVOURITE_SUT, F.DATETIME_FOC, F.KEYWORD_FOC,"),
    QStringLiteral("       F.LANG_FOC, F.PARA_FOC, F.UID_FOC, F.CREATED_FOC, F.AUTHOR_FOC, F.VISIBILITY_FOC, F.REV_FOC"),
    QStringLiteral("from SUTTA_TEXT_FOCUS F"),
    QStringLiteral("inner join SUTTA_LIST S on (S.NIK_SUT = F.NIK_SUT and S.NIC_SUT = F.NIC_SUT)  ")};

// Carries no condition of its own, so that a "where" can still be appended.
inline const QString Select = Lines(SelectLines);

// Starts again from SelectLines and adds its own WHERE, so the list conditions cannot be placed
// before it. The row is looked up by the key it had before an edit.
inline const QString Refresh = Lines(SelectLines + QStringList{QString(), QStringLiteral(" WHERE "),
                                                               QStringLiteral("        F.ID_FOC = :OLD_ID_FOC"),
                                                               QStringLiteral("    ")});

// Names and values are paired by position, so a new column needs its parameter at the same place
// in the second list. AUTHOR_FOC and REV_FOC are selected but not supplied here.
inline const QString Insert = Lines({QStringLiteral("INSERT INTO SUTTA_TEXT_FOCUS("),
                                     QStringLiteral("    ID_FOC,"),
                                     QStringLiteral("    NAME_FOC,"),
                                     QStringLiteral("    TEXT_FOC,"),
                                     QStringLiteral("    PRIORITY_FOC,"),
                                     QStringLiteral("    DESC_FOC,"),
                                     QStringLiteral("    NIK_SUT,"),
                                     QStringLiteral("    NIC_SUT,"),
                                     QStringLiteral("    DATETIME_FOC,"),
                                     QStringLiteral("    KEYWORD_FOC,"),
                                     QStringLiteral("    LANG_FOC,"),
                                     QStringLiteral("    PARA_FOC,"),
                                     QStringLiteral("    UID_FOC,"),
                                     QStringLiteral("    CREATED_FOC,"),
                                     QStringLiteral("    VISIBILITY_FOC"),
                                     QStringLiteral(")"),
                                     QStringLiteral("VALUES("),
                                     QStringLiteral("    :ID_FOC,"),
                                     QStringLiteral("    :NAME_FOC,"),
                                     QStringLiteral("    :TEXT_FOC,"),
                                     QStringLiteral("    :PRIORITY_FOC,"),
                                     QStringLiteral("    :DESC_FOC,"),
                                     QStringLiteral("    :NIK_SUT,"),
                                     QStringLiteral("    :NIC_SUT,"),
                                     QStringLiteral("    :DATETIME_FOC,"),
                                     QStringLiteral("    :KEYWORD_FOC,"),
                                     QStringLiteral("    :LANG_FOC,"),
                                     QStringLiteral("    :PARA_FOC,"),
                                     QStringLiteral("    :UID_FOC,"),
                                     QStringLiteral("    :CREATED_FOC,"),
                                     QStringLiteral("    :VISIBILITY_FOC"),
                                     QStringLiteral(")")});

// The key is both set and searched for: with :OLD_ID_FOC 7 and :ID_FOC 9, row 7 becomes row 9.
// UID_FOC and CREATED_FOC are left out, so an update keeps what the insert stored.
inline const QString Update = Lines({QStringLiteral("UPDATE SUTTA_TEXT_FOCUS"),
                                     QStringLiteral("SET "),
                                     QStringLiteral("    ID_FOC = :ID_FOC,"),
                                     QStringLiteral("    NAME_FOC = :NAME_FOC,"),
                                     QStringLiteral("    TEXT_FOC = :TEXT_FOC,"),
                                     QStringLiteral("    PRIORITY_FOC = :PRIORITY_FOC,"),
                                     QStringLiteral("    DESC_FOC = :DESC_FOC,"),
                                     QStringLiteral("    NIK_SUT = :NIK_SUT,"),
                                     QStringLiteral("    NIC_SUT = :NIC_SUT,"),
                                     QStringLiteral("    DATETIME_FOC = :DATETIME_FOC,"),
                                     QStringLiteral("    KEYWORD_FOC = :KEYWORD_FOC,"),
                                     QStringLiteral("    LANG_FOC = :LANG_FOC,"),
                                     QStringLiteral("    PARA_FOC = :PARA_FOC,"),
                                     QStringLiteral("    VISIBILITY_FOC = :VISIBILITY_FOC"),
                                     QStringLiteral("WHERE"),
                                     QStringLiteral("    ID_FOC = :OLD_ID_FOC")});

// Uses the old key as well, so an unsaved change of ID_FOC does not redirect the delete.
inline const QString Delete = Lines({QStringLiteral("DELETE FROM"), QStringLiteral("    SUTTA_TEXT_FOCUS"),
                                     QStringLiteral("WHERE"), QStringLiteral("        ID_FOC = :OLD_ID_FOC")});

// On an empty table this still returns one row, with null in ID_FOC rather than 0.
inline const QString HighestId = QStringLiteral("select max(S.ID_FOC) ID_FOC from SUTTA_TEXT_FOCUS S");
// On a server, the list by author: the reader's own marks, or the group's.
inline const QString MineOnlyLine = QStringLiteral(" and F.AUTHOR_FOC = CURRENT_USER");
// A mark with a null AUTHOR_FOC satisfies neither this condition nor the one above, since
// comparing null gives unknown in SQL.
inline const QString GroupOnlyLine = QStringLiteral(" and F.AUTHOR_FOC <> CURRENT_USER");
// Returns one row in any case, with 0 when the collection has no units. The 6 is written out here
// and in the list condition below, while new marks take NIK_SUT from
// TfrmClientsDM::VinayaCollection; the values must agree for new marks to be listed.
inline const QString CountVinayaUnits =
    QStringLiteral("select count(s.nik_sut) CNT_VINAYA from sutta_list s where s.nik_sut = 6");

// The list query of the marks browser: this collection only, and the title or
// keyword search when there is a search text.
inline const QString VinayaOnlyLine = QStringLiteral(" where F.NIK_SUT = 6");
// The outer parentheses keep the "or" inside the collection condition; without them a keyword
// match would bring in marks of other collections. Only the columns are put in upper case and no
// wildcard is added, so the parameter must arrive in upper case with its own percent signs: %RULE%
// finds "My rules".
inline const QString SearchLine = QStringLiteral(
    " and  ((upper(F.NAME_FOC) like :SEARCH_TEXT) or  (upper(F.KEYWORD_FOC) like :SEARCH_TEXT))");

} // namespace FocusStatements
