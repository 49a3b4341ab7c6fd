#pragma once

#include <QString>

// The language a unit is read in. Its value is the code stored as
// "LanguageSutta"; a code outside the table below selects no text.
enum class ContentLanguage : int { Pali = 0, Vietnamese = 1, English = 2, PaliVietnamese = 10 };

struct ContentLanguageRow
{
    ContentLanguage language;
    // The unit's text in the language, a column of VINAYA_CONTENT.
    const char *column;
    // The dictionary direction of a word looked up from the reading pane;
    // 0 keeps the current one.
    int dictionaryDirection;
};

inline constexpr ContentLanguageRow ContentLanguages[] = {
    {ContentLanguage::Pali, "CONTENT_VIC_PAL", 5},            // Pali-Vietnamese
    {ContentLanguage::Vietnamese, "CONTENT_VIC_VIE", 6},      // Vietnamese-Pali
    {ContentLanguage::English, "CONTENT_VIC_ENG", 1},         // English-Vietnamese
    {ContentLanguage::PaliVietnamese, "CONTENT_VIC_PAL_VIE", 0},
};

constexpr int CodeOf(ContentLanguage language)
{
    return static_cast<int>(language);
}

constexpr ContentLanguage ContentLanguageOf(int code)
{
    return static_cast<ContentLanguage>(code);
}

constexpr const ContentLanguageRow *RowOf(ContentLanguage language)
{
    for (const ContentLanguageRow &row : ContentLanguages) {
        if (row.language == language)
            return &row;
    }
    return nullptr;
}

// The column of the unit's text; empty for a code outside the table.
inline QString ContentColumn(ContentLanguage language)
{
    const ContentLanguageRow *row = RowOf(language);
    return row ? QString::fromLatin1(row->column) : QString();
}

// The direction for a look-up from text in the language: the bilingual text
// and any code outside the table keep `current`.
constexpr int DictionaryDirectionFor(ContentLanguage language, int current)
{
    const ContentLanguageRow *row = RowOf(language);
    return row && row->dictionaryDirection != 0 ? row->dictionaryDirection : current;
}
