#include "PageLook.h"

#include "shared/Functions.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QStringList>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

#include <algorithm>
#include <cmath>
#include <optional>

namespace PageLook {

namespace {

// Order is preference: RenderedFamily() takes the first one installed, and a CSS stack tries them
// from left to right.
const QStringList SansStandIns = {QStringLiteral("Noto Sans"), QStringLiteral("DejaVu Sans")};
const QStringList SerifStandIns = {QStringLiteral("Noto Serif"), QStringLiteral("DejaVu Serif")};

// The faces the designed windows and the stored texts name, none of which a
// Linux desktop normally has.
struct DesignedFace
{
    QString family;
    // Only a reference, so the list it names must outlive the table; both are constants of this
    // namespace.
    const QStringList &standIns;
    const char *generic;
};
const DesignedFace DesignedFaces[] = {
    {QStringLiteral("Segoe UI"), SansStandIns, "sans-serif"},
    {QStringLiteral("Segoe UI Semibold"), SansStandIns, "sans-serif"},
    {QStringLiteral("Tahoma"), SansStandIns, "sans-serif"},
    {QStringLiteral("Times New Roman"), SerifStandIns, "serif"},
};

const DesignedFace *designedFace(const QString &family)
{
    for (const DesignedFace &face : DesignedFaces) {
        if (face.family.compare(family, Qt::CaseInsensitive) == 0)
            return &face;
    }
    return nullptr;
}

// Relative luminance, 0 for black and 1 for white: each channel is made linear first, then
// weighted, and the weights add up to 1. Alpha plays no part.
double luminance(const QColor &color)
{
    const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) + 0.0722 * channel(color.blueF());
}

// A share of 0 gives from and 1 gives to. White towards black at 0.08 is 255 - 20.4, rounded to
// 235 in each channel. The result is opaque whatever the alpha of the inputs.
QColor blend(const QColor &from, const QColor &to, double share)
{
    const auto mix = [share](int a, int b) { return int(std::lround(a + (b - a) * share)); };
    return QColor(mix(from.red(), to.red()), mix(from.green(), to.green()), mix(from.blue(), to.blue()));
}

// Black or white, whichever stands out more.
QColor plainTextOn(const QColor &background)
{
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    // The two ratios multiply to 1.05 / 0.05 = 21, so the larger is at least the square root of
    // 21, about 4.58. BodyContrast (4.5) can therefore be reached on any opaque background; a tie
    // goes to black.
    return ContrastRatio(black, background) >= ContrastRatio(white, background) ? black : white;
}

// The text role the skin pairs with a background role.
std::optional<QPalette::ColorRole> textRoleOn(QPalette::ColorRole background)
{
    switch (background) {
    case QPalette::Base:
    case QPalette::AlternateBase:
        return QPalette::Text;
    case QPalette::Window:
        return QPalette::WindowText;
    case QPalette::Button:
    case QPalette::Light:
    case QPalette::Midlight:
        return QPalette::ButtonText;
    case QPalette::Highlight:
        return QPalette::HighlightedText;
    case QPalette::ToolTipBase:
        return QPalette::ToolTipText;
    default:
        // The skin pairs no text with the remaining roles here, so textFor() goes straight to
        // black or white.
        return std::nullopt;
    }
}

QColor textFor(ColorValue background, const QColor &resolved, const QPalette &palette)
{
    // A system colour carries its index in the low byte. A literal colour is handled like Base, so
    // the skin's ordinary text colour is tried on it too and kept if it is readable there.
    const QPalette::ColorRole backgroundRole =
        IsSystemColor(background) ? SystemColorRole(int(background & 0xFF)) : QPalette::Base;
    if (const auto role = textRoleOn(backgroundRole)) {
        const QColor skinText = palette.color(*role);
        if (ContrastRatio(skinText, resolved) >= BodyContrast)
            return skinText;
    }
    return plainTextOn(resolved);
}

QString css(const QColor &color)
{
    // HexRgb writes "#rrggbb" and drops alpha.
    return color.name(QColor::HexRgb);
}

// A family name as a CSS string: quotes, backslashes and line breaks cannot end it.
QString cssString(const QString &family)
{
    QString quoted;
    quoted.reserve(family.size() + 2);
    quoted += QLatin1Char('"');
    for (QChar c : family) {
        // Control characters become a hex escape with a space after it. The space ends the escape:
        // without it, a line feed followed by "b" would read as the one escape "\ab".
        if (c == u'"' || c == u'\\')
            quoted += QLatin1Char('\\') + QString(c);
        else if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            quoted += QStringLiteral("\\%1 ").arg(c.unicode(), 0, 16);
        else
            quoted += c;
    }
    quoted += QLatin1Char('"');
    return quoted;
}

// The family, then its stand-ins, then the generic family.
QString fontStack(const QString &family)
{
    QStringList stack{cssString(family)};
    const DesignedFace *face = designedFace(family);
    const QStringList &standIns = face ? face->standIns : SansStandIns;
    for (const QString &standIn : standIns) {
        if (standIn.compare(family, Qt::CaseInsensitive) != 0)
            stack.append(cssString(standIn));
    }
    // The generic name goes in without quotes, since a quoted one would be looked up as an
    // ordinary family name.
    stack.append(QLatin1String(face ? face->generic : "sans-serif"));
    return stack.join(QStringLiteral(", "));
}

// Paper is white, and a printer leaves the page colour out unless asked: the
// light text of a dark page turns dark there, and so does its page.
QString printRules(const PageColors &colors)
{
    const QColor paper(Qt::white);
    // Text that already reaches 4.5 on white needs no print rules, so a light page adds nothing
    // here.
    if (ContrastRatio(colors.text, paper) >= BodyContrast)
        return {};
    return QStringLiteral("@media print {\n"
                          "body { color: #000000; background-color: #ffffff !important; }\n"
                          "a:link { color: %1; }\n"
                          "a:visited { color: %2; }\n"
                          "font[color=\"#800000\" i] { color: #800000; }\n"
                          "font[color=\"#808080\" i] { color: #808080; }\n"
                          "}\n")
        .arg(css(WithContrast(colors.link, paper, BodyContrast)), css(WithContrast(colors.visitedLink, paper, BodyContrast)));
}

QString fontRule(const QString &family)
{
    return QStringLiteral("font[face=%1 i] { font-family: %2; }\n").arg(cssString(family), fontStack(family));
}

} // namespace

double ContrastRatio(const QColor &a, const QColor &b)
{
    const double la = luminance(a) + 0.05;
    const double lb = luminance(b) + 0.05;
    // The lighter colour goes on top, so the order of the arguments does not matter. Adding 0.05
    // to both keeps the divisor above zero: white and black give 1.05 / 0.05 = 21.
    return std::max(la, lb) / std::min(la, lb);
}

QColor WithContrast(const QColor &color, const QColor &background, double least)
{
    if (ContrastRatio(color, background) >= least)
        return color;
    const QColor end = plainTextOn(background);
    constexpr int Steps = 40;
    // Moves towards black or white in steps of a fortieth and stops at the first that is enough,
    // which keeps as much of the hue as possible. Dark red 800000 has about 10.9 on white and
    // stays; on black it has about 1.9 and is lightened. The plain end colour is step 40, returned
    // below even if least is higher than it can reach.
    for (int step = 1; step < Steps; ++step) {
        const QColor candidate = blend(color, end, double(step) / Steps);
        if (ContrastRatio(candidate, background) >= least)
            return candidate;
    }
    return end;
}

PageColors ColorsFor(ColorValue background, ColorValue highlight, const QPalette &palette)
{
    PageColors colors;
    colors.background = ResolveColor(background, palette);
    // The page colour and then the text colour come first, because the note, highlight and row
    // colours below are worked out from them.
    colors.text = textFor(background, colors.background, palette);
    colors.link = WithContrast(palette.color(QPalette::Link), colors.background, BodyContrast);
    colors.visitedLink = WithContrast(palette.color(QPalette::LinkVisited), colors.background, BodyContrast);
    colors.heading = WithContrast(QColor(0x80, 0x00, 0x00), colors.background, BodyContrast);
    // Between text and page, and a little clearer than the bare minimum.
    colors.note = WithContrast(blend(colors.text, colors.background, 0.4), colors.background, NoteContrast + 0.5);
    const QColor hit = ResolveColor(highlight, palette);
    // A hit keeps the page's text colour while that is readable on the highlight, and turns black
    // or white only when it is not.
    colors.highlightText = ContrastRatio(colors.text, hit) >= BodyContrast ? colors.text : plainTextOn(hit);
    colors.rowMark = blend(colors.background, colors.text, 0.08);
    return colors;
}

QString RenderedFamily(const QString &family)
{
    if (QFontDatabase::hasFamily(family))
        return family;
    const DesignedFace *face = designedFace(family);
    for (const QString &standIn : face ? face->standIns : SansStandIns) {
        if (QFontDatabase::hasFamily(standIn))
            return standIn;
    }
    return QFontInfo(QFont(family)).family();
}

void InstallFontSubstitutes()
{
    for (const DesignedFace &face : DesignedFaces) {
        // A face that is installed draws itself, so it gets no substitutes.
        if (!QFontDatabase::hasFamily(face.family))
            QFont::insertSubstitutions(face.family, face.standIns);
    }
}

void InstallPageFonts()
{
    // Pages without the reading pane's font stacks (dictionary, marks, about)
    // fall back to these for a face that is not installed.
    QWebEngineSettings *pages = QWebEngineProfile::defaultProfile()->settings();
    const QString sans = RenderedFamily(QStringLiteral("Segoe UI"));
    pages->setFontFamily(QWebEngineSettings::StandardFont, sans);
    pages->setFontFamily(QWebEngineSettings::SansSerifFont, sans);
    pages->setFontFamily(QWebEngineSettings::SerifFont, RenderedFamily(QStringLiteral("Times New Roman")));
}

QString StyleSheet(const PageColors &colors, const QString &fontName)
{
    // All eight values go in with one arg() call, which replaces the markers in a single pass; in
    // chained calls, a font name containing "%3" would be taken for a marker.
    QString sheet = QStringLiteral(
                        "body { color: %1; font-family: %2; }\n"
                        "a:link { color: %3; }\n"
                        "a:visited { color: %4; }\n"
                        "font[color=\"#800000\" i] { color: %5; }\n"
                        "font[color=\"#808080\" i] { color: %6; }\n"
                        "[data-kelmora-highlight][style*=\"background\"] { color: %7; }\n"
                        // The current hit of a find is always orange.
                        "[data-kelmora-highlight][data-kelmora-current] { color: #000000; }\n"
                        // The bilingual text: two halves of equal width whose
                        // words wrap rather than widen the page, the first
                        // lines of a row level, and the row of the paragraph
                        // pointed at lightly marked in the other column.
                        "table.parallel { table-layout: fixed; width: 100%; }\n"
                        "table.parallel td { overflow-wrap: anywhere; }\n"
                        "table.parallel td > :first-child, table.parallel td > font > :first-child "
                        "{ margin-top: 0; }\n"
                        "table.parallel tr:hover > td:not(:hover) p { background-color: %8; }\n")
                        .arg(css(colors.text), fontStack(fontName), css(colors.link), css(colors.visitedLink),
                             css(colors.heading), css(colors.note), css(colors.highlightText), css(colors.rowMark));
    for (const DesignedFace &face : DesignedFaces)
        sheet += fontRule(face.family);
    // A font from the table already has its rule from the loop above; only another reader's font
    // needs one of its own.
    if (!designedFace(fontName))
        sheet += fontRule(fontName);
    // The print rules must come last: they use the same selectors as the rules above, and between
    // equal selectors the later one wins.
    return sheet + printRules(colors);
}

QString ReadingStyleSheet(ColorValue background, ColorValue highlight, const QString &fontName)
{
    // The palette is read at the moment of the call, so a sheet made before a change of skin keeps
    // the old colours until it is asked for again.
    return StyleSheet(ColorsFor(background, highlight, QGuiApplication::palette()), fontName);
}

} // namespace PageLook
