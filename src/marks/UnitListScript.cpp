/*
 * Builds the SQL script that fills SUTTA_LIST with the units of collection 6, and runs such
 * scripts one statement at a time. ReadTitles collects the titles from the canon database, Build
 * joins them with the fixed id list into text, and Run splits that text through Statements and
 * executes each piece. Quoting in Build and splitting in Statements depend on each other: a title
 * may hold quotes or semicolons because both treat a doubled quote as part of the literal.
 */
#include "UnitListScript.h"

#include "fb/FbQuery.h"
#include "fb/FbTransaction.h"

namespace UnitListScript {

namespace {

// A null string becomes the SQL word NULL, while an empty one becomes ''. Quotes inside are
// doubled, so a'b is written 'a''b'.
QString Literal(const QString &text)
{
    if (text.isNull())
        return QStringLiteral("NULL");
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

// Collapses runs of whitespace first, so a commit spread over two lines or written in lower case
// is recognised too.
bool IsCommit(const QString &statement)
{
    return statement.simplified().compare(QStringLiteral("COMMIT WORK"), Qt::CaseInsensitive) == 0;
}

} // namespace

// The order is deliberate data, not a sorted list: 1309 stands before 1308, and 9911 before 9301.
// Build writes its rows in this order.
const QVector<int> &UnitIds()
{
    static const QVector<int> ids{
        1101, 1201, 1202, 1203, 1204, 1301, 1302, 1303, 1304, 1305, 1306, 1307, 1309, 1308, 1310, 1311, 1312, 1313,
        1401, 1402, 1501, 1502, 1503, 2101, 2102, 2103, 2104, 2105, 2106, 2107, 2108, 2109, 2201, 2301, 2304, 2307,
        2401, 3101, 3201, 3301, 3401, 3402, 3403, 3404, 3405, 3406, 3407, 3408, 3409, 3501, 4101, 4102, 4103, 4104,
        4105, 4106, 4107, 4108, 4109, 4110, 4201, 4202, 4203, 4301, 4302, 4401, 4402, 4403, 4501, 5101, 5102, 5103,
        5104, 5201, 5202, 5301, 5302, 5303, 5401, 5402, 5403, 5501, 5502, 6101, 6102, 6103, 6104, 6105, 6106, 6107,
        6201, 6202, 6203, 6204, 6205, 6301, 6302, 6303, 6304, 6305, 6306, 6307, 6308, 6309, 6310, 6311, 6401, 6402,
        6403, 6404, 6405, 6406, 6407, 6408, 6409, 7101, 7103, 7201, 7202, 7203, 7301, 7302, 7303, 7401, 7402, 7403,
        7501, 7502, 7601, 7602, 7603, 7701, 7801, 7802, 8101, 8102, 8103, 8104, 8105, 8106, 8107, 8201, 8202, 8203,
        8204, 8205, 8206, 8301, 8401, 8501, 8601, 8701, 8702, 8703, 8704, 8705, 8711, 8811, 8821, 8822, 8823, 8824,
        8825, 8831, 8841, 8851, 8911, 8912, 8931, 8932, 8933, 8934, 9101, 9201, 9202, 9203, 9204, 9205, 9206, 9911,
        9301, 9401, 9501, 9601, 9701, 9801, 9901, 9921, 9922, 9923, 9924, 9925, 9926, 9927, 9928, 9929, 9930, 9931,
        9932, 9933, 9934, 9941, 9951, 9961, 9971};
    return ids;
}

QString Build(const QHash<int, UnitTitles> &titles)
{
    QString script;
    for (const int id : UnitIds()) {
        // An id without titles yields a default value whose strings are null, which Literal writes
        // as NULL.
        const UnitTitles unit = titles.value(id);
        script += QStringLiteral("INSERT INTO SUTTA_LIST (NIK_SUT, NIC_SUT, NAME_SUT_VIE, NAME_SUT_PAL, NAME_SUT_ENG, "
                                 "FAVOURITE_SUT)\r\n");
        // The three values go in through one arg() call. Chained calls would search titles already
        // inserted, and a title holding "%3" would then be altered.
        script += QStringLiteral("VALUES (6, %1, %2, %3, NULL, NULL);\r\n")
                      .arg(QString::number(id), Literal(unit.vie), Literal(unit.pal));
    }
    script += QStringLiteral("\r\nCOMMIT WORK;\r\n");
    return script;
}

// Reads all units, including ids that UnitIds does not list; Build passes over those. Should an id
// occur twice, the later row replaces the earlier one.
QHash<int, UnitTitles> ReadTitles(fb::FbTransaction &canon)
{
    fb::FbQuery query(canon, QStringLiteral("select N.ID_VIC, N.NAME_VIC_VIE, N.NAME_VIC_PAL from VINAYA_CONTENT N"));
    QHash<int, UnitTitles> titles;
    for (const fb::FbQuery::Row &row : query.fetchAll())
        titles.insert(row.at(0).toInt(), {row.at(1).toString(), row.at(2).toString()});
    return titles;
}

// Walks the text once and tracks whether it is inside a literal. "A 'x;y'; B" gives "A 'x;y'" and
// "B": the first semicolon is quoted, the second ends a statement. The semicolon itself is
// dropped.
QStringList Statements(const QString &script)
{
    QStringList statements;
    QString current;
    bool quoted = false;
    for (const QChar c : script) {
        if (c == QLatin1Char('\''))
            quoted = !quoted; // a doubled quote toggles twice
        if (c == QLatin1Char(';') && !quoted) {
            if (!current.trimmed().isEmpty())
                statements << current.trimmed();
            current.clear();
        } else {
            current += c;
        }
    }
    // The last statement counts even without a closing semicolon.
    if (!current.trimmed().isEmpty())
        statements << current.trimmed();
    return statements;
}

int Run(fb::FbTransaction &transaction, const QString &script)
{
    int failed = 0;
    for (const QString &statement : Statements(script)) {
        try {
            // The commit goes through the transaction object instead of being sent as a query. It
            // stands inside the try block, so a commit that throws is counted as a failure like
            // any other statement.
            if (IsCommit(statement)) {
                transaction.commitRetaining();
                continue;
            }
            fb::FbQuery query(transaction, statement);
            query.execute();
        } catch (const std::exception &) {
            ++failed;
        }
    }
    return failed;
}

} // namespace UnitListScript
