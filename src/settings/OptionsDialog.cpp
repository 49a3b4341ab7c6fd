#include "OptionsDialog.h"

#include "MarksPlacePage.h"
#include "shared/WholeFile.h"
#include "shared/ErrorReport.h"

#include "InterfaceDM.h"
#include "LanguageController.h"
#include "PageLook.h"
#include "SettingsRecord.h"
#include "StyleComponent.h"
#include "shared/Context.h"
#include "SettingsTexts.h"
#include "shared/Functions.h"
#include "shared/WindowPlacement.h"

#include <QAction>
#include <QCheckBox>
#include <QColorDialog>
#include <QCoreApplication>
#include <QFontComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <optional>

namespace {

// Named colours in the order the box lists them, then the system colours.
constexpr ColorValue NamedColors[] = {
    0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0x808080,
    0xC0C0C0, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF,
    0xC0DCC0, 0xF0CAA6, 0xF0FBFF, 0xA4A0A0,
    Colors::WindowBackground, 0xFF00000F /* button face */, 0xFF00000D /* highlight */,
    0xFF000018 /* info background */,
};

// Used both for the pixmaps and for the box's icon size, so the swatches are shown unscaled.
const QSize SwatchSize(56, 14);

QIcon swatch(ColorValue color)
{
    QPixmap pixmap(SwatchSize);
    pixmap.fill(QColor(ColorToHtml(color)));
    QPainter painter(&pixmap);
    painter.setPen(Qt::darkGray);
    // A one-pixel outline covers one pixel more than its rectangle in each direction. The 56 by 14
    // swatch is therefore outlined with 55 by 13, or the right and bottom edges would fall
    // outside.
    painter.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
    return QIcon(pixmap);
}

ColorValue colorValueOf(const QColor &color)
{
    // Red goes into the lowest byte and blue into the third, the reverse of HTML notation: yellow
    // (255, 255, 0) becomes 0x00FFFF. Alpha is dropped.
    return ColorValue(color.red()) | ColorValue(color.green()) << 8 | ColorValue(color.blue()) << 16;
}

QLabel *captionLabel(const LayoutLookAndFeel &look, const char *name, const QString &text)
{
    auto *label = new QLabel(text);
    label->setObjectName(QLatin1String(name));
    label->setFont(look.itemCaptionFont);
    LanguageController::markLayoutCaption(label);
    return label;
}

QFormLayout *captionedForm(const LayoutLookAndFeel &look, QWidget *page)
{
    auto *form = new QFormLayout(page);
    look.applyTo(*form);
    form->setContentsMargins(12, 12, 12, 12);
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->setVerticalSpacing(8);
    return form;
}

} // namespace

QString FontUsedNote(const QString &family, InterfaceLanguage language)
{
    const QString rendered = PageLook::RenderedFamily(family);
    if (family.isEmpty() || rendered.compare(family, Qt::CaseInsensitive) == 0)
        return {};
    return SettingsTexts::FontUsed.in(language).arg(rendered);
}

ColorBox::ColorBox(QWidget *parent) : QComboBox(parent)
{
    setIconSize(SwatchSize);
    // The colour travels as the item's data, and the text stays empty. The "…" entry added last
    // has no data, and that is how the other methods recognise it.
    for (ColorValue color : NamedColors)
        addItem(swatch(color), QString(), QVariant::fromValue(color));
    // Any other colour; the names are not shown, so neither is this one's.
    addItem(QStringLiteral("…"));
    // activated comes from the reader's choice only, not from setCurrentIndex(), so setting a
    // colour in code never opens the picker.
    connect(this, &QComboBox::activated, this, &ColorBox::onActivated);
}

ColorValue ColorBox::colorValue() const
{
    // The "…" entry has no data and would read as 0, so onActivated() always moves the selection
    // off it again.
    return currentData().value<ColorValue>();
}

// A colour that is not in the list gets an entry of its own, so every value can be shown and read
// back unchanged.
void ColorBox::setColorValue(ColorValue color)
{
    int index = indexOfColor(color);
    if (index < 0)
        index = addCustomColor(color);
    setCurrentIndex(index);
    // Remembered here as well, because setCurrentIndex() does not reach onActivated().
    m_selected = index;
}

int ColorBox::indexOfColor(ColorValue color) const
{
    for (int i = 0; i < count(); ++i) {
        const QVariant data = itemData(i);
        // Validity is tested first, since the entry without data would otherwise compare as colour
        // 0.
        if (data.isValid() && data.value<ColorValue>() == color)
            return i;
    }
    return -1;
}

int ColorBox::addCustomColor(ColorValue color)
{
    // The new entry takes the place of "…", which moves one down: with the 24 built-in colours,
    // count() is 25, the first custom colour lands at 24 and "…" at 25. Indexes before it do not
    // shift, so m_selected stays right.
    const int index = count() - 1;
    insertItem(index, swatch(color), QString(), QVariant::fromValue(color));
    return index;
}

void ColorBox::onActivated(int index)
{
    if (itemData(index).isValid()) {
        m_selected = index;
        return;
    }
    // The "…" entry is current now: the picker starts at the colour chosen before it.
    const ColorValue chosen = itemData(m_selected).value<ColorValue>();
    const QColor picked = QColorDialog::getColor(QColor(ColorToHtml(chosen)), this);
    // Cancelling the picker gives an invalid colour, and the box returns to the entry selected
    // before.
    if (picked.isValid())
        setColorValue(colorValueOf(picked));
    else
        setCurrentIndex(m_selected);
}

TfrmOptions::TfrmOptions(SettingsRecord &settings, Context &context, QWidget *parent)
    : QDialog(parent), m_settings(settings), m_context(context)
{
    setObjectName(QStringLiteral("frmOptions"));
    setWindowTitle(QStringLiteral("Tùy chọn"));
    setFont(QFont(BaseFontFamily(), 10));
    setFixedSize(394, 372);

    acDefault = new QAction(QStringLiteral("&Mặc định"), this);
    acDefault->setObjectName(QStringLiteral("acDefault"));
    connect(acDefault, &QAction::triggered, this, &TfrmOptions::acDefaultExecute);
    acOK = new QAction(QStringLiteral("Đồ&ng ý"), this);
    acOK->setObjectName(QStringLiteral("acOK"));
    connect(acOK, &QAction::triggered, this, &TfrmOptions::acOKExecute);

    pcOptions = new QTabWidget;
    pcOptions->setObjectName(QStringLiteral("pcOptions"));
    pcOptions->addTab(createFormatTab(), QStringLiteral("  Hiển thị  "));
    pcOptions->addTab(createSystemTab(), QStringLiteral("  Hệ thống  "));
    tsMarks = new MarksPlacePage(m_context.gAppPath);
    pcOptions->addTab(tsMarks, QStringLiteral("  Ghi chép  "));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(pcOptions);
    layout->addLayout(createButtonRow());
    new LanguageController(this);

    showRunningSettings();
    LoadOptions();
    cbStartWin->setChecked(m_settings.vStartWin);
}

void TfrmOptions::showRunningSettings()
{
    cbOpenSutta->setCurrentIndex(m_settings.vOpenSutta - 1);
    cbPopupActive->setChecked(m_settings.vPopupActive);
    sePopupTime->setValue(m_settings.vPopupTime);
    cbFontName->setCurrentText(m_context.options.gFontName);
    ccbBgColor->setColorValue(m_settings.vBgColor);
    ccbSeachHighlightColor->setColorValue(m_settings.vHighlightColor);
}

QWidget *TfrmOptions::createFormatTab()
{
    const LayoutLookAndFeel &look = SharedLayoutLookAndFeel(m_context.InterfaceDM);
    tsFormat = new QWidget;
    tsFormat->setObjectName(QStringLiteral("tsFormat"));
    cbFontName = new QFontComboBox;
    cbFontName->setObjectName(QStringLiteral("cbFontName"));
    ccbBgColor = new ColorBox;
    ccbBgColor->setObjectName(QStringLiteral("ccbBgColor"));
    ccbSeachHighlightColor = new ColorBox;
    ccbSeachHighlightColor->setObjectName(QStringLiteral("ccbSeachHighlightColor"));

    lciFontName = captionLabel(look, "lciFontName", QStringLiteral("Phông chữ"));
    lciBgColor = captionLabel(look, "lciBgColor", QStringLiteral("Màu nền văn bản"));
    lciSeachHighlightColor =
        captionLabel(look, "lciSeachHighlightColor", QStringLiteral("Màu kết quả tìm kiếm"));
    lbFontUsed = new QLabel;
    lbFontUsed->setObjectName(QStringLiteral("lbFontUsed"));
    lbFontUsed->setForegroundRole(QPalette::PlaceholderText);
    LanguageController::markLayoutCaption(lbFontUsed);
    connect(cbFontName, &QComboBox::currentTextChanged, this, &TfrmOptions::showFontUsed);
    QFormLayout *form = captionedForm(look, tsFormat);
    form->addRow(lciFontName, cbFontName);
    form->addRow(QString(), lbFontUsed);
    form->addRow(lciBgColor, ccbBgColor);
    form->addRow(lciSeachHighlightColor, ccbSeachHighlightColor);
    return tsFormat;
}

QWidget *TfrmOptions::createSystemTab()
{
    const LayoutLookAndFeel &look = SharedLayoutLookAndFeel(m_context.InterfaceDM);
    tsSystem = new QWidget;
    tsSystem->setObjectName(QStringLiteral("tsSystem"));
    cbOpenSutta = new QComboBox;
    cbOpenSutta->setObjectName(QStringLiteral("cbOpenSutta"));
    cbOpenSutta->addItems({QStringLiteral("Bài kinh sau cùng"), QStringLiteral("Bài kinh ngẫu nhiên"),
                           QStringLiteral("Không tùy chọn")});
    lciOpenSutta = captionLabel(look, "lciOpenSutta", QStringLiteral("Mở ứng dụng theo"));

    // The verse pop-up has nothing to show in this product; its settings still travel.
    grpPopup = new QWidget;
    grpPopup->setObjectName(QStringLiteral("grpPopup"));
    cbPopupActive = new QCheckBox(QStringLiteral("Hiển thị Popup Pháp Cú"));
    cbPopupActive->setObjectName(QStringLiteral("cbPopupActive"));
    LanguageController::markLayoutCaption(cbPopupActive);
    sePopupTime = new QSpinBox;
    sePopupTime->setObjectName(QStringLiteral("sePopupTime"));
    sePopupTime->setRange(1, 240);
    sePopupTime->setValue(1);
    lciPopupTime = captionLabel(look, "lciPopupTime", QStringLiteral("phút/1 lần"));
    auto *popupRow = new QHBoxLayout(grpPopup);
    popupRow->setContentsMargins(0, 0, 0, 0);
    popupRow->addWidget(cbPopupActive);
    popupRow->addWidget(sePopupTime);
    popupRow->addWidget(lciPopupTime);
    grpPopup->hide();

    cbStartWin = new QCheckBox(QStringLiteral("Khởi động cùng Windows"));
    cbStartWin->setObjectName(QStringLiteral("cbStartWin"));
    LanguageController::markLayoutCaption(cbStartWin);
    cbStartWin->installEventFilter(this);

    QFormLayout *form = captionedForm(look, tsSystem);
    form->addRow(lciOpenSutta, cbOpenSutta);
    form->addRow(grpPopup);
    form->addRow(QString(), cbStartWin);
    return tsSystem;
}

QPushButton *TfrmOptions::createActionButton(QAction *action, const char *name)
{
    // The text is copied once. The button passes its click to the action, so the work stays in the
    // action's handler.
    auto *button = new QPushButton(action->text());
    button->setObjectName(QLatin1String(name));
    connect(button, &QPushButton::clicked, action, &QAction::trigger);
    return button;
}

QLayout *TfrmOptions::createButtonRow()
{
    btnDefault = createActionButton(acDefault, "btnDefault");
    btnOK = createActionButton(acOK, "btnOK");
    // Makes Enter in the dialog act as OK.
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("&Bỏ qua"));
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // Closes without touching the running settings. What Default or the start-with-Windows box has
    // already written stays written.
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *row = new QHBoxLayout;
    row->addWidget(btnDefault);
    row->addStretch();
    row->addWidget(btnOK);
    row->addWidget(btnCancel);
    return row;
}

void TfrmOptions::LoadOptions()
{
    // Optional because the key is opened in one try block and used in the next, each with its own
    // way of failing.
    std::optional<RegistryKey> key;
    try {
        key = RegistryStore::openKey(RegistryRoot::CurrentUser, OptionsKeyPath, RegistryAccess::ReadOnly);
    } catch (const RegistryError &) {
        // Without the key there is nothing to load, and the controls keep the running values.
        return;
    }
    try {
        // The reads run in sequence and the first failure ends them. If FontName cannot be read,
        // the first three controls show stored values and the font and both colours keep theirs.
        cbOpenSutta->setCurrentIndex(key->readInteger(SettingName::OpenSutta) - 1);
        cbPopupActive->setChecked(key->readFlag(SettingName::PopupActive));
        sePopupTime->setValue(key->readInteger(SettingName::PopupTime));
        cbFontName->setCurrentText(key->readString(SettingName::FontName));
        ccbBgColor->setColorValue(ColorFromRegistry(key->readInteger(SettingName::BgColor)));
        ccbSeachHighlightColor->setColorValue(ColorFromRegistry(key->readInteger(SettingName::SeachHighlightColor)));
    } catch (const RegistryError &) {
        // The controls from this one on keep what they showed.
    }
}

OptionsWriteResult TfrmOptions::SaveOptions()
{
    return WriteOptionsReportingFailure(
        {
            {SettingName::OpenSutta, RegistryValue::fromInteger(cbOpenSutta->currentIndex() + 1)},
            {SettingName::PopupActive, RegistryValue::fromFlag(cbPopupActive->isChecked())},
            {SettingName::PopupTime, RegistryValue::fromInteger(sePopupTime->value())},
            {SettingName::FontName, RegistryValue::fromString(cbFontName->currentText())},
            {SettingName::BgColor, ColorRegistryValue(ccbBgColor->colorValue())},
            {SettingName::SeachHighlightColor, ColorRegistryValue(ccbSeachHighlightColor->colorValue())},
        },
        m_context.gInterfaceLang);
}

bool TfrmOptions::keepMarksPlace()
{
    const QString problem = tsMarks->problem(m_context.gInterfaceLang);
    if (!problem.isEmpty()) {
        pcOptions->setCurrentWidget(tsMarks);
        ShowErrorReport(problem, this);
        return false;
    }
    try {
        tsMarks->keep();
    } catch (const FileWriteError &error) {
        ShowErrorReport(error.message(m_context.gInterfaceLang), this);
        return false;
    } catch (const std::exception &error) {
        ShowErrorReport(QString::fromUtf8(error.what()), this);
        return false;
    }
    return true;
}

void TfrmOptions::acOKExecute()
{
    if (!keepMarksPlace())
        return;
    if (SaveOptions() != OptionsWriteResult::Failed) {
        m_context.options.gFontName = cbFontName->currentText();
        m_settings.vBgColor = ccbBgColor->colorValue();
        m_settings.vHighlightColor = ccbSeachHighlightColor->colorValue();
        m_settings.vOpenSutta = cbOpenSutta->currentIndex() + 1;
        m_settings.vPopupTime = sePopupTime->value();
        m_settings.vPopupActive = cbPopupActive->isChecked();
    }
    accept();
}

void TfrmOptions::acDefaultExecute()
{
    WriteOptionsReportingFailure(
        {
            {SettingName::OpenSutta, RegistryValue::fromInteger(1)},
            {SettingName::PopupActive, RegistryValue::fromFlag(true)},
            {SettingName::PopupTime, RegistryValue::fromInteger(30)},
            {SettingName::FontName, RegistryValue::fromString(QStringLiteral("Segoe UI"))},
            {SettingName::BgColor, ColorRegistryValue(Colors::WindowBackground)},
            {SettingName::SeachHighlightColor, ColorRegistryValue(Colors::Yellow)},
        },
        m_context.gInterfaceLang);
    LoadOptions();
}

void TfrmOptions::writeStartWin()
{
    // Built from the path of the running program, so a program that has been moved is entered with
    // its new place at the next write.
    const QString entry = cbStartWin->isChecked() ? RunEntryText(QCoreApplication::applicationFilePath()) : QString();
    try {
        // The entry is machine-wide, not per user like the options key, and so usually needs
        // administrator rights.
        SetRegistryData(RegistryRoot::LocalMachine, RunKeyPath, entry, RegistryValueType::String, RunValueName);
    } catch (const std::exception &) {
        // Mostly missing rights for the machine-wide entry; the option simply does not stick.
    }
}

void TfrmOptions::setLayoutCaptions(InterfaceLanguage language)
{
    lciFontName->setText(SettingsTexts::FontName.in(language));
    lciBgColor->setText(SettingsTexts::BgColor.in(language));
    lciSeachHighlightColor->setText(SettingsTexts::HighlightColor.in(language));
    lciOpenSutta->setText(SettingsTexts::OpenSutta.in(language));
    cbPopupActive->setText(SettingsTexts::PopupActive.in(language));
    lciPopupTime->setText(SettingsTexts::PopupTime.in(language));
    cbStartWin->setText(SettingsTexts::StartWin.in(language));
    tsMarks->setCaptions(language);
}

void TfrmOptions::showFontUsed()
{
    lbFontUsed->setText(FontUsedNote(cbFontName->currentText(), m_context.gInterfaceLang));
}

void TfrmOptions::showEvent(QShowEvent *event)
{
    setLayoutCaptions(m_context.gInterfaceLang);
    showFontUsed();
    CentreOnOwner(*this);
    QDialog::showEvent(event);
}

bool TfrmOptions::eventFilter(QObject *watched, QEvent *event)
{
    // Clicking the box does not write by itself; the new state is stored when the focus leaves.
    // Gaining the focus writes the state as it is then.
    if (watched == cbStartWin && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        writeStartWin();
    // The event is passed on, so the check box still handles its focus as usual.
    return QDialog::eventFilter(watched, event);
}
