#pragma once

#include "SearchQuery.h"
#include "canon/ContentLanguage.h"
#include "shared/Wording.h"

// The texts the text search window composes itself.
namespace SearchTexts {

// %1: the place of the current hit, "3 / 12".
inline const Wording Hit{QStringLiteral("lần %1"), QStringLiteral("hit %1")};
// %1: units and hits; %2: the layout whose text was searched.
inline const Wording ResultCount{QStringLiteral("Kết quả tìm kiếm: %1 trong %2"), QStringLiteral("Result: %1 in %2")};
// %1: the part of the tree a search looks in.
inline const Wording InTree{QStringLiteral("Trong: %1"), QStringLiteral("In: %1")};
inline const Wording PaliTerms{QStringLiteral("Tìm bản Pāli:"), QStringLiteral("Search the Pali for:")};
inline const Wording OnlyExclusions{QStringLiteral("Hãy gõ ít nhất một từ cần tìm, ngoài các từ loại trừ bằng dấu -."),
                                    QStringLiteral("Type at least one word to find besides the words left out with -.")};
inline const Wording NothingToFind{QStringLiteral("Không có gì để tìm."), QStringLiteral("There is nothing to search for.")};
// %1: why the canon could not be read.
inline const Wording Failed{QStringLiteral("Không tìm được: %1"), QStringLiteral("The search failed: %1")};

// "41 bài, 318 lần" / "41 units, 318 hits".
QString UnitsAndHits(InterfaceLanguage language, int units, qsizetype hits);
QString ResultLine(InterfaceLanguage language, int units, qsizetype hits, ContentLanguage searched);
// "Bộ Pācittiya — 41 bài, 318 lần".
QString GroupCaption(InterfaceLanguage language, const QString &title, int units, qsizetype hits);
QString ProblemText(InterfaceLanguage language, SearchQuery::Problem problem);

} // namespace SearchTexts
