/*
 * Splits the entry into trimmed lines and writes each one as HTML according to its first
 * character. What a line opens or closes also depends on the first character of the line after it,
 * so the main loop passes both to PageWriter::addLine. PageWriter carries the open list depth and
 * a nesting flag from line to line, which means lines must be added in entry order. The colours,
 * the margin and the nesting of tags written here are what the selectors in EntryLook.cpp match,
 * so the two change together.
 */
#include "EntryRenderer.h"

#include "shared/Functions.h"

#include <QStringList>

#include <algorithm>

namespace {

// The entry passes through a text holder that yields at most this many
// characters of a line.
constexpr qsizetype MaxLineLength = 4096;

// Lines end at CR LF, a lone CR or a lone LF; a break at the very end starts no line.
QStringList entryLines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        // The limit is applied before trimming, so leading blanks count towards it, and what lies
        // past it is dropped rather than carried to another line.
        lines.append(TrimBlanksAndControls(QStringView(text).mid(start, qMin(i - start, MaxLineLength))));
        // CR LF counts as one break: "a\r\n\r\nb" gives "a", an empty line and "b", not three
        // empty lines.
        if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines.append(TrimBlanksAndControls(QStringView(text).mid(start, qMin(n - start, MaxLineLength))));
    return lines;
}

// An empty line gives the null character, the same value the last line gets as its next marker; it
// matches none of the marker tests.
QChar markerOf(const QString &line)
{
    return line.isEmpty() ? QChar() : line.at(0);
}

// Lists open and close by the next-marker rules of each line. Besides, so that
// an entry of several records (a form of several lemmas) never indents further
// with each one, a record's "@" line first closes every list the record before
// it left open, and a title line closes the lists below the record's own.
class PageWriter
{
public:
    void add(const QString &line)
    {
        // Depth follows only lines that are exactly a list tag, so a list tag must be added as a
        // line of its own. An entry line passed through unchanged is counted too.
        if (line == QLatin1String("<ul>"))
            ++m_depth;
        else if (line == QLatin1String("</ul>"))
            m_depth = std::max(0, m_depth - 1);
        m_lines.append(line);
    }
    void addTimes(const QString &line, int times)
    {
        for (int i = 0; i < times; ++i)
            add(line);
    }
    void addLine(const QString &line, QChar next);
    QString page() const { return m_lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"); }

private:
    void addBullet(const QString &t, QChar next);
    void addMeaning(const QString &t, const QString &h, const QString &a, QChar next);
    void addExample(const QString &h, const QString &a, QChar next);
    void closeListsDownTo(int depth);

    QStringList m_lines;
    // True while the "-" and "=" lines belong to a "!" group; it decides their markup and how many
    // lists they close.
    bool m_nested = false;
    int m_depth = 0;
    bool m_inRecord = false;
};

// Does nothing when the depth is already at or below the target; the nesting flag is cleared only
// when a list is really closed.
void PageWriter::closeListsDownTo(int depth)
{
    if (m_depth <= depth)
        return;
    addTimes(QStringLiteral("</ul>"), m_depth - depth);
    m_nested = false;
}

void PageWriter::addLine(const QString &line, QChar next)
{
    const QChar marker = markerOf(line);
    const QString t = line.mid(1);
    // The text splits at its first "+" only: "=a+b+c" gives h "a" and a "b+c". Without a "+" all
    // of it is h.
    const qsizetype plus = t.indexOf(QLatin1Char('+'));
    const QString h = plus < 0 ? t : t.left(plus);
    const QString a = plus < 0 ? QString() : t.mid(plus + 1);
    switch (marker.unicode()) {
    case '@':
        if (m_inRecord)
            closeListsDownTo(0);
        m_inRecord = true;
        add(QStringLiteral("<em>") + t + QStringLiteral("<br /></em>"));
        add(QStringLiteral("<ul>"));
        break;
    case '*':
        m_nested = false;
        add(QStringLiteral("<li><P STYLE=\"margin-top: 0.2in\">"));
        add(QStringLiteral("<b><i>") + t + QStringLiteral("<br /></b></i></P>"));
        // Consecutive "*" lines stay siblings in one list; only the last of them opens a list for
        // what follows.
        if (next != QLatin1Char('*'))
            add(QStringLiteral("<ul>"));
        break;
    case '!':
        addBullet(t, next);
        break;
    case '-':
        addMeaning(t, h, a, next);
        break;
    case '=':
        addExample(h, a, next);
        break;
    case '#':
        // Depth 1 is the list the "@" line opened, so the title stands inside the record but
        // outside its groups.
        closeListsDownTo(1);
        add(QStringLiteral("<font color=\"#004586\">"));
        add(QStringLiteral("<br><b><i><u>") + t + QStringLiteral(": </u><br/></i></b></font>"));
        break;
    default:
        add(line);
        break;
    }
}

void PageWriter::addBullet(const QString &t, QChar next)
{
    add(QStringLiteral("<li><font color=\"#cc0000\">"));
    add(QStringLiteral("<b><i>") + t + QStringLiteral("<br /></i></b></font>"));
    // The group's own list opens only when a meaning or an example follows. Before a "*" the list
    // that the last "*" opened is closed instead, and before another "!" nothing changes.
    if (next == QLatin1Char('-') || next == QLatin1Char('=')) {
        add(QStringLiteral("<ul>"));
        m_nested = true;
    } else if (next == QLatin1Char('*')) {
        add(QStringLiteral("</ul>"));
    }
}

void PageWriter::addMeaning(const QString &t, const QString &h, const QString &a, QChar next)
{
    if (!m_nested) {
        add(QStringLiteral("<li><font color=\"#cc0000\">"));
        add(a.isEmpty() ? QStringLiteral("<b>") + h + QStringLiteral("<br /></b></font>")
                        : QStringLiteral("<b>") + h + QStringLiteral(": ") + a + QStringLiteral("<br /></b></font>"));
        if (next == QLatin1Char('*'))
            add(QStringLiteral("</ul>"));
        else if (next == QLatin1Char('='))
            add(QStringLiteral("<ul>"));
        else if (next == QLatin1Char('!'))
            m_nested = true;
        return;
    }
    // Inside a group the text is written unsplit, so a "+" in it stays visible.
    add(QStringLiteral("<li><b>") + t + QStringLiteral("<br /></b>"));
    if (next == QLatin1Char('-'))
        return;
    if (next == QLatin1Char('=')) {
        add(QStringLiteral("<ul>"));
        return;
    }
    m_nested = false;
    // The group ends here. Before "!" only its own list closes; otherwise the list under "*"
    // closes too. With "@", "*", "!" and "-" the depth is 3, and a following "*" brings it back to
    // 1.
    addTimes(QStringLiteral("</ul>"), next == QLatin1Char('!') ? 1 : 2);
}

void PageWriter::addExample(const QString &h, const QString &a, QChar next)
{
    add(QStringLiteral("<li>"));
    if (!m_nested) {
        add(a.isEmpty() ? QStringLiteral("<b>") + h + QStringLiteral("</b><br />")
                        : QStringLiteral("<b>") + h + QStringLiteral(": </b>") + a + QStringLiteral("<br />"));
        // Before a meaning or a "!" the list of examples closes; before "*" the list around it
        // closes as well. Another "=" continues the same list.
        if (next == QLatin1Char('-') || next == QLatin1Char('!'))
            add(QStringLiteral("</ul>"));
        else if (next == QLatin1Char('*'))
            addTimes(QStringLiteral("</ul>"), 2);
        return;
    }
    add(QStringLiteral("<b>") + h + QStringLiteral(": </b>") + a + QStringLiteral("<br />"));
    if (next == QLatin1Char('-')) {
        add(QStringLiteral("</ul>"));
    } else if (next == QLatin1Char('!')) {
        // One list for the examples and one for the meanings. The "*" case below adds the list
        // under "*": from depth 4 it closes three and returns to 1.
        addTimes(QStringLiteral("</ul>"), 2);
    } else if (next == QLatin1Char('*')) {
        m_nested = false;
        addTimes(QStringLiteral("</ul>"), 3);
    }
}

} // namespace

QString SaveHTMLFormatted(const QString &entryText, const QString &fontName)
{
    PageWriter page;
    page.add(QStringLiteral("<HTML>"));
    page.add(QStringLiteral("<BODY>"));
    page.add(QStringLiteral("<head>"));
    page.add(QStringLiteral("<title></title>"));
    page.add(QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\" />"));
    page.add(QStringLiteral("<font face=\"") + fontName + QStringLiteral("\">"));
    const QStringList lines = entryLines(entryText);
    for (qsizetype i = 0; i < lines.size(); ++i)
        page.addLine(lines.at(i), i + 1 < lines.size() ? markerOf(lines.at(i + 1)) : QChar());
    // Closes the list of the last "@" line, which no later line does.
    page.add(QStringLiteral("</ul>"));
    page.add(QStringLiteral("</FONT>"));
    page.add(QStringLiteral("</BODY>"));
    page.add(QStringLiteral("</HTML>"));
    return page.page();
}
