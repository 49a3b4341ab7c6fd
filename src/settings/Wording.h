#pragma once

#include <QString>

// A text the program composes itself, in both languages it speaks. Shown in
// the interface language; a third language gets the English one, so that an
// error never shows an empty box.
struct Wording
{
    QString vietnamese;
    QString english;

    QString inInterfaceLanguage() const;
};
