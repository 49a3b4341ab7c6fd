#pragma once

#include "SearchQuery.h"

#include <QString>

// The texts the search window composes itself, in Vietnamese (interface
// language 0) or English (any other).
namespace SearchTexts {

// The result line: units and hits, and which layout's text was searched.
// Interface languages other than Vietnamese and English leave the line as it
// was; the caller keeps it then (empty here).
QString ResultLine(int interfaceLang, int units, qsizetype hits, int contentLang);
// "Bộ Pācittiya — 41 bài, 318 lần".
QString GroupCaption(int interfaceLang, const QString &title, int units, qsizetype hits);
// The hit the reader is on in the reading pane.
QString HitPosition(int interfaceLang, int current, int count);
QString ScopeInTree(int interfaceLang, const QString &title);
// The line of Pali equivalents under the box.
QString PaliTermsCaption(int interfaceLang);
// Why a query finds nothing before any text is read.
QString ProblemText(int interfaceLang, SearchQuery::Problem problem);
// The search could not read the canon.
QString FailureText(int interfaceLang, const QString &reason);

} // namespace SearchTexts
