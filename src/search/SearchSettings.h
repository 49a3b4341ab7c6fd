#pragma once

#include <QString>

// The text search's remembered choice: one flag under the options key, read
// when the window opens and written when the reader changes it.
namespace SearchSettings {

inline const QString IgnoreDiacriticsName = QStringLiteral("SearchIgnoreDiacritics");

// False when the value is missing, of another type or the key cannot be read.
bool ReadIgnoreDiacritics();
// A key that cannot be written loses the change silently, like the other options.
void WriteIgnoreDiacritics(bool ignore);

} // namespace SearchSettings
