/*
 * Drives the options dialog against a registry made anew for each test, and checks both what is
 * stored and what changes in the running settings. The dialog fills its controls while it is
 * constructed, so a test calls store and sets m_settings and m_context before building one. OK
 * writes the controls to the store and to the running settings, Default writes the store but not
 * the running settings, and the start-with-desktop box writes its own entry on focus changes. The
 * helpers store and stored go to the registry directly, past the dialog, so its reading and
 * writing are checked from outside.
 */
#include "FileSizeLimit.h"
#include "ModalCatcher.h"
#include "TestRegistry.h"
#include "shared/Context.h"
#include "settings/OptionsDialog.h"
#include "settings/SettingsRecord.h"
#include "settings/SettingsStore.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QFile>
#include <QFocusEvent>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>
#include <csignal>
#include <memory>
#include <sys/resource.h>

namespace {

using Stored = QList<NamedRegistryValue>;

// Must stay a family that is not installed: the tests use it to show that an unknown font name
// passes through the dialog unchanged.
const QString MissingFont = QStringLiteral("Kelmora Font Nobody Has");

// Creates the options key if it is not there yet, as the registry is new in each test. Values that
// are not passed in stay as they are.
void store(const Stored &values)
{
    RegistryKey key = RegistryStore::openKey(RegistryRoot::CurrentUser, OptionsKeyPath, RegistryAccess::ReadWrite,
                                             RegistryOpen::CreateIfMissing);
    for (const NamedRegistryValue &named : values)
        key.writeValue(named.name, named.value);
}

// A value that is absent comes back as a default RegistryValue and is not read, so a test can tell
// it from a stored one by comparing.
RegistryValue stored(const QString &name)
{
    const RegistryKey key = RegistryStore::openKey(RegistryRoot::CurrentUser, OptionsKeyPath, RegistryAccess::ReadOnly);
    return key.valueType(name) == RegistryValueType::None ? RegistryValue() : key.value(name);
}

// The entry lies under the machine-wide root, unlike the options, which lie under the current
// user.
RegistryValue runEntry()
{
    const RegistryKey key = RegistryStore::openKey(RegistryRoot::LocalMachine, RunKeyPath, RegistryAccess::ReadOnly);
    return key.value(RunValueName);
}

// What the Default button has to store. Colours are kept as signed 32-bit numbers: -16777211 is
// 0xFF000005 - 0x100000000, and the dialog shows it as Colors::WindowBackground.
const Stored Defaults = {
    {SettingName::OpenSutta, RegistryValue::fromInteger(1)},
    {SettingName::PopupActive, RegistryValue::fromInteger(1)},
    {SettingName::PopupTime, RegistryValue::fromInteger(30)},
    {SettingName::FontName, RegistryValue::fromString(QStringLiteral("Segoe UI"))},
    {SettingName::BgColor, RegistryValue::fromInteger(-16777211)},
    {SettingName::SeachHighlightColor, RegistryValue::fromInteger(0x0000FFFF)},
};

// A reader's own choices, none of them the defaults.
const Stored Custom = {
    {SettingName::OpenSutta, RegistryValue::fromInteger(3)},
    {SettingName::PopupActive, RegistryValue::fromInteger(0)},
    {SettingName::PopupTime, RegistryValue::fromInteger(45)},
    {SettingName::FontName, RegistryValue::fromString(MissingFont)},
    {SettingName::BgColor, RegistryValue::fromInteger(0x00E0F0FA)},
    {SettingName::SeachHighlightColor, RegistryValue::fromInteger(0xFF00000D - 0x100000000LL)},
};

// Sends the focus event straight to the widget, so the result does not depend on the window system
// handing out focus. sendEvent returns after the event is handled, so the effect can be checked on
// the next line.
void focus(QWidget *widget, QEvent::Type type)
{
    QFocusEvent event(type, Qt::TabFocusReason);
    QCoreApplication::sendEvent(widget, &event);
}

} // namespace

Q_DECLARE_METATYPE(NamedRegistryValue)

class TstOptionsDialog : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void fillsFromTheStoreAndOkStoresEveryValue();
    void fillingStopsAtTheFirstUnreadableValue();
    void withoutAKeyTheControlsShowTheRunningSettings();
    void defaultThenCancelKeepsDefaultsStoredAndRunningValues();
    void failedWriteIsReportedAndStillClosesWithOk();
    void startWithDesktopIsWrittenOnFocusChange();
    void startWithDesktopFailureIsSwallowed();
    void captionsFollowTheInterfaceLanguage_data();
    void captionsFollowTheInterfaceLanguage();
    void popupGroupIsNeverShown();
    void customColourPickerStartsAtTheCurrentColour();
    void openedCentredOnItsOwner();
    void fontNoteNamesTheFaceThatIsReallyUsed_data();
    void fontNoteNamesTheFaceThatIsReallyUsed();

private:
    // Held by pointer so that init and cleanup can create and drop it around each test.
    std::unique_ptr<TestRegistry> m_registry;
    // The dialogs write into this record and into m_context when OK is clicked, so both have to
    // outlive them, and the tests read the outcome here.
    SettingsRecord m_settings;
    Context m_context;
};

void TstOptionsDialog::init()
{
    m_registry = std::make_unique<TestRegistry>();
    // One test object serves all tests, so without these resets the values one test leaves behind
    // would reach the next.
    m_settings = SettingsRecord();
    m_context = Context();
    m_context.options.gFontName = QStringLiteral("Segoe UI");
}

void TstOptionsDialog::cleanup()
{
    m_registry.reset();
}

void TstOptionsDialog::fillsFromTheStoreAndOkStoresEveryValue()
{
    // Everything below about the unknown font means nothing on a machine that has it, so that is
    // ruled out first.
    QVERIFY(!QFontDatabase::hasFamily(MissingFont));
    store(Custom);
    TfrmOptions dialog(m_settings, m_context);

    QCOMPARE(dialog.cbOpenSutta->currentText(), QStringLiteral("Không tùy chọn"));
    QVERIFY(!dialog.cbPopupActive->isChecked());
    QCOMPARE(dialog.sePopupTime->value(), 45);
    QCOMPARE(dialog.cbFontName->currentText(), MissingFont);
    QCOMPARE(dialog.ccbBgColor->colorValue(), ColorValue(0x00E0F0FA));
    // Custom stores this colour as the negative number 0xFF00000D - 0x100000000 = -16777203; read
    // back as an unsigned colour it has to be 0xFF00000D again.
    QCOMPARE(dialog.ccbSeachHighlightColor->colorValue(), ColorValue(0xFF00000D));

    // Confirming writes back what it read, the unknown font unchanged.
    dialog.btnOK->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    for (const NamedRegistryValue &named : Custom)
        QCOMPARE(stored(named.name), named.value);
    // OK also has to bring the values from the store's controls into the running settings, which
    // still held their defaults.
    QCOMPARE(m_context.options.gFontName, MissingFont);
    QCOMPARE(m_settings.vOpenSutta, 3);
    QCOMPARE(m_settings.vPopupActive, false);
    QCOMPARE(m_settings.vPopupTime, 45);
    QCOMPARE(m_settings.vBgColor, ColorValue(0x00E0F0FA));
    QCOMPARE(m_settings.vHighlightColor, ColorValue(0xFF00000D));

    // And what the reader changed.
    TfrmOptions again(m_settings, m_context);
    // List entries count from 0 and stored values from 1, so index 1 is expected as a stored 2
    // below.
    again.cbOpenSutta->setCurrentIndex(1);
    again.cbPopupActive->setChecked(true);
    again.sePopupTime->setValue(240);
    again.cbFontName->setCurrentText(QStringLiteral("DejaVu Serif"));
    again.ccbBgColor->setColorValue(0x00FFFFFF);
    again.ccbSeachHighlightColor->setColorValue(0x00123456);
    again.btnOK->click();
    QCOMPARE(stored(SettingName::OpenSutta), RegistryValue::fromInteger(2));
    QCOMPARE(stored(SettingName::PopupActive), RegistryValue::fromInteger(1));
    QCOMPARE(stored(SettingName::PopupTime), RegistryValue::fromInteger(240));
    QCOMPARE(stored(SettingName::FontName), RegistryValue::fromString(QStringLiteral("DejaVu Serif")));
    QCOMPARE(stored(SettingName::BgColor), RegistryValue::fromInteger(0x00FFFFFF));
    QCOMPARE(stored(SettingName::SeachHighlightColor), RegistryValue::fromInteger(0x00123456));
    QCOMPARE(m_context.options.gFontName, QStringLiteral("DejaVu Serif"));
}

// The popup switch is stored as the string "1" where an integer belongs, and filling ends there.
// OpenSutta comes before it and arrives: 2 gives index 1. The popup time and the font come after
// it, so they keep the running values although readable ones are stored. Changing the order in
// which the dialog reads would change this outcome.
void TstOptionsDialog::fillingStopsAtTheFirstUnreadableValue()
{
    store({{SettingName::OpenSutta, RegistryValue::fromInteger(2)},
           {SettingName::PopupActive, RegistryValue::fromString(QStringLiteral("1"))},
           {SettingName::PopupTime, RegistryValue::fromInteger(45)},
           {SettingName::FontName, RegistryValue::fromString(MissingFont)}});
    // 12 is neither the default 30 nor the stored 45, so the control shows which source its value
    // came from.
    m_settings.vPopupTime = 12;
    TfrmOptions dialog(m_settings, m_context);

    QCOMPARE(dialog.cbOpenSutta->currentIndex(), 1);
    QVERIFY(dialog.cbPopupActive->isChecked());
    QCOMPARE(dialog.sePopupTime->value(), 12);
    QCOMPARE(dialog.cbFontName->currentText(), QStringLiteral("Segoe UI"));
}

// Nothing is stored here, so the controls take the running settings. The highlight colour and
// popup time were not set above and show the defaults of a new SettingsRecord.
void TstOptionsDialog::withoutAKeyTheControlsShowTheRunningSettings()
{
    m_settings.vOpenSutta = 2;
    m_settings.vBgColor = 0x00C0C0C0;
    m_context.options.gFontName = MissingFont;
    TfrmOptions dialog(m_settings, m_context);
    QCOMPARE(dialog.cbOpenSutta->currentIndex(), 1);
    QCOMPARE(dialog.ccbBgColor->colorValue(), ColorValue(0x00C0C0C0));
    QCOMPARE(dialog.ccbSeachHighlightColor->colorValue(), Colors::Yellow);
    QCOMPARE(dialog.cbFontName->currentText(), MissingFont);
    QCOMPARE(dialog.sePopupTime->value(), 30);
}

// Default stores its values at once, so Cancel cannot take them back. The running settings change
// on OK only, and therefore still hold the reader's own choices at the end.
void TstOptionsDialog::defaultThenCancelKeepsDefaultsStoredAndRunningValues()
{
    store(Custom);
    m_settings.vOpenSutta = 3;
    m_settings.vBgColor = 0x00E0F0FA;
    m_context.options.gFontName = MissingFont;
    // A copy taken before the dialog exists, because the dialog works on m_settings itself.
    const SettingsRecord before = m_settings;
    TfrmOptions dialog(m_settings, m_context);

    dialog.btnDefault->click();
    QCOMPARE(dialog.cbOpenSutta->currentIndex(), 0);
    QCOMPARE(dialog.cbFontName->currentText(), QStringLiteral("Segoe UI"));
    QCOMPARE(dialog.ccbBgColor->colorValue(), Colors::WindowBackground);
    QCOMPARE(dialog.ccbSeachHighlightColor->colorValue(), Colors::Yellow);
    QCOMPARE(dialog.sePopupTime->value(), 30);
    QVERIFY(dialog.cbPopupActive->isChecked());
    dialog.btnCancel->click();

    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    for (const NamedRegistryValue &named : Defaults)
        QCOMPARE(stored(named.name), named.value);
    QCOMPARE(m_context.options.gFontName, MissingFont);
    QCOMPARE(m_settings.vOpenSutta, before.vOpenSutta);
    QCOMPARE(m_settings.vBgColor, before.vBgColor);
    QCOMPARE(m_settings.vPopupTime, before.vPopupTime);
}

void TstOptionsDialog::failedWriteIsReportedAndStillClosesWithOk()
{
    store(Custom);
    TfrmOptions dialog(m_settings, m_context);
    dialog.cbOpenSutta->setCurrentIndex(1);
    // Has to exist before the click: a message box is modal and would hold up the test with nobody
    // to close it.
    ModalCatcher catcher;
    {
        // The limit is in force for the click alone. The stored values and the dialog are made
        // before it, since store writes to the registry as well.
        const FileSizeLimit full(16);
        dialog.btnOK->click();
    }
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(catcher.texts().size(), 1);
    // Nothing reached the running settings.
    QCOMPARE(m_settings.vOpenSutta, 1);
    QCOMPARE(m_context.options.gFontName, QStringLiteral("Segoe UI"));
}

// The entry is written when the box gains or loses focus and does not wait for OK. Cancel
// therefore leaves it in place, and the running flag stays as it was.
void TstOptionsDialog::startWithDesktopIsWrittenOnFocusChange()
{
    m_settings.vStartWin = false;
    TfrmOptions dialog(m_settings, m_context);
    QVERIFY(!dialog.cbStartWin->isChecked());

    dialog.cbStartWin->setChecked(true);
    focus(dialog.cbStartWin, QEvent::FocusOut);
    QCOMPARE(runEntry(), RegistryValue::fromString(RunEntryText(QCoreApplication::applicationFilePath())));
    QVERIFY(QFile::exists(Autostart::filePath()));

    dialog.btnCancel->click();
    QCOMPARE(runEntry(), RegistryValue::fromString(RunEntryText(QCoreApplication::applicationFilePath())));
    QCOMPARE(m_settings.vStartWin, false);

    // The first dialog left the running flag false, so it is set by hand to open a second one with
    // the box ticked.
    m_settings.vStartWin = true;
    TfrmOptions again(m_settings, m_context);
    QVERIFY(again.cbStartWin->isChecked());
    again.cbStartWin->setChecked(false);
    // Gaining focus writes the entry too, so the other event type is used this time.
    focus(again.cbStartWin, QEvent::FocusIn);
    // Once switched off, the entry reads back as an empty string, while the autostart file is gone
    // altogether.
    QCOMPARE(runEntry(), RegistryValue::fromString(QString()));
    QVERIFY(!QFile::exists(Autostart::filePath()));
}

void TstOptionsDialog::startWithDesktopFailureIsSwallowed()
{
    // The machine-wide root cannot be written: its folder is a plain file.
    QFile blocker(m_registry->path() + QStringLiteral("/machine"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // A path below a plain file cannot be created even by the root user, whom a folder without
    // write permission would not stop.
    RegistryStore::setFilePath(RegistryRoot::LocalMachine, blocker.fileName() + QStringLiteral("/root.reg"));
    TfrmOptions dialog(m_settings, m_context);
    ModalCatcher catcher;

    dialog.cbStartWin->setChecked(true);
    focus(dialog.cbStartWin, QEvent::FocusOut);
    // Leaves time for a box that might be opened later from the event loop, so the empty list
    // below is not just read too early.
    QTest::qWait(50);

    QVERIFY(catcher.texts().isEmpty());
    QCOMPARE(m_settings.vStartWin, false);
}

void TstOptionsDialog::captionsFollowTheInterfaceLanguage_data()
{
    QTest::addColumn<int>("interfaceLang");
    QTest::addColumn<QStringList>("captions");
    QTest::newRow("Vietnamese") << 0
                                << QStringList{"Phông chữ", "Màu nền văn bản", "Màu kết quả tìm kiếm",
                                               "Mở ứng dụng theo", "Hiển thị popup Pháp Cú", "phút/1 lần",
                                               "Khởi động cùng Windows"};
    QTest::newRow("English") << 1
                             << QStringList{"Font name", "Background color", "Highlight color",
                                            "Open application with", "Dhammapada popup", "second/1",
                                            "Start with Windows"};
    // A further language file translates designed texts only: composed ones are English.
    QTest::newRow("a language file") << 2
                                     << QStringList{"Font name", "Background color", "Highlight color",
                                                    "Open application with", "Dhammapada popup", "second/1",
                                                    "Start with Windows"};
}

void TstOptionsDialog::captionsFollowTheInterfaceLanguage()
{
    QFETCH(int, interfaceLang);
    QFETCH(QStringList, captions);
    // The language is set before the dialog is built, and the captions are then read from that
    // dialog.
    m_context.gInterfaceLang = InterfaceLanguageAt(interfaceLang);
    TfrmOptions dialog(m_settings, m_context);
    dialog.show();
    const QStringList shown{dialog.lciFontName->text(),  dialog.lciBgColor->text(),
                            dialog.lciSeachHighlightColor->text(), dialog.lciOpenSutta->text(),
                            dialog.cbPopupActive->text(), dialog.lciPopupTime->text(),
                            dialog.cbStartWin->text()};
    QCOMPARE(shown, captions);
    // The title and the tab caption are expected in Vietnamese in all three rows; only the
    // captions listed in the data change with the language.
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Tùy chọn"));
    QCOMPARE(dialog.pcOptions->tabText(0), QStringLiteral("  Hiển thị  "));
    QCOMPARE(dialog.pcOptions->currentIndex(), 0);
}

void TstOptionsDialog::popupGroupIsNeverShown()
{
    TfrmOptions dialog(m_settings, m_context);
    dialog.show();
    dialog.pcOptions->setCurrentIndex(1);
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Shows that the dialog is up and the second tab is open. Without this check the popup
    // controls could be invisible just because nothing was on screen.
    QVERIFY(dialog.cbStartWin->isVisible());
    QVERIFY(!dialog.cbPopupActive->isVisible());
    QVERIFY(!dialog.sePopupTime->isVisible());
    QCOMPARE(dialog.size(), QSize(394, 372));
}

void TstOptionsDialog::customColourPickerStartsAtTheCurrentColour()
{
    ColorBox box;
    box.setColorValue(0x00123456);
    QColor startedAt;
    // The picker runs its own event loop and does not return until it is closed. The timer is
    // queued before it opens and fires inside that loop, where it notes the colour and cancels the
    // picker.
    QTimer::singleShot(0, [&startedAt] {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (auto *picker = qobject_cast<QColorDialog *>(window)) {
                startedAt = picker->currentColor();
                picker->reject();
            }
        }
    });
    // The last entry of the list is the one that opens the picker.
    const int custom = box.count() - 1;
    box.setCurrentIndex(custom);
    // Qt sends activated only when a user picks an entry, not for setCurrentIndex, so the test
    // sends it itself.
    emit box.activated(custom);
    // Colour values keep red in the lowest byte: 0x00123456 is red 0x56, green 0x34 and blue 0x12.
    QCOMPARE(startedAt, QColor(0x56, 0x34, 0x12));
    // Cancelled: the box shows the colour it had.
    QCOMPARE(box.colorValue(), ColorValue(0x00123456));
}

void TstOptionsDialog::openedCentredOnItsOwner()
{
    QWidget owner;
    owner.setGeometry(40, 30, 900, 700);
    owner.show();
    // The owner has to be on screen before the dialog opens, so that its frame geometry is settled
    // when the dialog is centred on it.
    QVERIFY(QTest::qWaitForWindowExposed(&owner));
    TfrmOptions dialog(m_settings, m_context, &owner);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // manhattanLength adds the horizontal and vertical distance. Up to 2 pixels are allowed, since
    // centres are whole pixels and get rounded.
    QVERIFY2((dialog.frameGeometry().center() - owner.frameGeometry().center()).manhattanLength() <= 2,
             qPrintable(QStringLiteral("%1,%2").arg(dialog.x()).arg(dialog.y())));
}

// The rows depend on the fonts of the machine running the test: Segoe UI must be absent and
// replaced by Noto Sans, and Noto Serif must be installed.
void TstOptionsDialog::fontNoteNamesTheFaceThatIsReallyUsed_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("interfaceLang");
    QTest::addColumn<QString>("note");
    QTest::newRow("designed font, Vietnamese") << "Segoe UI" << 0 << "Hiển thị bằng phông Noto Sans";
    QTest::newRow("designed font, English") << "Segoe UI" << 1 << "Shown in Noto Sans";
    QTest::newRow("third language") << "Segoe UI" << 2 << "Shown in Noto Sans";
    // A font that is really there needs no note, so the text is empty.
    QTest::newRow("installed font") << "Noto Serif" << 0 << "";
}

void TstOptionsDialog::fontNoteNamesTheFaceThatIsReallyUsed()
{
    QFETCH(QString, family);
    QFETCH(int, interfaceLang);
    QFETCH(QString, note);
    QCOMPARE(FontUsedNote(family, InterfaceLanguageAt(interfaceLang)), note);
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TstOptionsDialog test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_optionsdialog.moc"
