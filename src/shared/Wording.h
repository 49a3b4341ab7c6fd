#pragma once

#include "InterfaceLanguage.h"

#include <QString>

// A text the program composes itself, in the two languages it writes. Each
// room keeps its own in one table (the room's Texts.h).
struct Wording
{
    QString vietnamese;
    QString english;

    // The one rule for every language: Vietnamese in Vietnamese, English in
    // English and in any other language, whose file translates only the
    // designed texts; so no message is ever empty.
    QString in(InterfaceLanguage language) const
    {
        return language == InterfaceLanguage::Vietnamese ? vietnamese : english;
    }

    // The same substitution in both languages.
    template <typename... Args>
    Wording arg(const Args &...args) const
    {
        return {vietnamese.arg(args...), english.arg(args...)};
    }
    // Each language's text of `part` in that language's place.
    Wording arg(const Wording &part) const { return {vietnamese.arg(part.vietnamese), english.arg(part.english)}; }
};
