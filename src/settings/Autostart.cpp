/*
 * Keeps a desktop autostart entry in step with the text of a run value. mirrorRunEntry() is the
 * way in: unquotedPath() decides between writing and removing, and desktopEntry() with execLine()
 * builds the file's content. filePath() picks the place, from an override shared by the whole
 * process or else the user's configuration folder. Failures leave as RegistryError through
 * throwCannotWrite().
 */
#include "Autostart.h"

#include "RegistryStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <optional>

namespace {

QString filePathOverride;

std::optional<QString> unquotedPath(const QString &runEntryText)
{
    const QChar quote = QLatin1Char('"');
    // Below three characters nothing fits between the two quotes, so a bare pair of quotes counts
    // as no path.
    if (runEntryText.size() < 3 || !runEntryText.startsWith(quote) || !runEntryText.endsWith(quote))
        return std::nullopt;
    const QString path = runEntryText.mid(1, runEntryText.size() - 2);
    if (path.contains(quote))
        return std::nullopt;
    return path;
}

// Exec takes the program as one quoted argument; the desktop file's string
// escapes then apply on top of the argument quoting.
QString execLine(const QString &programPath)
{
    QString argument;
    for (const QChar c : programPath) {
        // A single % would start a field code in Exec, so it is doubled instead of getting a
        // backslash.
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            argument += QLatin1Char('\\');
        else if (c == QLatin1Char('%'))
            argument += QLatin1Char('%');
        argument += c;
    }
    QString escaped;
    // Must run after the first pass, because it also doubles the backslashes added there: a $ in
    // the path becomes \$ and then \\$, and one backslash ends as four.
    for (const QChar c : argument) {
        switch (c.unicode()) {
        case '\\': escaped += QLatin1String("\\\\"); break;
        case '\n': escaped += QLatin1String("\\n"); break;
        case '\r': escaped += QLatin1String("\\r"); break;
        case '\t': escaped += QLatin1String("\\t"); break;
        default: escaped += c; break;
        }
    }
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

QByteArray desktopEntry(const QString &programPath)
{
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Kelmora\n"
                          "Exec=%1\n"
                          "Terminal=false\n"
                          "X-GNOME-Autostart-enabled=true\n")
        .arg(execLine(programPath))
        .toUtf8();
}

[[noreturn]] void throwCannotWrite(const QString &filePath, const QString &reason)
{
    throw RegistryError(RegistryErrorKind::CannotWrite,
                        QDir::toNativeSeparators(filePath) + QStringLiteral(": ") + reason);
}

} // namespace

QString Autostart::filePath()
{
    if (!filePathOverride.isEmpty())
        return filePathOverride;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/autostart/Kelmora.desktop");
}

void Autostart::setFilePath(const QString &path)
{
    filePathOverride = path;
}

void Autostart::mirrorRunEntry(const QString &runEntryText)
{
    const QString entryPath = filePath();
    const std::optional<QString> programPath = unquotedPath(runEntryText);
    if (!programPath) {
        QFile entry(entryPath);
        // An entry that is already absent counts as removed.
        if (entry.exists() && !entry.remove())
            throwCannotWrite(entryPath, entry.errorString());
        return;
    }
    if (!QDir().mkpath(QFileInfo(entryPath).absolutePath()))
        throwCannotWrite(entryPath, QStringLiteral("the folder cannot be made"));
    // QSaveFile writes beside the target and replaces it in commit(), so a throw before that
    // leaves the previous entry whole.
    QSaveFile entry(entryPath);
    if (!entry.open(QIODevice::WriteOnly))
        throwCannotWrite(entryPath, entry.errorString());
    // commit() misses a failed flush of the last buffered bytes, so flush first.
    const QByteArray bytes = desktopEntry(*programPath);
    if (entry.write(bytes) != bytes.size() || !entry.flush() || !entry.commit())
        throwCannotWrite(entryPath, entry.errorString());
}
