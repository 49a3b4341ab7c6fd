#pragma once

#include "shared/Wording.h"

// The texts the dictionary module and window compose themselves.
namespace DictionaryTexts {

// The captions of the directions, by code 1 to 8.
inline const Wording DirectionNames[] = {
    {QStringLiteral("Anh-Việt"), QStringLiteral("English-Vietnamese")},
    {QStringLiteral("Việt-Anh"), QStringLiteral("Vietnamese-English")},
    {QStringLiteral("Pháp-Việt"), QStringLiteral("French-Vietnamese")},
    {QStringLiteral("Việt-Pháp"), QStringLiteral("Vietnamese-French")},
    {QStringLiteral("Pāli-Việt"), QStringLiteral("Pāli-Vietnamese")},
    {QStringLiteral("Việt-Pāli"), QStringLiteral("Vietnamese-Pāli")},
    {QStringLiteral("Anh-Pāli"), QStringLiteral("English-Pāli")},
    {QStringLiteral("Pāli-Anh"), QStringLiteral("Pāli-English")},
};

// The multi-dictionary switch: off, and on with the dictionaries it adds.
inline const Wording MultiDictionary{QStringLiteral("Hiển thị nhiều từ điển"), QStringLiteral("Multi Dictionary")};
inline const Wording AddsPali{QStringLiteral("+ Pāli"), QStringLiteral("+ Pāli")};
inline const Wording AddsEnglish{QStringLiteral("+ Anh"), QStringLiteral("+ English")};
inline const Wording AddsVietnamese{QStringLiteral("+ Việt"), QStringLiteral("+ Vietnamese")};

// Above the entry of a word's known beginning, offered in its place.
inline const Wording DidYouMean{QStringLiteral("Có phải: %1?"), QStringLiteral("Did you mean: %1?")};
// After a damaged dictionary's message.
inline const Wording WithoutDictionary{
    QStringLiteral("Kelmora vẫn chạy tiếp nhưng không tra từ điển cho đến khi mở lại."),
    QStringLiteral("Kelmora goes on without the dictionary until it is started again.")};

} // namespace DictionaryTexts
