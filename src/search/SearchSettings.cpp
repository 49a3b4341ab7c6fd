/*
 * Reads and writes the search window's options, one value at a time. The readers go through read,
 * which gives nothing when the key cannot be read or the value has another type, and readInteger
 * turns that, or a number out of bounds, into the caller's fallback. Each write is handed on by
 * itself. WithSearch touches no storage and only works out the next history list.
 */
#include "SearchSettings.h"

#include "SearchQuery.h"
#include "settings/SettingsStore.h"

#include <climits>
#include <optional>

namespace SearchSettings {

namespace {

std::optional<RegistryValue> read(const QString &name, RegistryValueType type)
{
    try {
        const RegistryKey key
            = RegistryStore::openKey(RegistryRoot::CurrentUser, OptionsKeyPath, RegistryAccess::ReadOnly);
        // The type is checked first, so a value stored as another type counts as missing.
        if (key.valueType(name) != type)
            return std::nullopt;
        if (type == RegistryValueType::Integer)
            return RegistryValue::fromInteger(key.readInteger(name));
        return RegistryValue::fromString(key.readString(name));
    } catch (const RegistryError &) {
        return std::nullopt;
    }
}

int readInteger(const QString &name, int lowest, int highest, int fallback)
{
    const std::optional<RegistryValue> value = read(name, RegistryValueType::Integer);
    // Both bounds are allowed values: with 0 to 2 and fallback 0, a stored 2 is kept and a 3 reads
    // as 0.
    if (!value || value->integer < lowest || value->integer > highest)
        return fallback;
    return value->integer;
}

void write(const QString &name, const RegistryValue &value)
{
    WriteOptionsIgnoringFailure({{name, value}});
}

} // namespace

bool ReadIgnoreDiacritics()
{
    // The full int range lets any number through, and every one but 0 means on.
    return readInteger(IgnoreDiacriticsName, INT_MIN, INT_MAX, 0) != 0;
}

void WriteIgnoreDiacritics(bool ignore)
{
    write(IgnoreDiacriticsName, RegistryValue::fromFlag(ignore));
}

int ReadScope()
{
    return readInteger(ScopeName, 0, 2, 0);
}

void WriteScope(int scope)
{
    write(ScopeName, RegistryValue::fromInteger(scope));
}

bool ReadGrouped()
{
    return readInteger(GroupedName, INT_MIN, INT_MAX, 0) != 0;
}

void WriteGrouped(bool grouped)
{
    write(GroupedName, RegistryValue::fromFlag(grouped));
}

bool ReadNear()
{
    return readInteger(NearName, INT_MIN, INT_MAX, 0) != 0;
}

void WriteNear(bool near)
{
    write(NearName, RegistryValue::fromFlag(near));
}

int ReadNearWords()
{
    return readInteger(NearWordsName, SearchQuery::MinNearWords, SearchQuery::MaxNearWords, DefaultNearWords);
}

void WriteNearWords(int words)
{
    write(NearWordsName, RegistryValue::fromInteger(words));
}

QStringList ReadHistory()
{
    const std::optional<RegistryValue> value = read(HistoryName, RegistryValueType::String);
    if (!value)
        return {};
    // Skipping empty parts makes an empty value an empty history, not a list with one empty
    // search.
    QStringList history = value->text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return history.mid(0, HistoryLength);
}

void WriteHistory(const QStringList &history)
{
    // The line break separates the entries, so none may contain one; WithSearch sees to that.
    write(HistoryName, RegistryValue::fromString(history.join(QLatin1Char('\n'))));
}

QStringList WithSearch(QStringList history, const QString &text)
{
    // A line break would part one search into two.
    const QString line = QString(text).replace(QLatin1Char('\n'), QLatin1Char(' '));
    // Removed and then put in front, a repeated search moves up: searching b in [a, b, c] gives
    // [b, a, c]. In a full history a new search pushes out the oldest.
    history.removeAll(line);
    history.prepend(line);
    return history.mid(0, HistoryLength);
}

} // namespace SearchSettings
