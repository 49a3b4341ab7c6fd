#pragma once

#include "canon/ContentLanguage.h"
#include "settings/SettingsStore.h"

// The reader's settings a benchmark starts from: the unit read last and its
// layout. The settings are read as one group, so every value of it is written.
inline void WriteReaderSettings(int lastVinaya, ContentLanguage layout)
{
    WriteOptionsIgnoringFailure({{SettingName::OpenSutta, RegistryValue::fromInteger(1)},
                                 {SettingName::LastVinaya, RegistryValue::fromInteger(lastVinaya)},
                                 {SettingName::PopupActive, RegistryValue::fromFlag(false)},
                                 {SettingName::PopupTime, RegistryValue::fromInteger(30)},
                                 {SettingName::InterfaceLang, RegistryValue::fromInteger(0)},
                                 {SettingName::FontName, RegistryValue::fromString(QStringLiteral("Segoe UI"))},
                                 {SettingName::BgColor, ColorRegistryValue(Colors::WindowBackground)},
                                 {SettingName::SeachHighlightColor, ColorRegistryValue(Colors::Yellow)},
                                 {SettingName::LastWord, RegistryValue::fromString(QStringLiteral("dhamma"))},
                                 {SettingName::LanguageSutta, RegistryValue::fromInteger(CodeOf(layout))}});
}
