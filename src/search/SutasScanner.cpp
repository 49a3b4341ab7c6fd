#include "SutasScanner.h"

#include "Functions.h"

#include <QStringDecoder>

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

char16_t lowerAscii(QChar c)
{
    const char16_t u = c.unicode();
    return u >= u'A' && u <= u'Z' ? char16_t(u + (u'a' - u'A')) : u;
}

} // namespace

QString SutasScanner::LowerAscii(QString text)
{
    for (QChar &c : text)
        c = QChar(lowerAscii(c));
    return text;
}

qsizetype SutasScanner::IndexOfLowered(QStringView text, QStringView loweredNeedle)
{
    if (loweredNeedle.isEmpty())
        return 0;
    const qsizetype last = text.size() - loweredNeedle.size();
    const char16_t first = loweredNeedle.front().unicode();
    for (qsizetype at = 0; at <= last; ++at) {
        if (lowerAscii(text[at]) != first)
            continue;
        qsizetype k = 1;
        while (k < loweredNeedle.size() && lowerAscii(text[at + k]) == loweredNeedle[k].unicode())
            ++k;
        if (k == loweredNeedle.size())
            return at;
    }
    return -1;
}

QString SutasScanner::TrimBlanks(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin).unicode() <= u' ')
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= u' ')
        --end;
    return text.sliced(begin, end - begin);
}

std::optional<QString> SutasScanner::SampleFrom(const QByteArray &utf8Html, const QString &searchText)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString html = decoder(utf8Html);
    if (decoder.hasError())
        throw std::runtime_error("the unit's text is not valid UTF-8");
    const QString text = StripHtmlTags(html);
    const qsizetype at = IndexOfLowered(text, LowerAscii(searchText));
    if (at < 0)
        return std::nullopt;
    return text.mid(at, SampleLength);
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
