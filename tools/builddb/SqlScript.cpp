/*
 * Cuts a database script into single statements and reads such scripts from the program's
 * resources. split() walks the text once and copies quoted runs and comments whole, as measured by
 * skippable(), so a terminator counts only outside them. onlyComments() uses the same scanner to
 * drop pieces that hold nothing to run.
 */
#include "SqlScript.h"

#include "BuildError.h"

#include <QFile>
#include <QRegularExpression>

namespace SqlScript {

namespace {

// Length of a quoted run or comment starting at i, or 0 when none starts there.
int skippable(const QString &s, int i)
{
    const QChar c = s.at(i);
    const int n = s.size();
    // A doubled quote needs no case of its own: 'it''s' is taken as two runs, 'it' and 's', back
    // to back. A run left open reaches to the end of the text.
    if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
        int j = i + 1;
        while (j < n && s.at(j) != c)
            ++j;
        return qMin(j + 1, n) - i;
    }
    if (c == QLatin1Char('-') && i + 1 < n && s.at(i + 1) == QLatin1Char('-')) {
        const int j = s.indexOf(QLatin1Char('\n'), i);
        return (j < 0 ? n : j) - i;
    }
    if (c == QLatin1Char('/') && i + 1 < n && s.at(i + 1) == QLatin1Char('*')) {
        // Searching from i + 2 keeps the opening star from also serving as the closing one.
        const int j = s.indexOf(QLatin1String("*/"), i + 2);
        return (j < 0 ? n : j + 2) - i;
    }
    return 0;
}

bool onlyComments(const QString &statement)
{
    int i = 0;
    while (i < statement.size()) {
        if (statement.at(i).isSpace()) {
            ++i;
            continue;
        }
        const int skip = skippable(statement, i);
        if (skip == 0 || statement.at(i) == QLatin1Char('\'') || statement.at(i) == QLatin1Char('"'))
            return false;
        i += skip;
    }
    return true;
}

} // namespace

QStringList split(const QString &script)
{
    static const QRegularExpression setTerm(QStringLiteral("(?:^|\\n)\\s*SET\\s+TERM\\s+(\\S+)\\s*$"),
                                            QRegularExpression::CaseInsensitiveOption);
    QStringList statements;
    QString terminator = QStringLiteral(";");
    QString current;
    int i = 0;
    const int n = script.size();
    while (i < n) {
        const int skip = skippable(script, i);
        if (skip > 0) {
            current += QStringView(script).mid(i, skip);
            i += skip;
            continue;
        }
        if (QStringView(script).mid(i).startsWith(terminator)) {
            i += terminator.size();
            // While the terminator is ";", the line "SET TERM ^ ;" arrives here as "SET TERM ^": ^
            // becomes the terminator and the line is not returned as a statement.
            const auto match = setTerm.match(current.trimmed());
            if (match.hasMatch())
                terminator = match.captured(1);
            else if (!onlyComments(current))
                statements.append(current.trimmed());
            current.clear();
            continue;
        }
        current += script.at(i++);
    }
    // Text after the last terminator counts as a statement too.
    if (!onlyComments(current))
        statements.append(current.trimmed());
    return statements;
}

QString load(const QString &name)
{
    QFile file(QStringLiteral(":/db/") + name);
    if (!file.open(QIODevice::ReadOnly))
        throw BuildError(QStringLiteral("The script %1 is not part of the builder.").arg(name));
    return QString::fromUtf8(file.readAll());
}

} // namespace SqlScript
