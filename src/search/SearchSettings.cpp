/*
 * Reads and writes the ignore-diacritics flag in the current user's registry settings, falling
 * back to false when reading fails.
 */
#include "SearchSettings.h"

#include "settings/SettingsStore.h"

namespace SearchSettings {

bool ReadIgnoreDiacritics()
{
    try {
        const RegistryKey key
            = RegistryStore::openKey(RegistryRoot::CurrentUser, OptionsKeyPath, RegistryAccess::ReadOnly);
        // The type is tested first, so a value of another type is not read as a flag.
        return key.valueType(IgnoreDiacriticsName) == RegistryValueType::Integer && key.readFlag(IgnoreDiacriticsName);
    } catch (const RegistryError &) {
        return false;
    }
}

void WriteIgnoreDiacritics(bool ignore)
{
    WriteOptionsIgnoringFailure({{IgnoreDiacriticsName, RegistryValue::fromFlag(ignore)}});
}

} // namespace SearchSettings
