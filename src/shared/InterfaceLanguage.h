#pragma once

// The language the windows speak: its entry in the interface-language list,
// as stored. Vietnamese is the built-in entry, English the shipped file; a
// further entry is another language file.
enum class InterfaceLanguage : int { Vietnamese = 0, English = 1 };

constexpr int EntryOf(InterfaceLanguage language)
{
    return static_cast<int>(language);
}

constexpr InterfaceLanguage InterfaceLanguageAt(int entry)
{
    return static_cast<InterfaceLanguage>(entry);
}

// Whether the program's own texts exist in the language (the two it writes).
constexpr bool HasOwnTexts(InterfaceLanguage language)
{
    return language == InterfaceLanguage::Vietnamese || language == InterfaceLanguage::English;
}
