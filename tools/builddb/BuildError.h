/*
 * Carries a failure both as a standard exception message and as the original QString.
 */
#pragma once

#include <QString>
#include <stdexcept>

// A builder failure naming the file (and line) at fault.
class BuildError : public std::runtime_error
{
public:
    explicit BuildError(const QString &text) : std::runtime_error(text.toStdString()), m_text(text) {}
    // A line of 0 or less means the whole file: "a.tsv:3: bad" becomes "a.tsv: bad".
    BuildError(const QString &file, int line, const QString &what)
        : BuildError(line > 0 ? QStringLiteral("%1:%2: %3").arg(file).arg(line).arg(what)
                              : QStringLiteral("%1: %2").arg(file, what))
    {
    }
    QString text() const { return m_text; }

private:
    QString m_text;
};
