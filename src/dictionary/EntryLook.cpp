#include "EntryLook.h"

#include "settings/PageLook.h"

namespace {

// The placeholders: %0 background, %1 text, %2 font family, %3 size in points,
// %4 the rule under .ruled elements.
const QString DictionaryStyleTemplate = QStringLiteral(
    "body {\r\n"
    "    background-color: %0:s;\r\n"
    "    color: %1:s;\r\n"
    "    font-family: \"%2:s\";\r\n"
    "    font-size: %3:dpt;\r\n"
    "    margin: 14px;\r\n"
    "}\r\n"
    "h1 {\r\n"
    "    font-size: %3:dpt;\r\n"
    "    font-weight: bold;\r\n"
    "    text-align: center;\r\n"
    "}\r\n"
    "input#button {\r\n"
    "    color: %1:s;\r\n"
    "    font-family: \"%2:s\";\r\n"
    "    font-size: %3:dpt;\r\n"
    "}\r\n"
    ".ruled {\r\n"
    "    border-bottom: %4:s solid 2px;\r\n"
    "    padding-bottom: 6px;\r\n"
    "}");

// The page's default size.
constexpr int FontPoints = 12;

// The renderer's markup, line by line: "@" <em>; "*" <li><P STYLE="margin-top:
// 0.2in"><b><i>; "-" a red <font> holding <b>, or inside a "!" group a bare
// <li><b>; "!" the red <font> holding <b><i>; "=" <li><b>head: </b>tail; "#"
// the blue <font>. The page's open <font face> is made again inside each list
// item as the page is read, so no rule counts on an item's own children.
const char EntryRules[] = R"CSS(
em { font-style: normal; font-weight: bold; font-size: 1.25em; }
ul { list-style: none; padding-left: 1.3em; margin: 0.2em 0; counter-reset: sense; }
li { margin: 0.15em 0; }
p[style*="0.2in" i] { color: %1; font-size: 0.88em; margin: 0.5em 0 0.1em 0 !important; }
p[style*="0.2in" i] b, p[style*="0.2in" i] i { font-weight: normal; font-style: normal; }
p[style*="0.2in" i] b b { font-weight: bold; color: %2; font-size: 1.14em; }
font[color="#cc0000" i] { color: inherit; }
font[color="#cc0000" i] > b, li > b:only-child, li > font[face] > b:only-child { font-weight: normal; }
font[color="#cc0000" i] > b > i { font-weight: bold; }
font[color="#cc0000" i] > b b, li > b:only-child b, li > font[face] > b:only-child b { font-weight: bold; }
font[color="#cc0000" i] > b::before, li > b:only-child::before, li > font[face] > b:only-child::before {
    counter-increment: sense; content: counter(sense) ". "; font-weight: bold; color: %1;
}
font[color="#004586" i] { color: %3; font-size: 0.85em; counter-set: sense 0; }
font[color="#004586" i] b, font[color="#004586" i] i { font-weight: 600; font-style: normal; }
font[color="#004586" i] u { text-decoration: none; }
.kelmora-via { color: %1; font-style: italic; margin: 0.3em 0 0.6em 0; }
a:link { color: %3; }
a:visited { color: %4; }
)CSS";

QString css(const QColor &color)
{
    return color.name(QColor::HexRgb);
}

QColor blend(const QColor &from, const QColor &to, double share)
{
    return QColor::fromRgbF(from.redF() + (to.redF() - from.redF()) * share,
                            from.greenF() + (to.greenF() - from.greenF()) * share,
                            from.blueF() + (to.blueF() - from.blueF()) * share);
}

} // namespace

QString EntryStyleSheet(const QPalette &palette, const QString &fontName)
{
    using namespace PageLook;
    const QColor background = palette.color(QPalette::Base);
    QColor text = palette.color(QPalette::Text);
    if (ContrastRatio(text, background) < BodyContrast)
        text = WithContrast(text, background, BodyContrast);
    const QColor grey = WithContrast(blend(text, background, 0.35), background, BodyContrast);
    const QColor accent = WithContrast(palette.color(QPalette::Link), background, BodyContrast);
    QString sheet = DictionaryStyleTemplate;
    sheet.replace(QLatin1String("%0:s"), css(background))
        .replace(QLatin1String("%1:s"), css(text))
        // A quote or backslash in the name would end the CSS string.
        .replace(QLatin1String("%2:s"), QString(fontName).remove(QLatin1Char('"')).remove(QLatin1Char('\\')))
        .replace(QLatin1String("%3:d"), QString::number(FontPoints))
        .replace(QLatin1String("%4:s"), css(grey));
    return sheet
           + QString::fromLatin1(EntryRules)
                 .arg(css(grey), css(text), css(accent),
                      css(WithContrast(palette.color(QPalette::LinkVisited), background, BodyContrast)));
}
