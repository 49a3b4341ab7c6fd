#include "SearchTexts.h"

namespace SearchTexts {

namespace {

bool vietnamese(int interfaceLang)
{
    return interfaceLang == 0;
}

QString layoutName(int interfaceLang, int contentLang)
{
    const bool vi = vietnamese(interfaceLang);
    switch (contentLang) {
    case 0:
        return vi ? QStringLiteral("bản Pāli") : QStringLiteral("the Pali text");
    case 2:
        return vi ? QStringLiteral("bản tiếng Anh") : QStringLiteral("the English text");
    case 10:
        return vi ? QStringLiteral("bản song ngữ Pāli–Việt") : QStringLiteral("the Pali–Vietnamese text");
    default:
        return vi ? QStringLiteral("bản Việt") : QStringLiteral("the Vietnamese text");
    }
}

// A count as the reader reads it: 12.345 in Vietnamese, 12,345 in English.
QString number(int interfaceLang, qsizetype n)
{
    QString digits = QString::number(n);
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, vietnamese(interfaceLang) ? QLatin1Char('.') : QLatin1Char(','));
    return digits;
}

QString unitsAndHits(int interfaceLang, int units, qsizetype hits)
{
    if (vietnamese(interfaceLang))
        return QStringLiteral("%1 bài, %2 lần").arg(number(interfaceLang, units), number(interfaceLang, hits));
    return QStringLiteral("%1 %2, %3 %4")
        .arg(number(interfaceLang, units), units == 1 ? QStringLiteral("unit") : QStringLiteral("units"),
             number(interfaceLang, hits), hits == 1 ? QStringLiteral("hit") : QStringLiteral("hits"));
}

} // namespace

QString ResultLine(int interfaceLang, int units, qsizetype hits, int contentLang)
{
    if (interfaceLang == 0) {
        return QStringLiteral("Kết quả tìm kiếm: %1 trong %2")
            .arg(unitsAndHits(interfaceLang, units, hits), layoutName(interfaceLang, contentLang));
    }
    if (interfaceLang == 1) {
        return QStringLiteral("Result: %1 in %2")
            .arg(unitsAndHits(interfaceLang, units, hits), layoutName(interfaceLang, contentLang));
    }
    return QString();
}

QString GroupCaption(int interfaceLang, const QString &title, int units, qsizetype hits)
{
    return QStringLiteral("%1 — %2").arg(title, unitsAndHits(interfaceLang, units, hits));
}

QString HitPosition(int interfaceLang, int current, int count)
{
    const QString position = QStringLiteral("%1 / %2").arg(current).arg(count);
    return (vietnamese(interfaceLang) ? QStringLiteral("lần ") : QStringLiteral("hit ")) + position;
}

QString ScopeInTree(int interfaceLang, const QString &title)
{
    return (vietnamese(interfaceLang) ? QStringLiteral("Trong: ") : QStringLiteral("In: ")) + title;
}

QString PaliTermsCaption(int interfaceLang)
{
    return vietnamese(interfaceLang) ? QStringLiteral("Tìm bản Pāli:") : QStringLiteral("Search the Pali for:");
}

QString ProblemText(int interfaceLang, SearchQuery::Problem problem)
{
    const bool vi = vietnamese(interfaceLang);
    switch (problem) {
    case SearchQuery::Problem::OnlyExclusions:
        return vi ? QStringLiteral("Hãy gõ ít nhất một từ cần tìm, ngoài các từ loại trừ bằng dấu -.")
                  : QStringLiteral("Type at least one word to find besides the words left out with -.");
    case SearchQuery::Problem::NothingToFind:
    case SearchQuery::Problem::None:
        break;
    }
    return vi ? QStringLiteral("Không có gì để tìm.") : QStringLiteral("There is nothing to search for.");
}

QString FailureText(int interfaceLang, const QString &reason)
{
    return (vietnamese(interfaceLang) ? QStringLiteral("Không tìm được: ") : QStringLiteral("The search failed: "))
           + reason;
}

} // namespace SearchTexts
