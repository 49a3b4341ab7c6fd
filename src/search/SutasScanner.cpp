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

// Strict UTF-8: no overlong forms, surrogates or code points past U+10FFFF.
bool isValidUtf8(const QByteArray &bytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
    const auto *end = p + bytes.size();
    while (p < end) {
        const unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        int length = 0;
        unsigned char low = 0x80, high = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            low = c == 0xE0 ? 0xA0 : 0x80;
            high = c == 0xED ? 0x9F : 0xBF;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            low = c == 0xF0 ? 0x90 : 0x80;
            high = c == 0xF4 ? 0x8F : 0xBF;
        } else {
            return false;
        }
        if (end - p < length || p[1] < low || p[1] > high)
            return false;
        for (int k = 2; k < length; ++k) {
            if (p[k] < 0x80 || p[k] > 0xBF)
                return false;
        }
        p += length;
    }
    return true;
}

char lowerAsciiByte(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c;
}

qsizetype indexOfLoweredBytes(const QByteArray &text, const QByteArray &loweredNeedle)
{
    const qsizetype last = text.size() - loweredNeedle.size();
    const char *data = text.constData();
    const char first = loweredNeedle.front();
    for (qsizetype at = 0; at <= last; ++at) {
        if (lowerAsciiByte(data[at]) != first)
            continue;
        qsizetype k = 1;
        while (k < loweredNeedle.size() && lowerAsciiByte(data[at + k]) == loweredNeedle.at(k))
            ++k;
        if (k == loweredNeedle.size())
            return at;
    }
    return -1;
}

} // namespace

std::optional<QString> SutasScanner::SampleFrom(const QByteArray &utf8Html, const QString &searchText)
{
    // Searched as UTF-8 bytes: stripping and lowering touch ASCII only, so the
    // result is the same as on decoded text, and only the excerpt is decoded.
    if (!isValidUtf8(utf8Html))
        throw std::runtime_error("the unit's text is not valid UTF-8");
    if (!searchText.isValidUtf16())
        return std::nullopt;
    const QByteArray needle = LowerAsciiLetters(searchText).toUtf8();
    const QByteArray text = StripHtmlTagsUtf8(utf8Html);
    if (needle.isEmpty())
        return QString::fromUtf8(text.left(SampleLength * 4)).left(SampleLength);
    const qsizetype at = indexOfLoweredBytes(text, needle);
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
