#pragma once

#include <QByteArrayView>
#include <QString>

#include <array>
#include <stdexcept>
#include <type_traits>

// The text of a stored unit as the reader sees it on the page, walked once
// over the UTF-8 bytes: block elements and line breaks part words by one
// blank, inline tags join, entities are decoded, blank runs (line breaks and
// no-break spaces included) collapse to one blank, with none at either end.
// Text inside script, style and title elements and in comments is not shown.
namespace VisibleText {

// The bytes are not UTF-8.
class InvalidText : public std::runtime_error
{
public:
    InvalidText() : std::runtime_error("the unit's text is not valid UTF-8") {}
};

// The blanks that part words on the page: ASCII white space and the no-break space.
constexpr bool IsBlank(char32_t c)
{
    return c == U' ' || c == U'\t' || c == U'\n' || c == U'\r' || c == U'\f' || c == U'\v' || c == 0xA0;
}

namespace detail {

enum ByteClass : unsigned char { Plain, Blank, TagOpen, Entity, Lead2, Lead3, Lead4, Invalid };

constexpr std::array<ByteClass, 256> MakeByteClasses()
{
    std::array<ByteClass, 256> classes{};
    for (int b = 0; b < 256; ++b) {
        if (b < 0x80)
            classes[b] = Plain;
        else if (b >= 0xC2 && b <= 0xDF)
            classes[b] = Lead2;
        else if (b >= 0xE0 && b <= 0xEF)
            classes[b] = Lead3;
        else if (b >= 0xF0 && b <= 0xF4)
            classes[b] = Lead4;
        else
            classes[b] = Invalid;
    }
    for (const unsigned char blank : {' ', '\t', '\r', '\n', '\f', '\v'})
        classes[blank] = Blank;
    classes['<'] = TagOpen;
    classes['&'] = Entity;
    return classes;
}

inline constexpr std::array<ByteClass, 256> ByteClasses = MakeByteClasses();

// At '<': the position after the tag (or after the hidden element it opens),
// and whether it is a block element's. Null when '<' starts no tag and is text.
struct SkippedTag
{
    const char *after = nullptr;
    bool blockBreak = false;
};
SkippedTag SkipTag(const char *at, const char *end);

// At '&': the character and the position after the entity; '&' itself when
// no known entity starts here.
struct DecodedEntity
{
    const char *after = nullptr;
    char32_t c = 0;
};
DecodedEntity DecodeEntity(const char *at, const char *end);

inline bool IsContinuation(unsigned char b)
{
    return (b & 0xC0) == 0x80;
}

} // namespace detail

// Where a walk stands between two pieces of the text; a walk started there
// goes on exactly as the one that passed it.
struct WalkState
{
    qsizetype offset = 0;
    bool blank = false; // a blank is pending
    bool shown = false; // a character has been shown
};

struct NoCheckpoints
{
    static constexpr qsizetype Spacing = 0;
    void operator()(const WalkState &) const {}
};

// Calls sink(char32_t) for every character shown, a collapsed blank run as one
// U' '; sink returns false to stop the walk. Every Checkpoints::Spacing bytes
// or more, checkpoint(WalkState) is told where the walk stands. Throws InvalidText.
template <typename Sink, typename Checkpoint = NoCheckpoints>
void Walk(QByteArrayView html, Sink &&sink, WalkState start = {}, Checkpoint &&checkpoint = {})
{
    using namespace detail;
    constexpr qsizetype Spacing = std::decay_t<Checkpoint>::Spacing;
    const char *const begin = html.data();
    const char *p = begin + start.offset;
    const char *const end = begin + html.size();
    const char *nextCheckpoint = Spacing > 0 && end - p > Spacing ? p + Spacing : end;
    bool blank = start.blank;
    bool shown = start.shown;
    const auto put = [&](char32_t c) -> bool {
        if (blank) {
            blank = false;
            if (shown && !sink(U' '))
                return false;
        }
        shown = true;
        return sink(c);
    };
    while (p < end) {
        if constexpr (Spacing > 0) {
            if (p >= nextCheckpoint) {
                checkpoint(WalkState{p - begin, blank, shown});
                nextCheckpoint = end - p > Spacing ? p + Spacing : end;
            }
        }
        const auto b = static_cast<unsigned char>(*p);
        char32_t c = 0;
        const ByteClass byteClass = ByteClasses[b];
        if (byteClass == Plain) {
            // Runs of plain ASCII are most of every text.
            if (!put(b))
                return;
            while (++p < end && ByteClasses[static_cast<unsigned char>(*p)] == Plain) {
                if (!sink(char32_t(static_cast<unsigned char>(*p))))
                    return;
            }
            continue;
        } else if (byteClass == Blank) {
            blank = true;
            ++p;
            continue;
        } else if (byteClass == Lead3) {
            if (end - p < 3 || !IsContinuation(p[1]) || !IsContinuation(p[2]))
                throw InvalidText();
            c = (char32_t(b & 0x0F) << 12) | (char32_t(p[1] & 0x3F) << 6) | (p[2] & 0x3F);
            if (c < 0x800 || (c >= 0xD800 && c <= 0xDFFF))
                throw InvalidText();
            p += 3;
        } else if (byteClass == Lead2) {
            if (end - p < 2 || !IsContinuation(p[1]))
                throw InvalidText();
            c = (char32_t(b & 0x1F) << 6) | (p[1] & 0x3F);
            p += 2;
            if (c == 0xA0) {
                blank = true;
                continue;
            }
        } else if (byteClass == TagOpen) {
            const SkippedTag tag = SkipTag(p, end);
            if (tag.after) {
                blank = blank || tag.blockBreak;
                p = tag.after;
                continue;
            }
            c = U'<';
            ++p;
        } else if (byteClass == Entity) {
            const DecodedEntity entity = DecodeEntity(p, end);
            c = entity.c;
            p = entity.after;
            if (IsBlank(c)) {
                blank = true;
                continue;
            }
        } else if (byteClass == Lead4) {
            if (end - p < 4 || !IsContinuation(p[1]) || !IsContinuation(p[2]) || !IsContinuation(p[3]))
                throw InvalidText();
            c = (char32_t(b & 0x07) << 18) | (char32_t(p[1] & 0x3F) << 12) | (char32_t(p[2] & 0x3F) << 6)
                | (p[3] & 0x3F);
            if (c < 0x10000 || c > 0x10FFFF)
                throw InvalidText();
            p += 4;
        } else {
            throw InvalidText();
        }
        if (!put(c))
            return;
    }
}

// The whole visible text, for tests and exports.
QString Of(QByteArrayView html);

} // namespace VisibleText
