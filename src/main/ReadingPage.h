#pragma once

#include "canon/ContentLanguage.h"
#include "shared/InterfaceLanguage.h"

#include <QByteArray>
#include <QString>

// How the reading pane turns a stored unit text into the page it shows.
namespace ReadingPage {

// The host style sheet: page background and paragraph line height.
QString HostStyleSheet(const QString &htmlColor);

// Opening and closing block quotes of a margin level; none for the bilingual text.
struct MarginWrappers
{
    QByteArray opening;
    QByteArray closing;
};
MarginWrappers MarginWrappersFor(ContentLanguage language, int marginWidth);

// Every occurrence of an ASCII pattern in UTF-8 bytes, in any letter case.
QByteArray ReplaceIgnoringCase(QByteArray text, const QByteArray &from, const QByteArray &to);

// The stored text as shown: the font name rewritten, "150%" enlarged and the
// margin wrapped round it. Empty when the unit has no text in that language.
QByteArray UnitPage(const QByteArray &storedText, ContentLanguage language, int marginWidth, const QString &fontName);

// The line shown instead of a missing text: "no data" for a unit, the row's
// title for a heading (the English one in any language but Vietnamese).
QString EmptyPageMessage(int treeIdVic, const QString &titleVie, const QString &titleEng, InterfaceLanguage language);

// A centred dark-red heading line.
QByteArray EmptyPage(const QString &message);

} // namespace ReadingPage
