#pragma once

#include <QPalette>
#include <QString>

// The entry page's style sheet: the dictionary style template filled from the
// skin (the page's background and text), and the rules that make the stored
// markup read as an entry: the headword bold, grammar small and grey, the
// senses numbered in the text colour, the source titled once in a quiet
// accent. Every colour keeps 4.5 : 1 on the page, dark skins included.
QString EntryStyleSheet(const QPalette &palette, const QString &fontName);
