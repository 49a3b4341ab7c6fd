#pragma once

#include "Colors.h"

#include <QColor>
#include <QPalette>
#include <QString>

#include <functional>

class QFont;
class QWidget;

constexpr bool IsSystemColor(ColorValue color)
{
    return (color >> 24) == 0xFF;
}
// The palette role a system colour number stands for.
QPalette::ColorRole SystemColorRole(int index);
// The RGB a stored colour stands for, system colours taken from the palette.
QColor ResolveColor(ColorValue color, const QPalette &palette);

// "#rrggbb" of a stored colour; a system colour is resolved from the palette.
QString ColorToHtml(ColorValue color);

// Grey-scale antialiasing, never sub-pixel.
void MakeFontAntialiased(QFont &font);

// Plain text of HTML by a single walk: tags and line breaks dropped, blank runs
// collapsed, five entities decoded.
QString StripHtmlTags(const QString &html);
// The same on UTF-8 bytes, giving the UTF-8 of StripHtmlTags' result.
QByteArray StripHtmlTagsUtf8(const QByteArray &html);

// Without the blanks and control characters (U+0000 to U+0020) at either end.
QString TrimBlanksAndControls(QStringView text);

// Only A to Z become a to z; letters with diacritics stay as they are.
QString LowerAsciiLetters(QString text);

// Asks in Vietnamese whatever the interface language, over the window and
// without waiting; `confirmed` runs on Yes, while the window exists.
void AskDeleteSelected(QWidget *window, std::function<void()> confirmed);
