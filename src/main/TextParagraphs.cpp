/*
 * Turns stored HTML into a flat list of paragraphs in document order, then answers questions about
 * numbers and rule starts from that list alone. The parser goes through the bytes once: run()
 * passes the stretch before each '<' to addText() and the tag itself to tag(), which opens and
 * closes paragraphs and counts table rows and cells. closeParagraph() is where an entry is made,
 * from the state gathered since openParagraph(). The index in the list identifies a paragraph, so
 * a change in which tags open or close one shifts the indexes after it.
 */
#include "TextParagraphs.h"

#include <QRegularExpression>

namespace {

// Elements whose start or end closes an open paragraph, as an HTML parser does.
bool closesParagraph(const QByteArray &tag)
{
    static const QList<QByteArray> blocks = {"blockquote", "div", "table", "tr", "td", "th", "tbody", "ul", "ol",
                                             "li", "h1", "h2", "h3", "h4", "h5", "h6", "pre", "hr"};
    return blocks.contains(tag);
}

// Both "&#65;" and "&#x41;" give "A". An unknown name or a malformed number gives an empty string,
// which decodeText() takes as no entity.
QString decodeEntity(const QByteArray &name)
{
    if (name.startsWith("#x") || name.startsWith("#X")) {
        bool ok = false;
        const uint code = name.mid(2).toUInt(&ok, 16);
        return ok ? QString::fromUcs4(reinterpret_cast<const char32_t *>(&code), 1) : QString();
    }
    if (name.startsWith('#')) {
        bool ok = false;
        const uint code = name.mid(1).toUInt(&ok);
        return ok ? QString::fromUcs4(reinterpret_cast<const char32_t *>(&code), 1) : QString();
    }
    static const QHash<QByteArray, QString> named = {
        {"amp", QStringLiteral("&")},  {"lt", QStringLiteral("<")},   {"gt", QStringLiteral(">")},
        {"quot", QStringLiteral("\"")}, {"apos", QStringLiteral("'")}, {"nbsp", QStringLiteral(" ")},
    };
    return named.value(name);
}

// Text between tags, entities decoded.
QString decodeText(const QByteArray &raw)
{
    QString text;
    qsizetype start = 0;
    while (start < raw.size()) {
        const qsizetype amp = raw.indexOf('&', start);
        if (amp < 0) {
            text += QString::fromUtf8(raw.mid(start));
            break;
        }
        text += QString::fromUtf8(raw.mid(start, amp - start));
        const qsizetype semicolon = raw.indexOf(';', amp);
        // The semicolon must lie within 10 bytes of the ampersand, so a bare "&" does not swallow
        // text up to a distant one. The first test also covers a search that found nothing.
        const QString decoded = semicolon > amp && semicolon - amp <= 10 ? decodeEntity(raw.mid(amp + 1, semicolon - amp - 1))
                                                                        : QString();
        if (decoded.isEmpty()) {
            // Only the ampersand is consumed and the rest is read again as text: "A & B; C" comes
            // out unchanged, since " B" is no entity name.
            text += QLatin1Char('&');
            start = amp + 1;
        } else {
            text += decoded;
            start = semicolon + 1;
        }
    }
    return text;
}

int leadingNumber(const QByteArray &innerHtml)
{
    // The number and its full stop must both stand inside the opening bold element: "<b>494.</b>
    // text" gives 494, "<b>494</b>. text" gives 0.
    static const QRegularExpression numbered(QStringLiteral("^\\s*<b>\\s*(\\d{1,5})\\.\\s*</b>"),
                                             QRegularExpression::CaseInsensitiveOption);
    // Latin-1 maps each byte to one character, so cutting at 40 bytes is harmless even within a
    // UTF-8 sequence; the pattern needs only ASCII.
    const QRegularExpressionMatch match = numbered.match(QString::fromLatin1(innerHtml.left(40)));
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

class Parser
{
public:
    explicit Parser(const QByteArray &html) : m_html(html) {}

    QList<TextParagraph> run()
    {
        qsizetype at = 0;
        while (at < m_html.size()) {
            const qsizetype open = m_html.indexOf('<', at);
            if (open < 0) {
                addText(at, m_html.size());
                break;
            }
            addText(at, open);
            at = tag(open);
        }
        // A last paragraph without an end tag is still recorded.
        closeParagraph(m_html.size());
        return m_paragraphs;
    }

private:
    void addText(qsizetype from, qsizetype to)
    {
        // Text outside a paragraph is dropped, so a table cell without a <p> adds no entry.
        if (m_open && to > from)
            m_text += decodeText(m_html.mid(from, to - from));
    }

    // Reads the tag at `open`; returns where the text after it begins.
    qsizetype tag(qsizetype open)
    {
        // A comment is skipped as a whole because it may hold '>' or tags of its own. One that is
        // never closed takes the rest of the text.
        if (m_html.mid(open, 4) == "<!--") {
            const qsizetype end = m_html.indexOf("-->", open + 4);
            return end < 0 ? m_html.size() : end + 3;
        }
        const qsizetype close = m_html.indexOf('>', open);
        if (close < 0)
            return m_html.size();
        const bool ending = open + 1 < m_html.size() && m_html.at(open + 1) == '/';
        qsizetype nameEnd = open + (ending ? 2 : 1);
        while (nameEnd < close && std::isalnum(static_cast<unsigned char>(m_html.at(nameEnd))))
            ++nameEnd;
        const QByteArray name = m_html.mid(open + (ending ? 2 : 1), nameEnd - open - (ending ? 2 : 1)).toLower();
        const QByteArray attributes = m_html.mid(nameEnd, close - nameEnd);
        // The content of these elements is jumped over so that it is not read as tags or text. The
        // position returned is that of the end tag, which the next call steps past.
        if (name == "script" || name == "style") {
            if (ending)
                return close + 1;
            const qsizetype end = m_html.indexOf("</" + name, close);
            return end < 0 ? m_html.size() : end;
        }
        if (name == "p") {
            if (ending) {
                // A stray end tag stands for an empty paragraph.
                if (!m_open)
                    openParagraph(open, {});
                closeParagraph(open);
            } else {
                // A new <p> ends the one before it: "<p>a<p>b" gives two paragraphs.
                closeParagraph(open);
                openParagraph(close + 1, attributes);
            }
        } else if (closesParagraph(name)) {
            // The paragraph is closed before the counters below move, so one left open at the end
            // of a cell is still recorded in that cell.
            closeParagraph(open);
            // Counting restarts with each table: the first row becomes 0 and its first cell 0, so
            // the second cell of the second row is row 1, column 1.
            if (!ending && name == "table")
                m_row = -1;
            if (!ending && name == "tr") {
                ++m_row;
                m_column = -1;
            }
            if (!ending && (name == "td" || name == "th"))
                ++m_column;
            if (ending && name == "table")
                m_row = m_column = -1;
        } else if (name == "br" && m_open) {
            // A blank keeps the words on either side of a line break apart; simplified() later
            // folds any extra ones.
            m_text += QLatin1Char(' ');
        }
        return close + 1;
    }

    void openParagraph(qsizetype contentStart, const QByteArray &attributes)
    {
        m_open = true;
        m_contentStart = contentStart;
        // A title line is recognised only by a font size among the attributes of its own <p>.
        m_heading = attributes.toLower().contains("font-size");
        m_text.clear();
    }

    void closeParagraph(qsizetype contentEnd)
    {
        if (!m_open)
            return;
        m_open = false;
        TextParagraph paragraph;
        paragraph.text = m_text.simplified();
        paragraph.heading = m_heading;
        // The number opening a title belongs to the title, so it must not count as a paragraph
        // number.
        if (!m_heading)
            paragraph.number = leadingNumber(m_html.mid(m_contentStart, contentEnd - m_contentStart));
        paragraph.row = m_row;
        paragraph.column = m_row < 0 ? -1 : m_column;
        m_paragraphs.append(paragraph);
    }

    // A reference, not a copy: the bytes must outlive the parser.
    const QByteArray &m_html;
    QList<TextParagraph> m_paragraphs;
    bool m_open = false;
    bool m_heading = false;
    qsizetype m_contentStart = 0;
    QString m_text;
    int m_row = -1;
    int m_column = -1;
};

bool inColumn(const TextParagraph &paragraph, int column)
{
    return column < 0 || paragraph.column == column;
}

// "2. Ratanasikkhāpadaṃ": a rule's title; "9. Ratanavaggo", "5. Pācittiyakaṇḍaṃ",
// "8. Adhikaraṇasamathā" and "1. Pārājikakaṇḍaṃ (bhikkhunīvibhaṅgo)" are not.
bool isPaliRuleTitle(const TextParagraph &paragraph)
{
    static const QRegularExpression numbered(QStringLiteral("^\\d+\\.\\s+(\\S.*)$"));
    static const QRegularExpression section(QStringLiteral("(vaggo|kaṇḍaṃ|samathā)$"));
    if (!paragraph.heading)
        return false;
    const QRegularExpressionMatch match = numbered.match(paragraph.text);
    if (!match.hasMatch())
        return false;
    QString name = match.captured(1);
    // A remark in brackets is cut off first so that the section pattern can match at the end of
    // the name. Without a bracket indexOf() gives -1, and left(-1) returns the whole string.
    name = name.left(name.indexOf(QLatin1Char('('))).trimmed();
    return !name.isEmpty() && !section.match(name).hasMatch();
}

bool isVietnameseRuleTitle(const TextParagraph &paragraph)
{
    // A number standing alone, such as "5.", also counts as a rule title.
    static const QRegularExpression numbered(QStringLiteral("^\\d+\\.(\\s|$)"));
    static const QRegularExpression section(QStringLiteral("^\\d+\\.\\s*PHẨM"), QRegularExpression::CaseInsensitiveOption);
    return paragraph.heading && numbered.match(paragraph.text).hasMatch() && !section.match(paragraph.text).hasMatch();
}

bool endsPaliRule(const TextParagraph &paragraph)
{
    static const QRegularExpression end(QStringLiteral("sikkhāpadaṃ niṭṭhitaṃ\\.?$"));
    return end.match(paragraph.text).hasMatch();
}

} // namespace

TextParagraphs TextParagraphs::parse(const QByteArray &storedHtml)
{
    TextParagraphs text;
    text.m_paragraphs = Parser(storedHtml).run();
    return text;
}

int TextParagraphs::paragraphNumbered(int number) const
{
    // Number 0 marks paragraphs without one, so a search for it would wrongly match the first of
    // these.
    if (number <= 0)
        return -1;
    for (int index = 0; index < size(); ++index) {
        if (m_paragraphs.at(index).number == number)
            return index;
    }
    return -1;
}

int TextParagraphs::numberInForce(int paragraph) const
{
    if (paragraph < 0 || paragraph >= size())
        return 0;
    const int column = m_paragraphs.at(paragraph).column;
    // The walk back skips other columns, so a Pali paragraph following 494 in its column gets 494
    // even when Vietnamese paragraphs lie between. Text outside a table has column -1 and counts
    // as a column of its own.
    for (int index = paragraph; index >= 0; --index) {
        const TextParagraph &before = m_paragraphs.at(index);
        if (before.column == column && before.number > 0)
            return before.number;
    }
    return 0;
}

QList<int> TextParagraphs::numbers() const
{
    QList<int> numbers;
    for (const TextParagraph &paragraph : m_paragraphs) {
        if (paragraph.number > 0)
            numbers.append(paragraph.number);
    }
    return numbers;
}

QList<int> TextParagraphs::ruleStarts(Script script, int column) const
{
    QList<int> starts;
    for (int index = 0; index < size(); ++index) {
        const TextParagraph &paragraph = m_paragraphs.at(index);
        if (inColumn(paragraph, column)
            && (script == Script::Pali ? isPaliRuleTitle(paragraph) : isVietnameseRuleTitle(paragraph)))
            starts.append(index);
    }
    // Titles, if there are any, decide alone. Vietnamese has no second way, so its list may be
    // empty.
    if (!starts.isEmpty() || script == Script::Vietnamese)
        return starts;
    // True at the start so that the first numbered paragraph begins a rule. With paragraphs 1, 2,
    // an ending line and 3, the starts are those numbered 1 and 3.
    bool ruleEnded = true;
    for (int index = 0; index < size(); ++index) {
        const TextParagraph &paragraph = m_paragraphs.at(index);
        if (!inColumn(paragraph, column))
            continue;
        if (paragraph.number > 0 && ruleEnded) {
            starts.append(index);
            ruleEnded = false;
        }
        // Tested after the start, so a numbered paragraph that also ends its rule lets the next
        // numbered one begin another.
        if (endsPaliRule(paragraph))
            ruleEnded = true;
    }
    return starts;
}
