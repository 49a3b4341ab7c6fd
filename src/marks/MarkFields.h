#pragma once

#include "shared/InterfaceLanguage.h"

#include <QColor>
#include <QIcon>
#include <QString>
#include <QVector>

class QComboBox;
class QLabel;
class QPlainTextEdit;

// What the mark windows show of a mark's fields, and the column limits their
// edits keep to.
namespace MarkFields {

inline constexpr int TitleLength = 127;
inline constexpr int KeywordLength = 127;
inline constexpr int DescriptionLength = 2047;

inline constexpr int DefaultPriority = 2;

struct PriorityLevel
{
    int value;
    QString caption;
};

const QVector<PriorityLevel> &PriorityLevels();

// The colour of a level: its icon's, and the underline of its marks in the text.
QColor PriorityColor(int level);

// The list icon of a level; none for level 3 and for unknown values.
QIcon PriorityIcon(int level);

// Fills a picker with the four levels, their values as item data.
void FillPriorityPicker(QComboBox &picker, bool withIcons);

// Keeps the memo's text within `length` characters as the reader types or
// pastes: what goes beyond is not taken, and the counter returned (a label for
// the caller to place, named after the memo + "Length") shows how much is
// used and says so at the limit, in `language` (which outlives the memo).
// Connect before any binding, so the binding only ever sees text that fits.
QLabel *LimitLength(QPlainTextEdit &memo, int length, const InterfaceLanguage &language);
QString LengthCounterText(int used, int length, InterfaceLanguage language);

// The unit label of a mark by interface language: collection prefix, name, ")".
QString UnitLabel(InterfaceLanguage language, int collection, const QString &nameVie, const QString &namePal,
                  const QString &nameEng);

} // namespace MarkFields
