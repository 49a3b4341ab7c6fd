#pragma once

#include <QString>

// The desktop's autostart entry that stands beside the machine-wide run value:
// it exists exactly while that value holds a program path between double quotes.
class Autostart
{
public:
    // By default Kelmora.desktop in the user's autostart folder.
    static QString filePath();
    // An empty path restores the default.
    static void setFilePath(const QString &path);

    // Writes the entry for a quoted path, removes it for any other text.
    // Throws RegistryError (CannotWrite) when the entry cannot be changed.
    static void mirrorRunEntry(const QString &runEntryText);
};
