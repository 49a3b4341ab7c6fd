/*
 * Turns HTML into the plain text a reader would see, and folds text into a form for comparing. Of
 * walks the string once: tags become line breaks, blanks or nothing, character references go
 * through Entity, and what is left goes to a Writer, which settles blanks and empty lines as the
 * characters arrive. Comparable is a separate step that works on any text, so both sides of a
 * comparison have to pass through it.
 */
#include "PassageText.h"

#include <QHash>
#include <QStringList>

namespace PassageText {

namespace {

// Expects a lower-case name without slash or attributes, as Of cuts it.
bool IsBlockTag(const QString &name)
{
    static const QStringList blocks{
        QStringLiteral("p"),  QStringLiteral("br"), QStringLiteral("div"), QStringLiteral("tr"),
        QStringLiteral("li"), QStringLiteral("h1"), QStringLiteral("h2"),  QStringLiteral("h3"),
        QStringLiteral("h4"), QStringLiteral("h5"), QStringLiteral("h6"),  QStringLiteral("blockquote"),
        QStringLiteral("table"), QStringLiteral("td")};
    return blocks.contains(name);
}

// Takes what stands between "&" and ";" and returns an empty string for what it does not know,
// which tells Of to keep the "&" as text. For example "#x1E43" is read as hexadecimal and gives
// "ṃ", "#233" as decimal and gives "é".
QString Entity(const QString &name)
{
    static const QHash<QString, QString> named{
        {QStringLiteral("amp"), QStringLiteral("&")},   {QStringLiteral("lt"), QStringLiteral("<")},
        {QStringLiteral("gt"), QStringLiteral(">")},    {QStringLiteral("quot"), QStringLiteral("\"")},
        {QStringLiteral("apos"), QStringLiteral("'")},  {QStringLiteral("nbsp"), QStringLiteral(" ")},
        {QStringLiteral("ndash"), QStringLiteral("–")}, {QStringLiteral("mdash"), QStringLiteral("—")},
        {QStringLiteral("lsquo"), QStringLiteral("‘")}, {QStringLiteral("rsquo"), QStringLiteral("’")},
        {QStringLiteral("ldquo"), QStringLiteral("“")}, {QStringLiteral("rdquo"), QStringLiteral("”")},
        {QStringLiteral("hellip"), QStringLiteral("…")}};
    if (name.startsWith(QLatin1Char('#'))) {
        bool ok = false;
        const uint code = name.size() > 1 && (name.at(1) == QLatin1Char('x') || name.at(1) == QLatin1Char('X'))
                              ? name.mid(2).toUInt(&ok, 16)
                              : name.mid(1).toUInt(&ok, 10);
        // Zero, numbers past the end of Unicode and lone surrogates are no characters.
        if (!ok || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return {};
        const char32_t point = code;
        return QString::fromUcs4(&point, 1);
    }
    return named.value(name);
}

// Collects text, one blank for any run of white space, lines kept apart.
class Writer
{
public:
    void text(QChar c)
    {
        if (c.isSpace()) {
            // A blank is only noted here and written before the next visible character, so lines
            // neither start nor end with one: " a  b " becomes "a b".
            m_blank = !m_line.isEmpty();
            return;
        }
        if (m_blank)
            m_line += QLatin1Char(' ');
        m_blank = false;
        m_line += c;
    }
    void text(const QString &s)
    {
        for (const QChar c : s)
            text(c);
    }
    void lineBreak()
    {
        // Lets through one empty line between texts at most and none at the top: "a<br><br><br>b"
        // gives "a", one empty line and "b".
        if (!m_line.isEmpty() || (!m_lines.isEmpty() && !m_lines.last().isEmpty()))
            m_lines << m_line;
        m_line.clear();
        m_blank = false;
    }
    QString result()
    {
        // Moves the last line, which may have had no break after it, into the list before the
        // empty lines at the end are dropped.
        lineBreak();
        while (!m_lines.isEmpty() && m_lines.last().isEmpty())
            m_lines.removeLast();
        return m_lines.join(QLatin1Char('\n'));
    }

private:
    QStringList m_lines;
    QString m_line;
    bool m_blank = false;
};

} // namespace

QString Of(const QString &html)
{
    Writer out;
    const qsizetype size = html.size();
    for (qsizetype i = 0; i < size;) {
        const QChar c = html.at(i);
        if (c == QLatin1Char('<')) {
            // A "<" that is never closed ends the text there.
            const qsizetype close = html.indexOf(QLatin1Char('>'), i + 1);
            if (close < 0)
                break;
            QString tag = html.mid(i + 1, close - i - 1).trimmed().toLower();
            const bool closing = tag.startsWith(QLatin1Char('/'));
            if (closing)
                tag.remove(0, 1);
            qsizetype nameEnd = 0;
            // The name stops at the first character that is no letter or digit, so "br/" gives
            // "br" and "p class=..." gives "p". A comment or doctype gives an empty name and is
            // dropped.
            while (nameEnd < tag.size() && tag.at(nameEnd).isLetterOrNumber())
                ++nameEnd;
            const QString name = tag.left(nameEnd);
            i = close + 1;
            // What a script, style or title holds is never shown.
            if (!closing && (name == QLatin1String("script") || name == QLatin1String("style")
                             || name == QLatin1String("title"))) {
                const qsizetype end = html.indexOf(QStringLiteral("</") + name, i, Qt::CaseInsensitive);
                // If the end tag has no ">", indexOf gives -1 and i becomes 0; the check below
                // then goes to the end instead of starting over.
                i = end < 0 ? size : html.indexOf(QLatin1Char('>'), end) + 1;
                if (i <= 0)
                    i = size;
                continue;
            }
            // Cells of a row stay on one line with a blank between them; the row's tr tag breaks
            // the line.
            if (name == QLatin1String("td") && !closing)
                out.text(QLatin1Char(' '));
            else if (IsBlockTag(name) && name != QLatin1String("td"))
                out.lineBreak();
            continue;
        }
        if (c == QLatin1Char('&')) {
            const qsizetype semicolon = html.indexOf(QLatin1Char(';'), i + 1);
            // Keeps an "&" in running text from pairing with a distant semicolon. The longest
            // numeric form, "&#x10FFFF;", has its semicolon 9 places on and still fits.
            if (semicolon > i && semicolon - i <= 10) {
                const QString decoded = Entity(html.mid(i + 1, semicolon - i - 1));
                if (!decoded.isEmpty()) {
                    out.text(decoded);
                    i = semicolon + 1;
                    continue;
                }
            }
        }
        // A byte order mark shows nothing and is not white space to Qt, so it would stay inside a
        // word.
        if (c != QChar(0xFEFF))
            out.text(c);
        ++i;
    }
    return out.result();
}

QString Comparable(const QString &text)
{
    QString folded;
    folded.reserve(text.size());
    for (const QChar c : text) {
        if (c.isSpace())
            continue;
        const QChar lower = c.toLower();
        // Lower case comes first, so that a capital "Ṁ" also ends as "ṃ": "Evaṁ me" becomes
        // "evaṃme".
        folded += lower == QChar(0x1E41) ? QChar(0x1E43) : lower; // ṁ as ṃ
    }
    return folded;
}

} // namespace PassageText
