/*
 * Cuts a stored HTML text into an opening wrapper, a list of blocks and a closing wrapper, and
 * separately reduces markup to readable text. The split peels the font wrapper off both ends
 * first, then walks the body from one paragraph start to the next. Blocks keep their markup, and
 * visibleText() is what strips it.
 */
#include "UnitParagraphs.h"

#include <QRegularExpression>

namespace {

// The wrapper elements the texts put around their paragraphs.
const QRegularExpression &openingWrapper()
{
    static const QRegularExpression re(QStringLiteral(R"(^(?:\s*<font\b[^>]*>)*\s*)"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

// Matches the longest run of closing font tags and whitespace that reaches the end. Both wrapper
// patterns can match nothing, so a text without a wrapper yields empty strings.
const QRegularExpression &closingWrapper()
{
    static const QRegularExpression re(QStringLiteral(R"((?:\s*</font\s*>)*\s*$)"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

// The character required after the p keeps tags such as <pre> from counting as paragraphs.
const QRegularExpression &paragraphStart()
{
    static const QRegularExpression re(QStringLiteral(R"(<p[\s>])"), QRegularExpression::CaseInsensitiveOption);
    return re;
}

// Returns the position just past the closing tag, or the end of the text when the tag is missing
// or unfinished, so the caller's position moves forward on each pass.
qsizetype paragraphEnd(const QString &text, qsizetype from)
{
    const qsizetype close = text.indexOf(QLatin1String("</p"), from, Qt::CaseInsensitive);
    if (close < 0)
        return text.size();
    const qsizetype bracket = text.indexOf(QLatin1Char('>'), close);
    return bracket < 0 ? text.size() : bracket + 1;
}

} // namespace

UnitParagraphs UnitParagraphs::split(const QString &html)
{
    UnitParagraphs unit;
    unit.opening = openingWrapper().match(html).captured(0);
    const QString rest = html.mid(unit.opening.size());
    // Matched on what the opening left over, so the two wrappers cannot claim the same characters:
    // a text of spaces alone goes wholly to the opening.
    unit.closing = closingWrapper().match(rest).captured(0);
    const QString body = rest.left(rest.size() - unit.closing.size());
    qsizetype pos = 0;
    while (pos < body.size()) {
        const QRegularExpressionMatch next = paragraphStart().match(body, pos);
        const qsizetype start = next.hasMatch() ? next.capturedStart() : body.size();
        // For "<p>A</p> x <p>B</p>" the blocks are "<p>A</p>", "x" and "<p>B</p>"; whitespace
        // alone between paragraphs makes no block.
        const QString between = body.mid(pos, start - pos).trimmed();
        if (!between.isEmpty())
            unit.blocks.append(between);
        if (start >= body.size())
            break;
        pos = paragraphEnd(body, start);
        unit.blocks.append(body.mid(start, pos - start));
    }
    return unit;
}

QString visibleText(const QString &html)
{
    static const QRegularExpression lineBreak(QStringLiteral("<br\\s*/?>"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    static const QRegularExpression reference(QStringLiteral("&(#[0-9]+|#[xX][0-9a-fA-F]+|[a-zA-Z]+);"));
    QString text = html;
    // Must come before the tags are removed, or the words on either side of a line break would run
    // together.
    text.replace(lineBreak, QStringLiteral(" "));
    text.remove(tag);
    QString decoded;
    decoded.reserve(text.size());
    qsizetype pos = 0;
    // Decoding after tag removal keeps "&lt;b&gt;" as the visible text "<b>". The single pass
    // never rereads its own output, so "&amp;lt;" gives "&lt;".
    for (auto it = reference.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        decoded += QStringView(text).mid(pos, m.capturedStart() - pos);
        const QString name = m.captured(1);
        char32_t code = 0;
        if (name.startsWith(QLatin1String("#x"), Qt::CaseInsensitive))
            code = name.mid(2).toUInt(nullptr, 16);
        else if (name.startsWith(QLatin1Char('#')))
            code = name.mid(1).toUInt();
        else if (name == QLatin1String("amp"))
            code = '&';
        else if (name == QLatin1String("lt"))
            code = '<';
        else if (name == QLatin1String("gt"))
            code = '>';
        else if (name == QLatin1String("quot"))
            code = '"';
        else if (name == QLatin1String("apos"))
            code = '\'';
        else if (name == QLatin1String("nbsp"))
            code = ' ';
        // Code 0 stands for an unknown name or a number that failed to convert. Those, surrogates
        // and values past the Unicode range stay as written.
        if (code > 0 && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF))
            decoded += QString::fromUcs4(&code, 1);
        else
            decoded += m.captured(0);
        pos = m.capturedEnd();
    }
    decoded += QStringView(text).mid(pos);
    return decoded;
}
