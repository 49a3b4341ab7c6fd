#pragma once

#include "shared/Colors.h"

#include <QColor>
#include <QPalette>
#include <QString>

// The colours and faces of the reading page, made to suit the skin: a page
// whose colour is a system colour takes the skin's text and link colours with
// it, and a page of a literal colour gets the text colour that stands out on it.
namespace PageLook {

// WCAG 2 contrast ratio of two colours, 1 to 21.
double ContrastRatio(const QColor &a, const QColor &b);

// The colour itself when it reaches `least` on the background; otherwise the
// same hue made darker or lighter, whichever way gives more room, until it does.
QColor WithContrast(const QColor &color, const QColor &background, double least);

constexpr double BodyContrast = 4.5;
constexpr double NoteContrast = 3.0;

struct PageColors
{
    QColor background;
    QColor text;
    QColor link;
    QColor visitedLink;
    // The dark-red title line of a heading's page.
    QColor heading;
    // The grey "[…]" variant readings of the Pali text.
    QColor note;
    // Text inside a search hit, on the highlight colour.
    QColor highlightText;
    // Behind the paragraphs beside the one pointed at in the bilingual text.
    QColor rowMark;
};

PageColors ColorsFor(ColorValue background, ColorValue highlight, const QPalette &palette);

// The installed face that shows a family: the family itself when installed,
// otherwise its stand-in ("Segoe UI" is drawn with Noto Sans here).
QString RenderedFamily(const QString &family);

// Maps the designed faces the program and the stored texts name to installed
// ones covering Vietnamese and Pali, for widgets; run once at start-up.
void InstallFontSubstitutes();
// The same installed faces as the web pages' default ones, for the pages that
// name a face that is not installed; run before the first page is made.
void InstallPageFonts();

// The style sheet that follows the host style sheet of the reading pane:
// text, link, heading and note colours, search hits, and font stacks for the
// faces the texts name (fontName is the reader's font). A dark page prints
// dark on white.
QString StyleSheet(const PageColors &colors, const QString &fontName);

// StyleSheet for the application's palette.
QString ReadingStyleSheet(ColorValue background, ColorValue highlight, const QString &fontName);

} // namespace PageLook
