/*
 * Draws and words the priority, length and unit parts of a mark. One table of levels feeds the
 * pickers, and the icons take their colour from the function that also serves the underline. The
 * length limit listens to the memo's own changes, so the cut it makes sets off the same listener
 * again.
 */
#include "MarkFields.h"

#include "MarksTexts.h"

#include <QComboBox>
#include <QLabel>
#include <QPainter>

#include <iterator>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QTextCursor>

namespace MarkFields {

namespace {

QIcon Dot(const QColor &color)
{
    QPixmap pixmap(16, 16);
    // A new pixmap starts with undefined content, so it is cleared before the circle is drawn.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(color.darker(140));
    painter.setBrush(color);
    painter.drawEllipse(QRectF(2.5, 2.5, 11, 11));
    return QIcon(pixmap);
}

} // namespace

const QVector<PriorityLevel> &PriorityLevels()
{
    static const QVector<PriorityLevel> levels{{1, QStringLiteral("Đặc biệt")},
                                               {2, QStringLiteral("Cao")},
                                               {3, QStringLiteral("Bình thường")},
                                               {4, QStringLiteral("Thấp")}};
    return levels;
}

QColor PriorityColor(int level)
{
    switch (level) {
    case 1:
        return {220, 40, 40};
    case 2:
        return {240, 150, 20};
    case 4:
        return {120, 150, 200};
    // Level 3 and values outside the table share this colour, while PriorityIcon gives them no
    // icon.
    default:
        return {110, 160, 110};
    }
}

QIcon PriorityIcon(int level)
{
    if (level != 1 && level != 2 && level != 4)
        return {};
    return Dot(PriorityColor(level));
}

void FillPriorityPicker(QComboBox &picker, bool withIcons)
{
    picker.clear();
    for (const PriorityLevel &level : PriorityLevels()) {
        if (withIcons)
            picker.addItem(PriorityIcon(level.value), level.caption, level.value);
        else
            picker.addItem(level.caption, level.value);
    }
}

QString LengthCounterText(int used, int length, InterfaceLanguage language)
{
    const QString count = QStringLiteral("%1 / %2").arg(used).arg(length);
    return used < length ? count : count + MarksTexts::LengthLimitReached.in(language);
}

QLabel *LimitLength(QPlainTextEdit &memo, int length, const InterfaceLanguage &language)
{
    auto *counter = new QLabel(memo.parentWidget());
    counter->setObjectName(memo.objectName() + QStringLiteral("Length"));
    counter->setAlignment(Qt::AlignRight);
    const auto count = [&memo, counter, length, &language] {
        // characterCount includes the closing paragraph separator: an empty memo counts 1 and
        // shows 0. The language is held by reference and read at each count.
        counter->setText(LengthCounterText(memo.document()->characterCount() - 1, length, language));
    };
    QObject::connect(&memo, &QPlainTextEdit::textChanged, &memo, [&memo, length, count] {
        const int excess = memo.document()->characterCount() - 1 - length;
        if (excess <= 0) {
            count();
            return;
        }
        // Drop what was just typed or pasted beyond the limit: it stands before
        // the cursor. Text set from elsewhere loses its end instead.
        QTextCursor cursor = memo.textCursor();
        const int typedEnd = cursor.position();
        // With a limit of 2047 and 2050 characters the excess is 3: a cursor at 100 drops 97 to
        // 100, and a cursor at 0 has too little before it, so 2047 to 2050 go.
        const int end = typedEnd >= excess ? typedEnd : memo.document()->characterCount() - 1;
        cursor.setPosition(end - excess);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        // This changes the text and so calls the handler again, now with no excess; that inner
        // call updates the counter.
        cursor.removeSelectedText();
        memo.setTextCursor(cursor);
    });
    // Fills the label for the text already there, which is counted but not cut until it changes.
    count();
    return counter;
}

QString UnitLabel(InterfaceLanguage language, int collection, const QString &nameVie, const QString &namePal,
                  const QString &nameEng)
{
    // Collections count from 1 and the prefix table from 0; a number outside the table gets an
    // empty prefix.
    const bool known = collection >= 1 && collection <= int(std::size(MarksTexts::CollectionPrefixes));
    const Wording prefix = known ? MarksTexts::CollectionPrefixes[collection - 1] : Wording();
    // Without an English name the Pali one stands in for it.
    const Wording name{nameVie, nameEng.isEmpty() ? namePal : nameEng};
    return prefix.in(language) + name.in(language) + QLatin1Char(')');
}

} // namespace MarkFields
