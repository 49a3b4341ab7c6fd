#pragma once

#include <QIcon>
#include <QPalette>
#include <QString>

// The program's icons: one set of SVG action icons in two themes compiled into
// the program, dark glyphs for light skins and light glyphs for dark ones, and
// the program's own icon.
namespace IconTheme {

inline const QString Light = QStringLiteral("Kelmora");
inline const QString Dark = QStringLiteral("Kelmora-dark");

// Makes the themes the ones every QIcon::fromTheme() looks in, the light one
// current, and the program icon the icon of every window.
void Install();

// The theme whose glyphs stand out on the palette's bars and buttons.
QString ThemeFor(const QPalette &palette);
void FollowPalette(const QPalette &palette);

QIcon ProgramIcon();

} // namespace IconTheme
