#pragma once

#include "SettingsStore.h"
#include "shared/Colors.h"
#include "shared/InterfaceLanguage.h"

#include <QComboBox>
#include <QDialog>

class MarksPlacePage;
class QAction;
class QCheckBox;
class QFontComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QWidget;
struct Context;
struct SettingsRecord;

// A colour picker over the ordered list of named colours; the names are not
// shown, only swatches. The last entry asks for any other colour, which then
// stays in the list. Values keep the stored layout, system colours included.
class ColorBox : public QComboBox
{
    Q_OBJECT

public:
    explicit ColorBox(QWidget *parent = nullptr);

    ColorValue colorValue() const;
    // A value outside the named list is added as a custom colour.
    void setColorValue(ColorValue color);

private:
    int indexOfColor(ColorValue color) const;
    int addCustomColor(ColorValue color);
    void onActivated(int index);

    int m_selected = -1;
};

// The modal options dialog: reading font, background and highlight colours on
// the first tab; start-up choice, start with the desktop (and the verse pop-up,
// kept but never shown) on the second. Reads and writes the options key itself.
// The line under the font box naming the installed face that draws a font
// name that is not installed ("Segoe UI" is drawn with Noto Sans); empty when
// the name is installed itself.
QString FontUsedNote(const QString &family, InterfaceLanguage language);

class TfrmOptions : public QDialog
{
    Q_OBJECT

public:
    // settings: the running settings (the canon data module's), changed on OK only.
    TfrmOptions(SettingsRecord &settings, Context &context, QWidget *parent = nullptr);

    // Fills the controls from the options key; stops quietly at the first
    // value that cannot be read.
    void LoadOptions();
    // Stores every control's value; a failure has been reported when it returns Failed.
    OptionsWriteResult SaveOptions();

    QTabWidget *pcOptions = nullptr;
    QWidget *tsFormat = nullptr;
    QWidget *tsSystem = nullptr;
    MarksPlacePage *tsMarks = nullptr;
    QFontComboBox *cbFontName = nullptr;
    ColorBox *ccbBgColor = nullptr;
    ColorBox *ccbSeachHighlightColor = nullptr;
    QComboBox *cbOpenSutta = nullptr;
    QWidget *grpPopup = nullptr;
    QCheckBox *cbPopupActive = nullptr;
    QSpinBox *sePopupTime = nullptr;
    QCheckBox *cbStartWin = nullptr;
    QPushButton *btnDefault = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;
    QAction *acDefault = nullptr;
    QAction *acOK = nullptr;

    // The captions of the layout items, set by the interface language when shown.
    QLabel *lciFontName = nullptr;
    // Which installed face draws the chosen name, when it is not installed itself.
    QLabel *lbFontUsed = nullptr;
    QLabel *lciBgColor = nullptr;
    QLabel *lciSeachHighlightColor = nullptr;
    QLabel *lciOpenSutta = nullptr;
    QLabel *lciPopupTime = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *createFormatTab();
    QWidget *createSystemTab();
    QLayout *createButtonRow();
    // Keeps the marks' place; false (and told) when it is not right yet.
    bool keepMarksPlace();
    QPushButton *createActionButton(QAction *action, const char *name);
    // What the controls show where the stored values cannot be read.
    void showRunningSettings();
    void setLayoutCaptions(InterfaceLanguage language);
    void showFontUsed();
    void acOKExecute();
    void acDefaultExecute();
    void writeStartWin();

    SettingsRecord &m_settings;
    Context &m_context;
};
