#pragma once

#include "RegistryStore.h"
#include "shared/Colors.h"
#include "shared/Context.h"

#include <QVariant>

struct SettingsRecord;

// Where the settings live: one key of the current user, and the machine-wide
// run value that starts the program with the session.
inline const QString OptionsKeyPath = QStringLiteral("\\Software\\Brekkan\\Kelmora\\Options\\");
inline const QString RunKeyPath = QStringLiteral("\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run");
inline const QString RunValueName = QStringLiteral("Kelmora");

// Value names under the options key, spelt as they have always been stored.
namespace SettingName {
inline const QString OpenSutta = QStringLiteral("OpenSutta");
inline const QString LastVinaya = QStringLiteral("LastVinaya");
inline const QString PopupActive = QStringLiteral("PopupActive");
inline const QString PopupTime = QStringLiteral("PopupTime");
inline const QString InterfaceLang = QStringLiteral("InterfaceLang");
inline const QString FontName = QStringLiteral("FontName");
inline const QString BgColor = QStringLiteral("BgColor");
inline const QString SeachHighlightColor = QStringLiteral("SeachHighlightColor");
inline const QString LastWord = QStringLiteral("LastWord");
inline const QString LanguageSutta = QStringLiteral("LanguageSutta");
inline const QString MarginWidth = QStringLiteral("MarginWidth");
inline const QString Dictionary = QStringLiteral("Dictionary");
inline const QString GlobalActiveStyle = QStringLiteral("GlobalActiveStyle");
inline const QString GlobalActiveName = QStringLiteral("GlobalActiveName");
} // namespace SettingName

// Colours keep their 32-bit layout in the store, so system colours are negative there.
inline RegistryValue ColorRegistryValue(ColorValue color)
{
    return RegistryValue::fromInteger(static_cast<qint32>(color));
}

inline ColorValue ColorFromRegistry(qint32 stored)
{
    return static_cast<ColorValue>(stored);
}

// The run value's text for this program: its full path between double quotes.
QString RunEntryText(const QString &programFilePath);

// Fills the settings record, the interface language and the reader options
// once at start-up; never fails. A value that is missing, of another type or
// out of range takes its own default; the others are read all the same.
void ReadSystemOptions(SettingsRecord &settings, Context &context, const QString &programFilePath);
// Reads gActiveStyle and gActiveStyleName, each with its own default.
void ReadActiveStyle(ReaderOptions &options);
// The stored 1-based skin number when the skin list holds it, else the default
// skin, or the nearest one to it in a shorter list.
int ActiveStyleWithin(int style, int skinCount);
// Stores gActiveStyle and gActiveStyleName.
void WirteActiveStyle(const ReaderOptions &options, InterfaceLanguage language);

// Reads text (string, expandable string) or an integer. Throws RegistryError.
QVariant GetRegistryData(RegistryRoot rootKey, const QString &key, const QString &value);
// Writes data with the given type, or with the stored value's type for None;
// creates the key when missing. Throws RegistryError. The run value is mirrored
// to the desktop's autostart entry.
void SetRegistryData(RegistryRoot rootKey, const QString &key, const QVariant &data,
                     RegistryValueType regDataType, const QString &value);

// Every writer of the options key goes through one of these: each opens the key
// (creating it) with its own short-lived registry object and writes the values
// in order. A change the settings file cannot take is reported once, in the
// interface language given, until a write succeeds again.
enum class OptionsWriteResult { Written, KeyUnavailable, Failed };

// On the first failure the fallbacks are written instead; a failure there is reported.
void WriteOptionsWithFallback(const QList<NamedRegistryValue> &values, const QList<NamedRegistryValue> &fallbacks,
                              InterfaceLanguage language);
// Stops at the first failure and reports it (the options dialog has no fallbacks).
OptionsWriteResult WriteOptionsReportingFailure(const QList<NamedRegistryValue> &values, InterfaceLanguage language);
// Stops at the first failure without a word (the dictionary window's closing).
OptionsWriteResult WriteOptionsIgnoringFailure(const QList<NamedRegistryValue> &values);

// The single values with a fallback.
void WriteLastVinaya(int idVic, InterfaceLanguage language);
// Told in the language stored.
void WriteInterfaceLang(InterfaceLanguage language);
void WriteLanguageSutta(int languageSutta, InterfaceLanguage language);
void WriteMarginWidth(int marginWidth, InterfaceLanguage language);
