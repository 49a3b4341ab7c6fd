#pragma once

#include <QByteArray>
#include <QStringView>

#include <cstdint>
#include <cstring>

// How the text search compares letters: letter case folded over all of
// Unicode (Đ = đ, Ā = ā), ṁ and ṃ one letter, curly quotes as straight ones,
// soft hyphens and zero-width characters dropped.
// Ignoring diacritics also turns every letter into its base letter
// (đ → d, ā → a, ṅ → n, ừ → u) and drops combining marks.
namespace TextFolding {

enum class Diacritics { Keep, Ignore };

// A folded character of the Basic Multilingual Plane as UTF-8: `size` bytes
// of `bytes`, none when the character is dropped. Copying all three bytes and
// advancing by `size` appends it without a branch.
struct FoldedUtf8
{
    char bytes[3];
    std::uint8_t size;
};

// 65,536 entries, one per BMP code point; built once, on first use.
const FoldedUtf8 *Table(Diacritics diacritics);

// The folded code point; 0 when the character is dropped.
char32_t Fold(char32_t c, Diacritics diacritics);

// Appends the UTF-8 of a folded character beyond the basic plane (rare, so
// not in the table); room for four bytes is needed.
char *AppendFoldedSupplementary(char *out, char32_t c, Diacritics diacritics);

// Appends the UTF-8 of the folded character; room for four bytes is needed.
inline char *AppendFolded(char *out, char32_t c, const FoldedUtf8 *table, Diacritics diacritics)
{
    if (c >= 0x10000)
        return AppendFoldedSupplementary(out, c, diacritics);
    const FoldedUtf8 &folded = table[c];
    std::memcpy(out, folded.bytes, sizeof folded.bytes);
    return out + folded.size;
}

// The folded UTF-8 of a typed text, composed first (NFC) so that a letter
// typed as base and marks finds the same letter stored precomposed.
QByteArray FoldedUtf8Of(QStringView text, Diacritics diacritics);

} // namespace TextFolding
