#pragma once

#include <QString>

// Turns a stored dictionary entry (marker-format lines) into the HTML page the
// dictionary window shows, in the reading font. The entry text is not escaped:
// markup in it reaches the page unchanged. Every output line ends with CR LF.
QString SaveHTMLFormatted(const QString &entryText, const QString &fontName);
