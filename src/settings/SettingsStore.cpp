#include "SettingsStore.h"

#include "Autostart.h"
#include "SettingsRecord.h"
#include "app/Globals.h"
#include "shared/ErrorReport.h"

#include <QDir>
#include <optional>

namespace {

constexpr int DefaultActiveStyle = 25;
constexpr int FallbackActiveStyle = 16;
const QString DefaultActiveStyleName = QStringLiteral("Office2010Blue");
const QString FallbackActiveStyleName = QStringLiteral("Office2007Blue");

// The values read together at start-up: one failure gives all of them their defaults.
struct GroupSettings
{
    int openSutta = 1;
    int lastVinaya = 1;
    bool popupActive = true;
    int popupTime = 30;
    int interfaceLang = 0;
    QString fontName = QStringLiteral("Segoe UI");
    ColorValue bgColor = Colors::WindowBackground;
    ColorValue highlightColor = Colors::Yellow;
    QString lastWord;
    int languageSutta = 1;
};

GroupSettings readGroup(const RegistryKey &key)
{
    // Braced initialisation reads in this order.
    return GroupSettings{
        .openSutta = key.readInteger(SettingName::OpenSutta),
        .lastVinaya = key.readInteger(SettingName::LastVinaya),
        .popupActive = key.readFlag(SettingName::PopupActive),
        .popupTime = key.readInteger(SettingName::PopupTime),
        .interfaceLang = key.readInteger(SettingName::InterfaceLang),
        .fontName = key.readString(SettingName::FontName),
        .bgColor = ColorFromRegistry(key.readInteger(SettingName::BgColor)),
        .highlightColor = ColorFromRegistry(key.readInteger(SettingName::SeachHighlightColor)),
        .lastWord = key.readString(SettingName::LastWord),
        .languageSutta = key.readInteger(SettingName::LanguageSutta),
    };
}

std::optional<GroupSettings> tryReadGroup(const std::optional<RegistryKey> &key)
{
    if (!key)
        return std::nullopt;
    try {
        return readGroup(*key);
    } catch (const RegistryError &) {
        return std::nullopt;
    }
}

void applyGroup(const GroupSettings &group, SettingsRecord &settings)
{
    settings.vOpenSutta = group.openSutta;
    settings.vLastVinaya = group.lastVinaya;
    settings.vPopupActive = group.popupActive;
    settings.vPopupTime = group.popupTime;
    gInterfaceLang = group.interfaceLang;
    gFontName = group.fontName;
    settings.vBgColor = group.bgColor;
    settings.vHighlightColor = group.highlightColor;
    gLastWord = group.lastWord;
    settings.vLanguageSutta = group.languageSutta;
}

std::optional<RegistryKey> openOptionsForReading()
{
    try {
        return RegistryStore::openKey(RegistryRoot::CurrentUser, OptionsKeyPath, RegistryAccess::ReadOnly);
    } catch (const RegistryError &) {
        return std::nullopt;
    }
}

std::optional<RegistryKey> openOptionsForWriting()
{
    try {
        return RegistryStore::openKey(RegistryRoot::CurrentUser, OptionsKeyPath, RegistryAccess::ReadWrite,
                                      RegistryOpen::CreateIfMissing);
    } catch (const RegistryError &) {
        return std::nullopt;
    }
}

int readIntegerOr(const std::optional<RegistryKey> &key, const QString &name, int fallback)
{
    if (!key || key->valueType(name) != RegistryValueType::Integer)
        return fallback;
    return key->readInteger(name);
}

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

bool isRunEntry(RegistryRoot rootKey, const QString &key, const QString &value)
{
    return rootKey == RegistryRoot::LocalMachine && RegistryStore::samePath(key, RunKeyPath)
           && value.compare(RunValueName, Qt::CaseInsensitive) == 0;
}

void writeAll(RegistryKey &key, const QList<NamedRegistryValue> &values)
{
    for (const NamedRegistryValue &named : values)
        key.writeValue(named.name, named.value);
}

OptionsWriteResult writeOptions(const QList<NamedRegistryValue> &values, bool reportFailure)
{
    std::optional<RegistryKey> key = openOptionsForWriting();
    if (!key)
        return OptionsWriteResult::KeyUnavailable;
    try {
        writeAll(*key, values);
        return OptionsWriteResult::Written;
    } catch (const RegistryError &error) {
        if (reportFailure)
            ShowErrorReport(error.text());
        return OptionsWriteResult::Failed;
    }
}

void writeIntegerWithFallback(const QString &name, int value, int fallback)
{
    WriteOptionsWithFallback({{name, RegistryValue::fromInteger(value)}},
                             {{name, RegistryValue::fromInteger(fallback)}});
}

} // namespace

QString RunEntryText(const QString &programFilePath)
{
    return QLatin1Char('"') + QDir::toNativeSeparators(programFilePath) + QLatin1Char('"');
}

void ReadSystemOptions(SettingsRecord &settings, const QString &programFilePath)
{
    const std::optional<RegistryKey> key = openOptionsForReading();
    if (const std::optional<GroupSettings> group = tryReadGroup(key)) {
        applyGroup(*group, settings);
    } else {
        applyGroup(GroupSettings(), settings);
        gMultiDictionary = true;
    }
    settings.vMarginWidth = readIntegerOr(key, SettingName::MarginWidth, 0);
    gDictionaryType = readIntegerOr(key, SettingName::Dictionary, 1);
    settings.vStartWin = isRegisteredToStart(programFilePath);
}

void ReadActiveStyle()
{
    gActiveStyle = DefaultActiveStyle;
    gActiveStyleName = DefaultActiveStyleName;
    const std::optional<RegistryKey> key = openOptionsForReading();
    if (!key)
        return;
    try {
        const int style = key->readInteger(SettingName::GlobalActiveStyle);
        const QString name = key->readString(SettingName::GlobalActiveName);
        gActiveStyle = style;
        gActiveStyleName = name;
    } catch (const RegistryError &) {
        // both keep their defaults
    }
}

void WirteActiveStyle()
{
    WriteOptionsWithFallback({{SettingName::GlobalActiveStyle, RegistryValue::fromInteger(gActiveStyle)},
                              {SettingName::GlobalActiveName, RegistryValue::fromString(gActiveStyleName)}},
                             {{SettingName::GlobalActiveStyle, RegistryValue::fromInteger(FallbackActiveStyle)},
                              {SettingName::GlobalActiveName, RegistryValue::fromString(FallbackActiveStyleName)}});
}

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
        const int integer = data.toInt(&isInteger);
        if (!isInteger)
            throw RegistryError(RegistryErrorKind::CannotWrite);
        opened.writeInteger(value, integer);
        break;
    }
    case RegistryValueType::None:
        throw RegistryError(RegistryErrorKind::CannotWrite);
    }
    if (isRunEntry(rootKey, key, value))
        Autostart::mirrorRunEntry(type == RegistryValueType::Integer ? QString() : data.toString());
}

void WriteOptionsWithFallback(const QList<NamedRegistryValue> &values,
                              const QList<NamedRegistryValue> &fallbacks)
{
    std::optional<RegistryKey> key = openOptionsForWriting();
    if (!key)
        return;
    try {
        writeAll(*key, values);
    } catch (const RegistryError &) {
        try {
            writeAll(*key, fallbacks);
        } catch (const RegistryError &error) {
            ShowErrorReport(error.text());
        }
    }
}

OptionsWriteResult WriteOptionsReportingFailure(const QList<NamedRegistryValue> &values)
{
    return writeOptions(values, true);
}

OptionsWriteResult WriteOptionsIgnoringFailure(const QList<NamedRegistryValue> &values)
{
    return writeOptions(values, false);
}

void WriteLastVinaya(int idVic)
{
    writeIntegerWithFallback(SettingName::LastVinaya, idVic, 1);
}

void WriteInterfaceLang(int interfaceLang)
{
    writeIntegerWithFallback(SettingName::InterfaceLang, interfaceLang, 0);
}

void WriteLanguageSutta(int languageSutta)
{
    writeIntegerWithFallback(SettingName::LanguageSutta, languageSutta, 1);
}

void WriteMarginWidth(int marginWidth)
{
    writeIntegerWithFallback(SettingName::MarginWidth, marginWidth, 0);
}
