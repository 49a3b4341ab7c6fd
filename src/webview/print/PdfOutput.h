#pragma once

#include "shared/InterfaceLanguage.h"

#include <QByteArray>
#include <QString>

class QPrinter;

// Where a finished PDF goes. Each call answers with an empty text on success,
// otherwise with the reason in the interface language.
namespace PdfOutput {

// A printer set to PDF output gets the PDF itself (its text stays text); any
// other printer gets the chosen pages drawn one at a time at its resolution.
QString Print(const QByteArray &pdf, QPrinter &printer, InterfaceLanguage language);

// Written whole or not at all: an existing file is replaced only by a complete one.
QString WriteFile(const QString &path, const QByteArray &bytes, InterfaceLanguage language);

// The path with the suffix added when its file name has none.
QString WithDefaultSuffix(const QString &path, const QString &suffix);

// A file name made of the title, without the characters file systems refuse.
QString FileNameFor(const QString &title, const QString &suffix, const QString &fallback);

} // namespace PdfOutput
