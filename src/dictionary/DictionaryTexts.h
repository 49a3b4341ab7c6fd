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
// Over the Vietnamese entries a lemma's family led to: the lemma and how it is
// built, then how the entries shown belong to it.
inline const Wording NotInPaliVietnamese{QStringLiteral("«%1»%2 không có trong từ điển Pāli-Việt; "),
                                         QStringLiteral("“%1”%2 is not in the Pāli-Vietnamese dictionary; ")};
inline const Wording EntryOfItsBase{QStringLiteral("đây là mục của từ gốc «%1»."),
                                    QStringLiteral("this is the entry of “%1”, the word it is built on.")};
inline const Wording EntriesOfItsParts{QStringLiteral("đây là mục của các từ ghép thành nó: %1."),
                                       QStringLiteral("these are the entries of the words it is made of: %1.")};
inline const Wording EntryOfItsVerb{QStringLiteral("đây là mục của động từ cùng gốc «%1»."),
                                    QStringLiteral("this is the entry of “%1”, the verb of the same stem.")};

// The caption line over a look-up from the text.
inline const Wording LookedUp{QStringLiteral("Đã tra «%1»."), QStringLiteral("Looked up “%1”.")};
inline const Wording LookedUpAlone{QStringLiteral("Đã tra «%1»: các từ điển không có từ dài hơn quanh nó."),
                                   QStringLiteral("Looked up “%1”: no longer word around it is in the dictionaries.")};
inline const Wording NoDictionaryHolds{QStringLiteral("Không từ điển nào có «%1»."),
                                       QStringLiteral("No dictionary holds “%1”.")};

// The word list's columns, its file's suggested name and a failure to write it.
inline const Wording WordListColumns[] = {
    {QStringLiteral("Từ"), QStringLiteral("Word")},
    {QStringLiteral("Mục từ"), QStringLiteral("Headword")},
    {QStringLiteral("Từ điển"), QStringLiteral("Dictionary")},
    {QStringLiteral("Nghĩa đầu tiên"), QStringLiteral("First meaning")},
    {QStringLiteral("Câu"), QStringLiteral("Sentence")},
    {QStringLiteral("Bài"), QStringLiteral("Unit")},
    {QStringLiteral("Đoạn"), QStringLiteral("Paragraph")},
};
inline const Wording WordListFileName{QStringLiteral("tu-da-tra.csv"), QStringLiteral("words.csv")};
inline const Wording WordListNotWritten{QStringLiteral("Không ghi được danh sách từ vào %1: %2"),
                                        QStringLiteral("The word list could not be written to %1: %2")};

// After a damaged dictionary's message.
inline const Wording WithoutDictionary{
    QStringLiteral("Kelmora vẫn chạy tiếp nhưng không tra từ điển cho đến khi mở lại."),
    QStringLiteral("Kelmora goes on without the dictionary until it is started again.")};

} // namespace DictionaryTexts
