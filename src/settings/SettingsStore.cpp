/*
 * Loads the reader's options from the registry store and writes changes back. Reading takes each
 * value from one opened key with a default of its own, so a missing key or a bad value still gives
 * usable settings. Writing opens the key anew, creating it if needed, and on failure reports,
 * stays silent or tries fallback values first. A shared note of the settings file last complained
 * about keeps reports from repeating, and a successful write of the wanted values clears it. The
 * general value functions also pass changes of the start entry on to the autostart code.
 */
#include "SettingsStore.h"

#include "Autostart.h"
#include "SettingsRecord.h"
#include "SettingsTexts.h"
#include "shared/ErrorReport.h"

#include <QDir>
#include <algorithm>
#include <limits>
#include <optional>

namespace {

constexpr int DefaultActiveStyle = 25;
// Belongs with FallbackActiveStyleName: the two are written as a pair when the chosen style cannot
// be stored.
constexpr int FallbackActiveStyle = 16;
const QString DefaultActiveStyleName = QStringLiteral("Office2010Blue");
const QString FallbackActiveStyleName = QStringLiteral("Office2007Blue");
const QString DefaultFontName = QStringLiteral("Segoe UI");
// Longer texts were not stored by the program: no font family is that long,
// and a headword has at most 63 characters in the dictionary database.
constexpr qsizetype MaxFontNameLength = 255;
constexpr qsizetype MaxWordLength = 63;

// An empty result stands for a key that is missing or unreadable; the read helpers below accept it
// and give their fallbacks, so callers need no check of their own.
std::optional<RegistryKey> openOptionsForReading()
{
    try {
        return RegistryStore::openKey(RegistryRoot::CurrentUser, OptionsKeyPath, RegistryAccess::ReadOnly);
    } catch (const RegistryError &) {
        return std::nullopt;
    }
}

// Told once, in the interface language, until a change is stored again: a full
// disk or a settings path that is no writable file would otherwise say so on
// every change, or never.
QString settingsFailureTold; // the settings file the reader was told about

void reportSettingsNotKept(const RegistryError &error, InterfaceLanguage language)
{
    const QString file = QDir::toNativeSeparators(RegistryStore::filePath(RegistryRoot::CurrentUser));
    if (settingsFailureTold == file)
        return;
    // Noted before the report is shown, so another failure on the same file meanwhile stays
    // silent. A different settings path is told anew, since the note holds the file name and not
    // just a flag.
    settingsFailureTold = file;
    ShowErrorReport(SettingsTexts::SettingsNotKept.arg(file, error.text()).in(language));
}

// Failures are told in `reportIn`; none, not told.
std::optional<RegistryKey> openOptionsForWriting(std::optional<InterfaceLanguage> reportIn)
{
    try {
        return RegistryStore::openKey(RegistryRoot::CurrentUser, OptionsKeyPath, RegistryAccess::ReadWrite,
                                      RegistryOpen::CreateIfMissing);
    } catch (const RegistryError &error) {
        if (reportIn)
            reportSettingsNotKept(error, *reportIn);
        return std::nullopt;
    }
}

int readIntegerOr(const std::optional<RegistryKey> &key, const QString &name, int fallback)
{
    // The type is checked first because readInteger throws on a missing value or one of another
    // type.
    if (!key || key->valueType(name) != RegistryValueType::Integer)
        return fallback;
    return key->readInteger(name);
}

// A text longer than maxLength cannot be what the program stored: the fallback then.
QString readTextOr(const std::optional<RegistryKey> &key, const QString &name, const QString &fallback,
                   qsizetype maxLength = std::numeric_limits<qsizetype>::max())
{
    if (!key)
        return fallback;
    const RegistryValueType type = key->valueType(name);
    // readString would give empty text for a missing value and throw for an integer; both take the
    // fallback here instead. A value stored as empty text is kept as empty.
    if (type != RegistryValueType::String && type != RegistryValueType::ExpandString)
        return fallback;
    const QString text = key->readString(name);
    return text.size() <= maxLength ? text : fallback;
}

// Unlike a clamp, this does not move to the nearest bound: with 0 to 8 and fallback 1, a stored 9
// gives 1, not 8.
int inRangeOr(int value, int low, int high, int fallback)
{
    return value >= low && value <= high ? value : fallback;
}

// Whether the ten values that used to be read as one group are all there with
// their types. Without them (a first start) the multi-dictionary switch starts on.
bool groupReadsWhole(const std::optional<RegistryKey> &key)
{
    if (!key)
        return false;
    for (const QString &name : {SettingName::OpenSutta, SettingName::LastVinaya, SettingName::PopupActive,
                                SettingName::PopupTime, SettingName::InterfaceLang, SettingName::BgColor,
                                SettingName::SeachHighlightColor, SettingName::LanguageSutta}) {
        if (key->valueType(name) != RegistryValueType::Integer)
            return false;
    }
    // A missing text never made the group incomplete.
    return key->valueType(SettingName::FontName) != RegistryValueType::Integer
           && key->valueType(SettingName::LastWord) != RegistryValueType::Integer;
}

// The start entry counts only if it is text and equals the quoted path of this very program file,
// letter case included. An entry for a copy in another folder therefore reads as not registered,
// as does a missing key or value, for which GetRegistryData throws.
bool isRegisteredToStart(const QString &programFilePath)
{
    try {
        const QVariant data = GetRegistryData(RegistryRoot::LocalMachine, RunKeyPath, RunValueName);
        if (data.typeId() != QMetaType::QString)
            return false;
        const QString text = data.toString();
        return !text.isEmpty() && text == RunEntryText(programFilePath);
    } catch (const RegistryError &) {
        return false;
    }
}

// Only the machine root counts. The path and the value name are compared without regard to case,
// as the store itself does.
bool isRunEntry(RegistryRoot rootKey, const QString &key, const QString &value)
{
    return rootKey == RegistryRoot::LocalMachine && RegistryStore::samePath(key, RunKeyPath)
           && value.compare(RunValueName, Qt::CaseInsensitive) == 0;
}

// Values are stored one by one, and the first failure throws out of the loop: those before it stay
// written, those after it are not tried.
void writeAll(RegistryKey &key, const QList<NamedRegistryValue> &values)
{
    for (const NamedRegistryValue &named : values)
        key.writeValue(named.name, named.value);
}

// Tells apart a key that could not be opened, where nothing was written, from a write that failed,
// where earlier values of the list may already be stored.
OptionsWriteResult writeOptions(const QList<NamedRegistryValue> &values, std::optional<InterfaceLanguage> reportIn)
{
    std::optional<RegistryKey> key = openOptionsForWriting(reportIn);
    if (!key)
        return OptionsWriteResult::KeyUnavailable;
    try {
        writeAll(*key, values);
        // Storing works again, so the next failure is worth telling once more.
        settingsFailureTold.clear();
        return OptionsWriteResult::Written;
    } catch (const RegistryError &error) {
        if (reportIn)
            reportSettingsNotKept(error, *reportIn);
        return OptionsWriteResult::Failed;
    }
}

void writeIntegerWithFallback(const QString &name, int value, int fallback, InterfaceLanguage language)
{
    WriteOptionsWithFallback({{name, RegistryValue::fromInteger(value)}}, {{name, RegistryValue::fromInteger(fallback)}},
                             language);
}

} // namespace

// isRegisteredToStart compares the stored entry with this exact text, so changing its form makes
// entries already written read as not registered.
QString RunEntryText(const QString &programFilePath)
{
    return QLatin1Char('"') + QDir::toNativeSeparators(programFilePath) + QLatin1Char('"');
}

void ReadSystemOptions(SettingsRecord &settings, Context &context, const QString &programFilePath)
{
    // Each value on its own: one that is missing, of another type or out of
    // range takes its own default and costs no other.
    const std::optional<RegistryKey> key = openOptionsForReading();
    // Without "OpenSutta" the last unit still opens. Without "LastVinaya" as
    // well there is none: id 1 then leads where a first start leads.
    settings.vOpenSutta = std::clamp(readIntegerOr(key, SettingName::OpenSutta, 1), 1, 3);
    settings.vLastVinaya = readIntegerOr(key, SettingName::LastVinaya, 1);
    settings.vPopupActive = readIntegerOr(key, SettingName::PopupActive, 1) != 0;
    // Out-of-range numbers move to the nearest bound: a stored 500 becomes 240 and 0 becomes 1,
    // while a missing value gives 30.
    settings.vPopupTime = std::clamp(readIntegerOr(key, SettingName::PopupTime, 30), 1, 240);
    // A negative stored entry is raised to 0, the same entry a missing value gives.
    context.gInterfaceLang = InterfaceLanguageAt(std::max(readIntegerOr(key, SettingName::InterfaceLang, 0), 0));
    ReaderOptions &options = context.options;
    options.gFontName = readTextOr(key, SettingName::FontName, DefaultFontName, MaxFontNameLength);
    // The store holds signed 32-bit integers, so the default colour is cast to that form and takes
    // the same way back through ColorFromRegistry as a stored one.
    settings.vBgColor = ColorFromRegistry(
        readIntegerOr(key, SettingName::BgColor, static_cast<qint32>(Colors::WindowBackground)));
    settings.vHighlightColor =
        ColorFromRegistry(readIntegerOr(key, SettingName::SeachHighlightColor, static_cast<qint32>(Colors::Yellow)));
    options.gLastWord = readTextOr(key, SettingName::LastWord, QString(), MaxWordLength);
    settings.vLanguageSutta = readIntegerOr(key, SettingName::LanguageSutta, 1);
    settings.vMarginWidth = std::clamp(readIntegerOr(key, SettingName::MarginWidth, 0), 0, 3);
    // A number outside 0 to 8 names no neighbour worth choosing, so it falls back to 1 instead of
    // being clamped.
    options.gDictionaryType = inRangeOr(readIntegerOr(key, SettingName::Dictionary, 1), 0, 8, 1);
    // With a whole group the switch keeps the value the caller's options already had; nothing is
    // read for it here.
    if (!groupReadsWhole(key))
        options.gMultiDictionary = true;
    settings.vStartWin = isRegisteredToStart(programFilePath);
}

void ReadActiveStyle(ReaderOptions &options)
{
    const std::optional<RegistryKey> key = openOptionsForReading();
    options.gActiveStyle = readIntegerOr(key, SettingName::GlobalActiveStyle, DefaultActiveStyle);
    options.gActiveStyleName = readTextOr(key, SettingName::GlobalActiveName, DefaultActiveStyleName);
}

// Keeps a style number between 1 and skinCount. Otherwise the default 25 is fitted to the skins
// there are: style 40 of 30 skins gives 25, of 10 skins gives 10, and with no skins the result is
// 1.
int ActiveStyleWithin(int style, int skinCount)
{
    if (style >= 1 && style <= skinCount)
        return style;
    return std::clamp(DefaultActiveStyle, 1, std::max(skinCount, 1));
}

void WirteActiveStyle(const ReaderOptions &options, InterfaceLanguage language)
{
    WriteOptionsWithFallback({{SettingName::GlobalActiveStyle, RegistryValue::fromInteger(options.gActiveStyle)},
                              {SettingName::GlobalActiveName, RegistryValue::fromString(options.gActiveStyleName)}},
                             {{SettingName::GlobalActiveStyle, RegistryValue::fromInteger(FallbackActiveStyle)},
                              {SettingName::GlobalActiveName, RegistryValue::fromString(FallbackActiveStyleName)}},
                             language);
}

// Gives a QString for both text types and an int for integers. It throws when the key cannot be
// opened, and CannotRead when the value is missing.
QVariant GetRegistryData(RegistryRoot rootKey, const QString &key, const QString &value)
{
    const RegistryKey opened = RegistryStore::openKey(rootKey, key, RegistryAccess::ReadOnly);
    switch (opened.valueType(value)) {
    case RegistryValueType::String:
    case RegistryValueType::ExpandString:
        return opened.value(value).text;
    case RegistryValueType::Integer:
        return opened.value(value).integer;
    case RegistryValueType::None:
        break;
    }
    throw RegistryError(RegistryErrorKind::CannotRead);
}

void SetRegistryData(RegistryRoot rootKey, const QString &key, const QVariant &data,
                     RegistryValueType regDataType, const QString &value)
{
    RegistryKey opened =
        RegistryStore::openKey(rootKey, key, RegistryAccess::ReadWrite, RegistryOpen::CreateIfMissing);
    // None means keeping the type the value already has. A value that does not exist yet has none
    // to keep, so the switch ends in CannotWrite; new values need an explicit type.
    const RegistryValueType type = regDataType == RegistryValueType::None ? opened.valueType(value) : regDataType;
    switch (type) {
    case RegistryValueType::String:
        opened.writeString(value, data.toString());
        break;
    case RegistryValueType::ExpandString:
        opened.writeExpandString(value, data.toString());
        break;
    case RegistryValueType::Integer: {
        bool isInteger = false;
        // Text that spells a number converts too: "12" is stored as 12, while "abc" throws before
        // anything is written.
        const int integer = data.toInt(&isInteger);
        if (!isInteger)
            throw RegistryError(RegistryErrorKind::CannotWrite);
        opened.writeInteger(value, integer);
        break;
    }
    case RegistryValueType::None:
        throw RegistryError(RegistryErrorKind::CannotWrite);
    }
    // Reached only after the write succeeded, so a failed one leaves the autostart side alone. An
    // integer is no command text and is passed on as empty.
    if (isRunEntry(rootKey, key, value))
        Autostart::mirrorRunEntry(type == RegistryValueType::Integer ? QString() : data.toString());
}

void WriteOptionsWithFallback(const QList<NamedRegistryValue> &values, const QList<NamedRegistryValue> &fallbacks,
                              InterfaceLanguage language)
{
    // If the key cannot be opened, the fallbacks could not be stored either, so the failure is
    // told at once and nothing is tried.
    std::optional<RegistryKey> key = openOptionsForWriting(language);
    if (!key)
        return;
    try {
        writeAll(*key, values);
        settingsFailureTold.clear();
    } catch (const RegistryError &) {
        try {
            // The whole fallback list is written, replacing wanted values that got stored before
            // the failure, so paired values such as style number and name match again. Only a
            // failure here is reported; falling back successfully stays silent.
            writeAll(*key, fallbacks);
        } catch (const RegistryError &error) {
            reportSettingsNotKept(error, language);
        }
    }
}

OptionsWriteResult WriteOptionsReportingFailure(const QList<NamedRegistryValue> &values, InterfaceLanguage language)
{
    return writeOptions(values, language);
}

OptionsWriteResult WriteOptionsIgnoringFailure(const QList<NamedRegistryValue> &values)
{
    return writeOptions(values, std::nullopt);
}

void WriteLastVinaya(int idVic, InterfaceLanguage language)
{
    writeIntegerWithFallback(SettingName::LastVinaya, idVic, 1, language);
}

// The language passed in is both the value to store and the one a failure is told in. If it cannot
// be stored, entry 0 is tried, which is also what a missing value reads as.
void WriteInterfaceLang(InterfaceLanguage language)
{
    writeIntegerWithFallback(SettingName::InterfaceLang, EntryOf(language), 0, language);
}

void WriteLanguageSutta(int languageSutta, InterfaceLanguage language)
{
    writeIntegerWithFallback(SettingName::LanguageSutta, languageSutta, 1, language);
}

void WriteMarginWidth(int marginWidth, InterfaceLanguage language)
{
    writeIntegerWithFallback(SettingName::MarginWidth, marginWidth, 0, language);
}
