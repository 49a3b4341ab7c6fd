/*
 * Composes the result line, group captions and problem messages of the text search in the
 * interface language. ResultLine and GroupCaption both take their counts from UnitsAndHits, which
 * writes them through number, so a count reads the same in either place. Nothing here keeps state.
 */
#include "SearchTexts.h"

namespace SearchTexts {

namespace {

Wording layoutName(ContentLanguage searched)
{
    switch (searched) {
    case ContentLanguage::Pali:
        return {QStringLiteral("bản Pāli"), QStringLiteral("the Pali text")};
    case ContentLanguage::English:
        return {QStringLiteral("bản tiếng Anh"), QStringLiteral("the English text")};
    case ContentLanguage::PaliVietnamese:
        return {QStringLiteral("bản song ngữ Pāli–Việt"), QStringLiteral("the Pali–Vietnamese text")};
    case ContentLanguage::Vietnamese:
        break;
    }
    // Reached by Vietnamese and by a value outside the enumeration, so that every path returns a
    // wording.
    return {QStringLiteral("bản Việt"), QStringLiteral("the Vietnamese text")};
}

// A count as the reader reads it: 12.345 in Vietnamese, 12,345 in English.
QString number(InterfaceLanguage language, qsizetype n)
{
    QString digits = QString::number(n);
    const QChar separator = Wording{QStringLiteral("."), QStringLiteral(",")}.in(language).at(0);
    // Goes from the right, so an insertion never shifts the places still to come: 1234567 gets a
    // separator at 4, then at 1. The test at > 0 keeps one off the front of 123.
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, separator);
    return digits;
}

} // namespace

QString UnitsAndHits(InterfaceLanguage language, int units, qsizetype hits)
{
    const Wording wording{QStringLiteral("%1 bài, %2 lần"),
                          QStringLiteral("%1 ") + (units == 1 ? QStringLiteral("unit") : QStringLiteral("units"))
                              + QStringLiteral(", %2 ") + (hits == 1 ? QStringLiteral("hit") : QStringLiteral("hits"))};
    return wording.in(language).arg(number(language, units), number(language, hits));
}

QString ResultLine(InterfaceLanguage language, int units, qsizetype hits, ContentLanguage searched)
{
    return ResultCount.in(language).arg(UnitsAndHits(language, units, hits), layoutName(searched).in(language));
}

QString GroupCaption(InterfaceLanguage language, const QString &title, int units, qsizetype hits)
{
    // The two-argument arg fills both places in one pass, so a title that itself holds %2 stays as
    // it is.
    return QStringLiteral("%1 — %2").arg(title, UnitsAndHits(language, units, hits));
}

QString ProblemText(InterfaceLanguage language, SearchQuery::Problem problem)
{
    return (problem == SearchQuery::Problem::OnlyExclusions ? OnlyExclusions : NothingToFind).in(language);
}

} // namespace SearchTexts
