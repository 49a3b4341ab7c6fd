#include "SutasScanner.h"

#include "Functions.h"

#include <stdexcept>

SutasScanner::SutasScanner(fb::FbTransaction &transaction) : qryListSutas(transaction, ListSutasSql) {}

QString SutasScanner::ContentField(int contentLang)
{
    switch (contentLang) {
    case 0:
        return QStringLiteral("CONTENT_VIC_PAL");
    case 1:
        return QStringLiteral("CONTENT_VIC_VIE");
    case 10:
        return QStringLiteral("CONTENT_VIC_PAL_VIE");
    default:
        return QString();
    }
}

namespace {

// Only A to Z lowered, so byte positions stay those of the text.
QByteArray lowerAsciiBytes(QByteArray text)
{
    for (char &c : text)
        c = c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c;
    return text;
}

} // namespace

std::optional<QString> SutasScanner::SampleFrom(const QByteArray &utf8Html, const QString &searchText)
{
    // Searched as UTF-8 bytes: stripping and lowering touch ASCII only, so the
    // result is the same as on decoded text, and only the excerpt is decoded.
    if (!utf8Html.isValidUtf8())
        throw std::runtime_error("the unit's text is not valid UTF-8");
    if (!searchText.isValidUtf16())
        return std::nullopt;
    const QByteArray needle = LowerAsciiLetters(searchText).toUtf8();
    const QByteArray text = StripHtmlTagsUtf8(utf8Html);
    if (needle.isEmpty())
        return QString::fromUtf8(text.left(SampleLength * 4)).left(SampleLength);
    const qsizetype at = lowerAsciiBytes(text).indexOf(needle);
    if (at < 0)
        return std::nullopt;
    // SampleLength UTF-16 units never need more than four bytes each.
    return QString::fromUtf8(text.mid(at, SampleLength * 4)).left(SampleLength);
}

QVector<SutasHit> SutasScanner::LoadSutas(const QString &searchText, int contentLang, const UnitDone &unitDone)
{
    const QString field = ContentField(contentLang);
    QVector<SutasHit> hits;
    qryListSutas.close();
    qryListSutas.execute();
    const int idVit = qryListSutas.columnIndex(QStringLiteral("ID_VIT"));
    const int idVic = qryListSutas.columnIndex(QStringLiteral("ID_VIC"));
    const int nameVie = qryListSutas.columnIndex(QStringLiteral("NAME_VIC_VIE"));
    const int namePal = qryListSutas.columnIndex(QStringLiteral("NAME_VIC_PAL"));
    const int content = field.isEmpty() ? -1 : qryListSutas.columnIndex(field);
    while (qryListSutas.next()) {
        bool failed = false;
        try {
            const QByteArray bytes = content < 0 ? QByteArray() : qryListSutas.value(content).toByteArray();
            if (std::optional<QString> sample = SampleFrom(bytes, searchText)) {
                hits.append({qryListSutas.value(idVit).toInt(), qryListSutas.value(idVic).toInt(),
                             qryListSutas.value(nameVie).toString(), qryListSutas.value(namePal).toString(),
                             std::move(*sample)});
            }
        } catch (const std::exception &) {
            // One unreadable unit must not end the search of the others.
            failed = true;
        }
        if (unitDone)
            unitDone(failed);
    }
    return hits;
}
