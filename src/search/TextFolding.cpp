#include "TextFolding.h"

#include <QChar>
#include <QList>
#include <QString>

#include <cstring>

#include <vector>

namespace TextFolding {

namespace {

constexpr char32_t NiggahitaDotAbove = 0x1E41; // ṁ
constexpr char32_t NiggahitaDotBelow = 0x1E43; // ṃ

char32_t foldCase(char32_t c)
{
    switch (c) {
    case 0x2018: // ‘
    case 0x2019: // ’
    case 0x02BC: // ʼ
        return U'\'';
    case 0x201C: // “
    case 0x201D: // ”
        return U'"';
    // Invisible on the page, so never in the way of a match.
    case 0x00AD: // soft hyphen
    case 0x200B:
    case 0x200C:
    case 0x200D:
    case 0x2060:
    case 0xFEFF:
        return 0;
    default:
        break;
    }
    const char32_t folded = QChar::toCaseFolded(c);
    // The dictionary spells the niggahita both ways; readers type either.
    return folded == NiggahitaDotAbove ? NiggahitaDotBelow : folded;
}

// Letters whose stroke is no combining mark, so that no decomposition reaches the base.
char32_t strokeLetterBase(char32_t c)
{
    switch (c) {
    case 0x0111: // đ
    case 0x0257: // ɗ
        return U'd';
    case 0x00F8: // ø
        return U'o';
    case 0x0142: // ł
        return U'l';
    case 0x0127: // ħ
        return U'h';
    case 0x0131: // ı
        return U'i';
    case 0x0167: // ŧ
        return U't';
    case 0x0180: // ƀ
        return U'b';
    default:
        return c;
    }
}

char32_t baseLetter(char32_t c)
{
    c = foldCase(c);
    for (;;) {
        if (QChar::category(c) == QChar::Mark_NonSpacing)
            return 0;
        if (QChar::decompositionTag(c) != QChar::Canonical)
            break;
        const QList<uint> parts = QChar::decomposition(c).toUcs4();
        if (parts.isEmpty())
            break;
        c = parts.first();
    }
    return strokeLetterBase(c);
}

FoldedUtf8 encode(char32_t c)
{
    FoldedUtf8 out{{0, 0, 0}, 0};
    if (c == 0) {
        return out;
    } else if (c < 0x80) {
        out.bytes[0] = char(c);
        out.size = 1;
    } else if (c < 0x800) {
        out.bytes[0] = char(0xC0 | (c >> 6));
        out.bytes[1] = char(0x80 | (c & 0x3F));
        out.size = 2;
    } else {
        out.bytes[0] = char(0xE0 | (c >> 12));
        out.bytes[1] = char(0x80 | ((c >> 6) & 0x3F));
        out.bytes[2] = char(0x80 | (c & 0x3F));
        out.size = 3;
    }
    return out;
}

std::vector<FoldedUtf8> buildTable(Diacritics diacritics)
{
    std::vector<FoldedUtf8> table(0x10000);
    for (char32_t c = 0; c < 0x10000; ++c) {
        const char32_t folded = Fold(c, diacritics);
        // Folding stays inside the plane (it does for every current code point);
        // anything else keeps the character as it is.
        table[c] = encode(folded < 0x10000 && (folded < 0xD800 || folded > 0xDFFF) ? folded : c);
    }
    return table;
}

} // namespace

char32_t Fold(char32_t c, Diacritics diacritics)
{
    return diacritics == Diacritics::Ignore ? baseLetter(c) : foldCase(c);
}

const FoldedUtf8 *Table(Diacritics diacritics)
{
    static const std::vector<FoldedUtf8> keep = buildTable(Diacritics::Keep);
    static const std::vector<FoldedUtf8> ignore = buildTable(Diacritics::Ignore);
    return diacritics == Diacritics::Ignore ? ignore.data() : keep.data();
}

char *AppendFoldedSupplementary(char *out, char32_t c, Diacritics diacritics)
{
    char32_t f = Fold(c, diacritics);
    if (f == 0)
        return out;
    if (f >= 0xD800 && f <= 0xDFFF)
        f = c;
    // Compatibility ideographs fold into the basic plane, where a character
    // takes fewer than four bytes.
    if (f < 0x10000) {
        const FoldedUtf8 basic = encode(f);
        std::memcpy(out, basic.bytes, sizeof basic.bytes);
        return out + basic.size;
    }
    out[0] = char(0xF0 | (f >> 18));
    out[1] = char(0x80 | ((f >> 12) & 0x3F));
    out[2] = char(0x80 | ((f >> 6) & 0x3F));
    out[3] = char(0x80 | (f & 0x3F));
    return out + 4;
}

QByteArray FoldedUtf8Of(QStringView text, Diacritics diacritics)
{
    const QList<uint> codePoints = text.toString().normalized(QString::NormalizationForm_C).toUcs4();
    const FoldedUtf8 *table = Table(diacritics);
    QByteArray folded(codePoints.size() * 4, Qt::Uninitialized);
    char *out = folded.data();
    for (const uint c : codePoints)
        out = AppendFolded(out, c, table, diacritics);
    folded.truncate(out - folded.data());
    return folded;
}

} // namespace TextFolding
