/*
 * Holds the parts of the walk that deal with markup. Walk, in the header, calls SkipTag at each
 * '<' it meets and DecodeEntity at each '&', then goes on from the position they return, which
 * lies past the character they were given. Markup is read leniently: what forms no tag or known
 * entity stays as text, and a tag or comment left open runs to the end of the bytes. Of() collects
 * what the walk shows into one string.
 */
#include "VisibleText.h"

#include <QChar>

#include <cstring>
#include <string_view>

namespace VisibleText {
namespace detail {

namespace {

bool isAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isAsciiAlnum(char c)
{
    return isAsciiLetter(c) || (c >= '0' && c <= '9');
}

char lowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c;
}

// Elements the page lays out as blocks of their own, and the line break.
bool isBlockElement(std::string_view name)
{
    // Compared exactly, so the name must already be in lower case, as SkipTag makes it.
    static constexpr std::string_view blocks[] = {
        "address", "article", "aside", "blockquote", "body", "br", "caption", "center", "dd", "details",
        "dir", "div", "dl", "dt", "fieldset", "figcaption", "figure", "footer", "form", "h1", "h2", "h3",
        "h4", "h5", "h6", "head", "header", "hr", "html", "legend", "li", "main", "menu", "nav", "ol",
        "option", "p", "pre", "section", "summary", "table", "tbody", "td", "tfoot", "th", "thead", "tr", "ul"};
    for (const std::string_view block : blocks) {
        if (block == name)
            return true;
    }
    return false;
}

bool isHiddenElement(std::string_view name)
{
    // None of these is in the block list, so the words around such an element are joined:
    // "a<style>x</style>b" reads "ab".
    return name == "script" || name == "style" || name == "title" || name == "template";
}

const char *find(const char *from, const char *end, std::string_view what)
{
    // The text looked for must not be empty. After a false start the search goes on one byte
    // later, so "-->" is found inside "--->".
    while (end - from >= static_cast<qsizetype>(what.size())) {
        const auto *hit = static_cast<const char *>(std::memchr(from, what.front(), end - from));
        if (!hit || end - hit < static_cast<qsizetype>(what.size()))
            return nullptr;
        if (std::memcmp(hit, what.data(), what.size()) == 0)
            return hit;
        from = hit + 1;
    }
    return nullptr;
}

// After the '>' that closes a tag whose name ends at `from`; attribute values
// quoted right after their '=' may hold '>'.
const char *afterTagEnd(const char *from, const char *end)
{
    char quote = 0;
    char previous = 0; // the last character that is not a blank
    for (; from < end; ++from) {
        const char c = *from;
        if (quote) {
            if (c == quote)
                quote = 0;
            continue;
        }
        if (c == '>')
            return from + 1;
        // A quote counts only after '=', blanks between them allowed. The '>' in title="a>b" is
        // skipped, while a stray apostrophe in a tag cannot swallow the text after it.
        if ((c == '"' || c == '\'') && previous == '=')
            quote = c;
        if (!IsBlank(static_cast<unsigned char>(c)))
            previous = c;
    }
    return end;
}

// After the end tag of a hidden element, found without regard to letter case.
const char *afterEndTag(const char *from, const char *end, std::string_view name)
{
    for (const char *at = from; (at = find(at, end, "</")) != nullptr; at += 2) {
        const char *n = at + 2;
        // Any later "</" would have even less room for the name, so the element stays open to the
        // end.
        if (end - n < static_cast<qsizetype>(name.size()))
            return end;
        bool same = true;
        for (size_t i = 0; i < name.size() && same; ++i)
            same = lowerAscii(n[i]) == name[i];
        // The name must end here: "</styles>" does not close a style element.
        if (same && (end - n == static_cast<qsizetype>(name.size()) || !isAsciiAlnum(n[name.size()])))
            return afterTagEnd(n + name.size(), end);
    }
    return end;
}

struct NamedEntity
{
    std::string_view name;
    char32_t c;
};

// Names match by exact letter case. A decoded no-break space counts as a blank in Walk.
constexpr NamedEntity NamedEntities[] = {
    {"amp", U'&'},     {"lt", U'<'},       {"gt", U'>'},       {"quot", U'"'},     {"apos", U'\''},
    {"nbsp", 0xA0},    {"ndash", 0x2013},  {"mdash", 0x2014},  {"lsquo", 0x2018},  {"rsquo", 0x2019},
    {"ldquo", 0x201C}, {"rdquo", 0x201D},  {"hellip", 0x2026}, {"laquo", 0xAB},    {"raquo", 0xBB},
    {"middot", 0xB7},  {"bull", 0x2022},   {"copy", 0xA9},     {"reg", 0xAE},      {"deg", 0xB0},
    {"times", 0xD7},    {"shy", 0xAD},
};

const char *decodeNumeric(const char *digits, const char *end, char32_t &c)
{
    const bool hex = digits < end && (*digits == 'x' || *digits == 'X');
    const char *p = hex ? digits + 1 : digits;
    const char *const first = p;
    char32_t value = 0;
    // Eight digits at most keep the value within 32 bits, as hexadecimal FFFFFFFF just fits.
    for (; p < end && p - first < 8; ++p) {
        int digit = -1;
        if (*p >= '0' && *p <= '9')
            digit = *p - '0';
        else if (hex && lowerAscii(*p) >= 'a' && lowerAscii(*p) <= 'f')
            digit = lowerAscii(*p) - 'a' + 10;
        if (digit < 0)
            break;
        value = value * (hex ? 16 : 10) + char32_t(digit);
    }
    // Without a digit there is no entity, and DecodeEntity leaves the '&' as text.
    if (p == first)
        return nullptr;
    // Zero, surrogates and values beyond Unicode become the replacement character, so the sink
    // gets only real code points.
    const bool valid = value != 0 && value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF);
    c = valid ? value : 0xFFFD;
    return p < end && *p == ';' ? p + 1 : p;
}

} // namespace

SkippedTag SkipTag(const char *at, const char *end)
{
    const char *p = at + 1;
    if (p == end)
        return {};
    if (*p == '!') {
        // Comments need a search of their own, because a '>' inside one does not end it.
        if (end - p >= 3 && p[1] == '-' && p[2] == '-') {
            const char *close = find(p + 3, end, "-->");
            return {close ? close + 3 : end, false};
        }
        return {afterTagEnd(p, end), false};
    }
    if (*p == '?')
        return {afterTagEnd(p, end), false};
    const bool closing = *p == '/';
    if (closing)
        ++p;
    // In "a < b" or "<3" the '<' starts no tag; the null position makes Walk show it.
    if (p == end || !isAsciiLetter(*p))
        return {};
    char name[12];
    size_t length = 0;
    // Longer names are read to their end but stored only up to 12 characters; the listed names are
    // shorter, so a cut one equals none of them.
    for (; p < end && isAsciiAlnum(*p); ++p) {
        if (length < sizeof name)
            name[length++] = lowerAscii(*p);
    }
    const std::string_view tagName(name, length);
    const bool blockBreak = isBlockElement(tagName);
    const char *after = afterTagEnd(p, end);
    // Only an opening tag hides what follows; a stray end tag is just skipped.
    if (!closing && isHiddenElement(tagName))
        return {afterEndTag(after, end, tagName), blockBreak};
    return {after, blockBreak};
}

DecodedEntity DecodeEntity(const char *at, const char *end)
{
    // Only the '&' is used up, so the letters after it are read as usual: "R&D" stays "R&D".
    const DecodedEntity literal{at + 1, U'&'};
    const char *p = at + 1;
    if (p < end && *p == '#') {
        char32_t c = 0;
        const char *after = decodeNumeric(p + 1, end, c);
        return after ? DecodedEntity{after, c} : literal;
    }
    const char *const nameStart = p;
    while (p < end && p - nameStart < 8 && isAsciiAlnum(*p))
        ++p;
    // Unlike a numeric entity, a named one needs its semicolon.
    if (p == nameStart || p == end || *p != ';')
        return literal;
    const std::string_view name(nameStart, static_cast<size_t>(p - nameStart));
    for (const NamedEntity &entity : NamedEntities) {
        if (entity.name == name)
            return {p + 1, entity.c};
    }
    return literal;
}

} // namespace detail

QString Of(QByteArrayView html)
{
    QString text;
    text.reserve(html.size());
    Walk(html, [&text](char32_t c) {
        if (QChar::requiresSurrogates(c)) {
            text += QChar(QChar::highSurrogate(c));
            text += QChar(QChar::lowSurrogate(c));
        } else {
            text += QChar(char16_t(c));
        }
        return true;
    });
    return text;
}

} // namespace VisibleText
