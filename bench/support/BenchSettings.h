#pragma once

#include "settings/SettingsStore.h"

// The reader's settings a window benchmark starts from: the unit read last
// and its layout; the rest as a new reader has them. The settings are read as
// one group, so every value of it is written. Written into the ReaderHome.
inline void WriteBenchSettings(int lastVinaya, int languageSutta, int openSutta = 1)
{
    WriteOptionsIgnoringFailure({{SettingName::OpenSutta, RegistryValue::fromInteger(openSutta)},
                                 {SettingName::LastVinaya, RegistryValue::fromInteger(lastVinaya)},
                                 {SettingName::PopupActive, RegistryValue::fromFlag(false)},
                                 {SettingName::PopupTime, RegistryValue::fromInteger(30)},
                                 {SettingName::InterfaceLang, RegistryValue::fromInteger(0)},
                                 {SettingName::FontName, RegistryValue::fromString(QStringLiteral("Segoe UI"))},
                                 {SettingName::BgColor, ColorRegistryValue(Colors::WindowBackground)},
                                 {SettingName::SeachHighlightColor, ColorRegistryValue(Colors::Yellow)},
                                 {SettingName::LastWord, RegistryValue::fromString(QStringLiteral("dhamma"))},
                                 {SettingName::LanguageSutta, RegistryValue::fromInteger(languageSutta)}});
}
