/*
 * Keeps registry-like settings in two text files, one for each root, and hands them out as keys
 * with typed values. RegistryStore::openKey() chooses the file, parses all of it and returns a
 * RegistryKey with a snapshot of one key's values. Reads are answered from that snapshot, while a
 * write loads the file again, changes one value and replaces the file. Lines that cannot be read
 * are skipped, and the file's bytes are copied aside before a save leaves them out. The path
 * overrides and the damage notice are globals without a lock, so calls belong on one thread.
 */
#include "RegistryStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <QStandardPaths>
#include <QStringDecoder>
#include <algorithm>
#include <limits>
#include <optional>
#include <utility>

// Registry messages, worded like the platform's system messages.
QString RegistryErrorText(RegistryErrorKind kind)
{
    switch (kind) {
    case RegistryErrorKind::KeyNotFound:
        return QStringLiteral("The system cannot find the registry key specified.");
    case RegistryErrorKind::AccessDenied:
        return QStringLiteral("Access is denied.");
    case RegistryErrorKind::InvalidKeyName:
        return QStringLiteral("The registry key name is invalid.");
    case RegistryErrorKind::ValueNotFound:
        return QStringLiteral("The system cannot find the registry value specified.");
    case RegistryErrorKind::WrongType:
        return QStringLiteral("The registry value has another data type.");
    case RegistryErrorKind::CannotRead:
        return QStringLiteral("The configuration registry key could not be read.");
    case RegistryErrorKind::CannotWrite:
        return QStringLiteral("The configuration registry key could not be written.");
    }
    // A kind without a case above ends here with an empty text.
    return {};
}

namespace {

QString composeErrorText(RegistryErrorKind kind, const QString &detail)
{
    const QString message = RegistryErrorText(kind);
    // The detail, a path or a value name, goes on a line of its own below the message.
    return detail.isEmpty() ? message : message + QLatin1Char('\n') + detail;
}

} // namespace

// The text is kept twice: as UTF-8 in the base class for what(), and as a QString that needs no
// decoding.
RegistryError::RegistryError(RegistryErrorKind kind, const QString &detail)
    : std::runtime_error(composeErrorText(kind, detail).toStdString())
    , m_kind(kind)
    , m_text(composeErrorText(kind, detail))
{
}

RegistryValue RegistryValue::fromString(const QString &text)
{
    return {RegistryValueType::String, text, 0};
}

RegistryValue RegistryValue::fromExpandString(const QString &text)
{
    return {RegistryValueType::ExpandString, text, 0};
}

RegistryValue RegistryValue::fromInteger(qint32 integer)
{
    return {RegistryValueType::Integer, {}, integer};
}

RegistryValue RegistryValue::fromFlag(bool flag)
{
    // Flags have no type of their own: they are stored as the integers 1 and 0, and readFlag()
    // takes any other non-zero integer as true as well.
    return fromInteger(flag ? 1 : 0);
}

namespace {

using ValueMap = QMap<QString, NamedRegistryValue>;  // by case-folded name

struct StoredKey
{
    // The path as it was first spelled, which is what the file shows; the map's key is the folded
    // form and serves look-up only.
    QString path;
    ValueMap values;
};

using KeyMap = QMap<QString, StoredKey>;  // by case-folded path

struct RootFile
{
    // An empty map stands for a missing file as well as for one without keys.
    KeyMap keys;
    QByteArray damagedBytes;  // the file as found, when some of its lines could not be read
};

// Indexed by the RegistryRoot value, so the two roots must convert to 0 and 1. An empty entry
// means the default place.
QString filePathOverrides[2];
QString machineFallbackOverride;
// Lives as long as the program, so a damaged file is reported once and not on every load.
QSet<QString> noticedDamagedFiles;
std::optional<DamagedFileNotice> pendingNotice;

// Each look-up in a KeyMap or ValueMap must use this form; a name used as typed would miss entries
// stored under another case.
QString folded(const QString &text)
{
    return text.toCaseFolded();
}

// Also the name of the user's own copy: machineFallbackPath() puts it under the user's
// configuration folder instead.
const QString MachineFileName = QStringLiteral("/Brekkan/Kelmora/HKEY_LOCAL_MACHINE.reg");

QString defaultFilePath(RegistryRoot root)
{
    const QString relative = root == RegistryRoot::CurrentUser
                                 ? QStringLiteral("/Brekkan/Kelmora/HKEY_CURRENT_USER.reg")
                                 : MachineFileName;
    if (root == RegistryRoot::CurrentUser)
        return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + relative;
    // The last configuration place is the system-wide one (/etc/xdg, ProgramData).
    const QStringList places = QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation);
    // With no configuration place known, the path starts at the root folder.
    return (places.isEmpty() ? QDir::rootPath() : places.last()) + relative;
}

// Key paths are written between brackets without escapes, so a line break in one would split its
// line, and a lone surrogate could not be written as UTF-8. The empty path passes: it stands for
// the root itself.
bool isValidKeyPath(const QString &path)
{
    for (qsizetype i = 0; i < path.size(); ++i) {
        const QChar c = path.at(i);
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return false;
        if (c.isHighSurrogate() && i + 1 < path.size() && path.at(i + 1).isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            return false;
    }
    return true;
}

bool keyExists(const KeyMap &keys, const QString &foldedPath)
{
    if (foldedPath.isEmpty() || keys.contains(foldedPath))
        return true;
    // A stored key implies all its parents.
    const QString prefix = foldedPath + QLatin1Char('\\');
    // The map is sorted, so if any key starts with the prefix, the first one not below it does.
    // The closing backslash matters: "a\b\c" makes "a\b" exist, but "a\bc" does not.
    const auto next = keys.lowerBound(prefix);
    return next != keys.cend() && next.key().startsWith(prefix);
}

// --- text layout ---------------------------------------------------------

QString quoted(const QString &text)
{
    QString out;
    out.reserve(text.size() + 2);
    out += QLatin1Char('"');
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // Each continue goes on with the for loop, so a character escaped here skips the general
        // handling below the switch.
        switch (c.unicode()) {
        case '\\': out += QLatin1String("\\\\"); continue;
        case '"': out += QLatin1String("\\\""); continue;
        case '\n': out += QLatin1String("\\n"); continue;
        case '\r': out += QLatin1String("\\r"); continue;
        case '\t': out += QLatin1String("\\t"); continue;
        default: break;
        }
        // A complete surrogate pair is copied as it is, and ++i steps over its second half so that
        // the half is not taken for a lone one.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            out += c;
            out += text.at(++i);
        } else if (c.unicode() < 0x20 || c.unicode() == 0x7F || c.isSurrogate()) {
            // Broken surrogates too, so that the file stays valid UTF-8.
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        } else {
            out += c;
        }
    }
    out += QLatin1Char('"');
    return out;
}

// Reads a quoted text at pos; on success pos is just past the closing quote.
std::optional<QString> readQuoted(QStringView line, qsizetype &pos)
{
    // No opening quote leaves pos where it was; the later failures leave it somewhere inside the
    // text, so it is of use only after success.
    if (pos >= line.size() || line.at(pos) != QLatin1Char('"'))
        return std::nullopt;
    QString text;
    for (++pos; pos < line.size(); ++pos) {
        const QChar c = line.at(pos);
        if (c == QLatin1Char('"')) {
            ++pos;
            return text;
        }
        if (c != QLatin1Char('\\')) {
            text += c;
            continue;
        }
        // A backslash at the very end of the line has nothing to escape.
        if (++pos >= line.size())
            return std::nullopt;
        switch (line.at(pos).unicode()) {
        case '\\': text += QLatin1Char('\\'); break;
        case '"': text += QLatin1Char('"'); break;
        case 'n': text += QLatin1Char('\n'); break;
        case 'r': text += QLatin1Char('\r'); break;
        case 't': text += QLatin1Char('\t'); break;
        case 'u': {
            const QStringView digits = line.mid(pos + 1, 4);
            const bool allHex = digits.size() == 4 && std::all_of(digits.begin(), digits.end(), [](QChar d) {
                const char16_t u = d.unicode();
                return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
            });
            if (!allHex)
                return std::nullopt;
            text += QChar(digits.toUShort(nullptr, 16));
            // Leaves pos on the last digit; the loop's own ++pos then moves to the next character.
            pos += 4;
            break;
        }
        default:
            // An unknown escape fails instead of being guessed at, so the line is reported as
            // unreadable.
            return std::nullopt;
        }
    }
    // The line ended before a closing quote.
    return std::nullopt;
}

// A signed decimal; one beyond 32 bits (a hand edit, another tool) is clamped
// to the nearest 32-bit value rather than costing the line.
std::optional<qint32> parseInteger(QStringView text)
{
    const bool negative = text.startsWith(QLatin1Char('-'));
    const QStringView digits = text.mid(negative || text.startsWith(QLatin1Char('+')) ? 1 : 0);
    // At least one digit and nothing but ASCII digits after an optional sign, so "", "-" and "+-5"
    // are refused.
    const bool allDigits = !digits.isEmpty() && std::all_of(digits.begin(), digits.end(), [](QChar d) {
        return d.unicode() >= '0' && d.unicode() <= '9';
    });
    if (!allDigits)
        return std::nullopt;
    bool fits = false;
    const qlonglong magnitude = digits.toLongLong(&fits);
    // Only digits are left at this point, so a failure means the number is beyond 64 bits, and the
    // sign alone tells which limit is nearest.
    if (!fits)
        return negative ? std::numeric_limits<qint32>::min() : std::numeric_limits<qint32>::max();
    // The magnitude is never negative, so turning its sign cannot overflow.
    const qlonglong value = negative ? -magnitude : magnitude;
    // 5000000000 fits in 64 bits but not in 32 and becomes 2147483647.
    return qint32(std::clamp<qlonglong>(value, std::numeric_limits<qint32>::min(),
                                        std::numeric_limits<qint32>::max()));
}

std::optional<RegistryValue> parseValue(QStringView text)
{
    const QLatin1String expandTag("expand:");
    const QLatin1String integerTag("int:");
    // The tags are matched exactly, in lower case and at the start; text without a tag must be a
    // plain quoted string.
    if (text.startsWith(integerTag)) {
        const std::optional<qint32> integer = parseInteger(text.mid(integerTag.size()).trimmed());
        return integer ? std::optional(RegistryValue::fromInteger(*integer)) : std::nullopt;
    }
    const bool expandable = text.startsWith(expandTag);
    qsizetype pos = expandable ? expandTag.size() : 0;
    const std::optional<QString> content = readQuoted(text, pos);
    // Only blanks may follow the closing quote, so "a"b is unreadable as a value and not quietly
    // cut to "a".
    if (!content || !text.mid(pos).trimmed().isEmpty())
        return std::nullopt;
    return expandable ? RegistryValue::fromExpandString(*content) : RegistryValue::fromString(*content);
}

std::optional<NamedRegistryValue> parseValueLine(QStringView line)
{
    qsizetype pos = 0;
    const std::optional<QString> name = readQuoted(line, pos);
    if (!name)
        return std::nullopt;
    // The name ends at its closing quote, not at the first equals sign, so a name may contain one.
    // Blanks around the sign are allowed: "a = b" = int: 5 gives the name a = b and the value 5.
    const QStringView rest = line.mid(pos).trimmed();
    if (!rest.startsWith(QLatin1Char('=')))
        return std::nullopt;
    const std::optional<RegistryValue> value = parseValue(rest.mid(1).trimmed());
    if (!value)
        return std::nullopt;
    return NamedRegistryValue{*name, *value};
}

struct ParsedFile
{
    KeyMap keys;
    QList<int> unreadableLines;  // 1-based
};

// Reads every line it can. A line that cannot be read is skipped, and so are
// the values below a key line that cannot be read: they belong to no known key.
ParsedFile parseRootBytes(const QByteArray &bytes)
{
    ParsedFile parsed;
    // Points into parsed.keys, at the key that value lines are added to. Null before the first key
    // line and after an unreadable one.
    StoredKey *current = nullptr;
    const QList<QByteArray> lines = bytes.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const int lineNumber = int(i) + 1;
        // Each line on its own, so that bytes that are not UTF-8 cost only their line.
        QStringDecoder decoder(QStringDecoder::Utf8);
        // Trimming also removes the carriage return of files saved with Windows line ends.
        const QString line = QString(decoder(lines.at(i))).trimmed();
        if (decoder.hasError()) {
            parsed.unreadableLines.append(lineNumber);
            continue;
        }
        // Blank and comment lines are neither data nor damage; serialize() writes its own heading
        // each time.
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            const QString path = RegistryStore::normalizedPath(line.mid(1, line.size() - 2));
            // Cleared before the check: otherwise the values below a bad key line would land in
            // the key above it.
            current = nullptr;
            if (!line.endsWith(QLatin1Char(']')) || !isValidKeyPath(path)) {
                parsed.unreadableLines.append(lineNumber);
                continue;
            }
            // A key that appears twice is merged into one entry, and the spelling of its first
            // line stays.
            StoredKey &key = parsed.keys[folded(path)];
            if (key.path.isEmpty())
                key.path = path;
            current = &key;
            continue;
        }
        const std::optional<NamedRegistryValue> value = parseValueLine(line);
        if (!value || !current) {
            parsed.unreadableLines.append(lineNumber);
            continue;
        }
        // When a name is repeated within a key, the last line wins, with its spelling.
        current->values.insert(folded(value->name), *value);
    }
    return parsed;
}

QString rootName(RegistryRoot root)
{
    return root == RegistryRoot::CurrentUser ? QStringLiteral("HKEY_CURRENT_USER")
                                             : QStringLiteral("HKEY_LOCAL_MACHINE");
}

// The maps are sorted by folded path and name, so the same content gives the same bytes whatever
// the order of writing. The heading lines start with a semicolon, which parseRootBytes() skips.
QByteArray serialize(const KeyMap &keys, RegistryRoot root)
{
    QString text = QStringLiteral(
                       "; Kelmora registry, %1.\n"
                       "; A [key path] line starts a key; each line below it holds one value:\n"
                       "; \"name\"=\"text\", \"name\"=expand:\"text\" or \"name\"=int:<32-bit integer>.\n")
                       .arg(rootName(root));
    for (const StoredKey &key : keys) {
        text += QStringLiteral("\n[%1]\n").arg(key.path);
        for (const NamedRegistryValue &named : key.values) {
            text += quoted(named.name) + QLatin1Char('=');
            switch (named.value.type) {
            case RegistryValueType::String: text += quoted(named.value.text); break;
            case RegistryValueType::ExpandString: text += QLatin1String("expand:") + quoted(named.value.text); break;
            case RegistryValueType::Integer: text += QStringLiteral("int:%1").arg(named.value.integer); break;
            // Does not come up: parseValue() never yields None and writeValue() refuses it. A line
            // with nothing after the equals sign could not be read back.
            case RegistryValueType::None: break;
            }
            text += QLatin1Char('\n');
        }
    }
    return text.toUtf8();
}

// --- the root's file -------------------------------------------------------

QString damagedCopyPath(const QString &filePath, int n)
{
    // The first copy of x.reg is x.reg.damaged, the second x.reg.damaged.2.
    return filePath + (n == 1 ? QStringLiteral(".damaged") : QStringLiteral(".damaged.%1").arg(n));
}

// Keeps the damaged bytes beside the file, once: a copy that already holds
// them is reused, an older copy of other bytes is never written over.
// Returns the copy's path, or empty text when it cannot be written.
QString keepDamagedCopy(const QString &filePath, const QByteArray &bytes)
{
    // Ends at the first free name or at a copy with the same bytes, whichever comes first.
    for (int n = 1;; ++n) {
        const QString copy = damagedCopyPath(filePath, n);
        if (!QFileInfo::exists(copy)) {
            QSaveFile file(copy);
            const bool written = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size()
                                 && file.flush() && file.commit();
            return written ? copy : QString();
        }
        QFile existing(copy);
        // Sizes are compared first, so a copy of another length is passed over without being read.
        if (existing.size() == bytes.size() && existing.open(QIODevice::ReadOnly) && existing.readAll() == bytes)
            return copy;
    }
}

void noteDamagedOnce(const QString &filePath, const QString &copyPath)
{
    if (noticedDamagedFiles.contains(filePath))
        return;
    noticedDamagedFiles.insert(filePath);
    // The copy path is empty when the copy could not be written; the notice is made all the same.
    pendingNotice = DamagedFileNotice{filePath, copyPath};
}

RootFile loadRootFile(const QString &filePath, RegistryRoot which)
{
    const QFileInfo info(filePath);
    // A file that does not exist yet is an empty root, not an error: the first save creates it.
    if (!info.exists())
        return {};
    QFile file(filePath);
    // A folder or other non-file at this path is refused in the same way as a file that cannot be
    // opened.
    if (!info.isFile() || !file.open(QIODevice::ReadOnly))
        throw RegistryError(RegistryErrorKind::AccessDenied, QDir::toNativeSeparators(filePath));
    const QByteArray bytes = file.readAll();
    ParsedFile parsed = parseRootBytes(bytes);
    // Only the keys are moved out of parsed; its list of unreadable lines is still needed below.
    RootFile root{std::move(parsed.keys), {}};
    if (!parsed.unreadableLines.isEmpty()) {
        // The whole file is kept, not just the bad lines, so that saveRootFile() can make sure of
        // the copy before it writes. A copy that fails here does not stop the reading.
        root.damagedBytes = bytes;
        const QString copy = keepDamagedCopy(filePath, bytes);
        // The machine-wide file is read silently.
        if (which == RegistryRoot::CurrentUser)
            noteDamagedOnce(filePath, copy);
    }
    return root;
}

// Only an estimate from the file permissions, used to refuse early; the save itself can still fail
// and then throws.
bool canWrite(const QString &filePath)
{
    const QFileInfo info(filePath);
    // The folder must be writable as well, because QSaveFile writes a temporary file beside the
    // target and then puts it in the target's place.
    if (info.exists())
        return info.isFile() && info.isWritable() && QFileInfo(info.absolutePath()).isWritable();
    // The missing folders will be made inside the nearest existing one.
    QString folder = info.absolutePath();
    // Climbs until a folder exists: if neither "Kelmora" nor "Brekkan" is there, the configuration
    // folder that would hold them is tested. Stopping at the root folder keeps the loop finite.
    while (!QFileInfo::exists(folder) && !QDir(folder).isRoot())
        folder = QFileInfo(folder).absolutePath();
    const QFileInfo existing(folder);
    return existing.isDir() && existing.isWritable();
}

void saveRootFile(const QString &filePath, const RootFile &root, RegistryRoot which)
{
    const QString shownPath = QDir::toNativeSeparators(filePath);
    // The new file leaves the unreadable lines out: without their copy they would be lost.
    if (!root.damagedBytes.isEmpty() && keepDamagedCopy(filePath, root.damagedBytes).isEmpty())
        throw RegistryError(RegistryErrorKind::CannotWrite, shownPath);
    // QSaveFile does not create folders, so they are made before it opens its file.
    if (!QDir().mkpath(QFileInfo(filePath).absolutePath()))
        throw RegistryError(RegistryErrorKind::CannotWrite, shownPath);
    QSaveFile file(filePath);
    if (!file.open(QIODevice::WriteOnly))
        throw RegistryError(RegistryErrorKind::CannotWrite, shownPath + QStringLiteral(": ") + file.errorString());
    // commit() misses a failed flush of the last buffered bytes, so flush first.
    const QByteArray bytes = serialize(root.keys, which);
    // The target is replaced only by commit(); if a step before it fails, the earlier file stays
    // as it was.
    if (file.write(bytes) != bytes.size() || !file.flush() || !file.commit())
        throw RegistryError(RegistryErrorKind::CannotWrite, shownPath + QStringLiteral(": ") + file.errorString());
}

} // namespace

// --- RegistryKey -------------------------------------------------------------

RegistryKey::RegistryKey(RegistryRoot root, QString filePath, QString path, RegistryAccess access,
                         QMap<QString, NamedRegistryValue> values)
    : m_root(root)
    , m_filePath(std::move(filePath))
    , m_path(std::move(path))
    , m_access(access)
    , m_values(std::move(values))
{
}

// Answers from the snapshot taken when the key was opened. None means there is no such value,
// which lets a caller ask without an exception.
RegistryValueType RegistryKey::valueType(const QString &name) const
{
    const auto found = m_values.constFind(folded(name));
    return found == m_values.cend() ? RegistryValueType::None : found->value.type;
}

// Names come in the order of their folded forms, but with the spelling they were stored under.
QStringList RegistryKey::valueNames() const
{
    QStringList names;
    for (const NamedRegistryValue &named : m_values)
        names.append(named.name);
    return names;
}

RegistryValue RegistryKey::value(const QString &name) const
{
    const auto found = m_values.constFind(folded(name));
    if (found == m_values.cend())
        throw RegistryError(RegistryErrorKind::ValueNotFound, name);
    return found->value;
}

qint32 RegistryKey::readInteger(const QString &name) const
{
    // A missing value throws from value(), so an integer has no silent default; compare
    // readString().
    const RegistryValue stored = value(name);
    if (stored.type != RegistryValueType::Integer)
        throw RegistryError(RegistryErrorKind::WrongType, name);
    return stored.integer;
}

bool RegistryKey::readFlag(const QString &name) const
{
    return readInteger(name) != 0;
}

QString RegistryKey::readString(const QString &name) const
{
    const RegistryValueType type = valueType(name);
    // A missing text reads as empty and does not throw, but a value that is there with a non-text
    // type still does.
    if (type == RegistryValueType::None)
        return {};
    const RegistryValue stored = value(name);
    if (!stored.isText())
        throw RegistryError(RegistryErrorKind::WrongType, name);
    return stored.text;
}

void RegistryKey::writeValue(const QString &name, const RegistryValue &value)
{
    // Both refusals come before the file is touched, so neither changes anything.
    if (m_access == RegistryAccess::ReadOnly)
        throw RegistryError(RegistryErrorKind::AccessDenied, name);
    if (value.type == RegistryValueType::None)
        throw RegistryError(RegistryErrorKind::CannotWrite, name);
    // Re-read so that writes through other open keys are kept.
    RootFile root = loadRootFile(m_filePath, m_root);
    // Makes the entry when the file does not list the key, as with a parent known only through its
    // children or a key removed since it was opened.
    StoredKey &key = root.keys[folded(m_path)];
    if (key.path.isEmpty())
        key.path = m_path;
    const QString foldedName = folded(name);
    const auto existing = key.values.constFind(foldedName);
    // An existing value keeps its first spelling: writing "FONT" over "Font" changes the value and
    // leaves the name "Font".
    const NamedRegistryValue stored{existing == key.values.cend() ? name : existing->name, value};
    key.values.insert(foldedName, stored);
    saveRootFile(m_filePath, root, m_root);
    // Updated only after the save has succeeded, so a failed write leaves the snapshot as it was.
    // Only this value is taken over: changes made through other keys do not show here until the
    // key is opened again.
    m_values.insert(foldedName, stored);
}

void RegistryKey::writeString(const QString &name, const QString &text)
{
    // Like the other typed writers, this loads and rewrites the whole file for a single value.
    writeValue(name, RegistryValue::fromString(text));
}

void RegistryKey::writeExpandString(const QString &name, const QString &text)
{
    writeValue(name, RegistryValue::fromExpandString(text));
}

void RegistryKey::writeInteger(const QString &name, qint32 integer)
{
    writeValue(name, RegistryValue::fromInteger(integer));
}

void RegistryKey::writeFlag(const QString &name, bool flag)
{
    writeValue(name, RegistryValue::fromFlag(flag));
}

namespace {

// The machine-wide file as this user may use it: once the user has a copy of
// their own (made when they wrote a value the system file would not take),
// that copy serves both reading and writing.
QString machineFileFor(RegistryAccess access)
{
    const QString system = RegistryStore::filePath(RegistryRoot::LocalMachine);
    const QString own = RegistryStore::machineFallbackPath();
    // An empty own path means the fallback is switched off. Otherwise an existing copy wins, even
    // if the system file has become writable since.
    if (own.isEmpty() || QFileInfo::exists(own))
        return own.isEmpty() ? system : own;
    // Reading alone never makes a copy; only a request to write to a system file that cannot be
    // written goes further.
    if (access == RegistryAccess::ReadOnly || canWrite(system))
        return system;
    // Starts the user's copy with the system's content: from now on only the copy is read, so
    // anything left out of it would vanish for this user.
    QFile source(system);
    if (source.exists() && source.open(QIODevice::ReadOnly) && QDir().mkpath(QFileInfo(own).absolutePath())) {
        QSaveFile copy(own);
        const QByteArray bytes = source.readAll();
        // Without commit() a QSaveFile leaves no file behind, so a half-written copy is never
        // found later.
        if (copy.open(QIODevice::WriteOnly) && copy.write(bytes) == bytes.size() && copy.flush())
            copy.commit();
    }
    // The file need not exist yet: with no system file there was nothing to copy, and
    // loadRootFile() reads a missing file as empty.
    return own;
}

} // namespace

// --- RegistryStore -----------------------------------------------------------

QString RegistryStore::filePath(RegistryRoot root)
{
    const QString &chosen = filePathOverrides[int(root)];
    return chosen.isEmpty() ? defaultFilePath(root) : chosen;
}

void RegistryStore::setFilePath(RegistryRoot root, const QString &path)
{
    // An empty path brings the default back. Keys that are already open keep the file they were
    // opened with.
    filePathOverrides[int(root)] = path;
}

QString RegistryStore::machineFallbackPath()
{
    // A fallback chosen by hand comes first, whether or not the machine-wide file was chosen too.
    if (!machineFallbackOverride.isEmpty())
        return machineFallbackOverride;
    // A machine-wide file chosen by hand has no fallback unless one is chosen too.
    if (!filePathOverrides[int(RegistryRoot::LocalMachine)].isEmpty())
        return {};
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + MachineFileName;
}

void RegistryStore::setMachineFallbackPath(const QString &path)
{
    machineFallbackOverride = path;
}

QList<int> RegistryStore::unreadableLines(const QByteArray &bytes)
{
    // Parses the bytes only: no file is opened, no copy made and no notice left.
    return parseRootBytes(bytes).unreadableLines;
}

std::optional<DamagedFileNotice> RegistryStore::takeDamagedFileNotice()
{
    // Taking the notice clears it, so a second call returns nothing until another damaged file is
    // met.
    return std::exchange(pendingNotice, std::nullopt);
}

QString RegistryStore::normalizedPath(const QString &path)
{
    return path.split(QLatin1Char('\\'), Qt::SkipEmptyParts).join(QLatin1Char('\\'));
}

bool RegistryStore::samePath(const QString &a, const QString &b)
{
    return folded(normalizedPath(a)) == folded(normalizedPath(b));
}

RegistryKey RegistryStore::openKey(RegistryRoot root, const QString &path, RegistryAccess access,
                                   RegistryOpen open)
{
    const QString normalized = normalizedPath(path);
    if (!isValidKeyPath(normalized))
        throw RegistryError(RegistryErrorKind::InvalidKeyName);
    // The choice depends on the access asked for: opening a machine-wide key for writing can
    // create the user's copy, and later read-only openings then use that copy too.
    const QString file = root == RegistryRoot::LocalMachine ? machineFileFor(access) : filePath(root);
    RootFile rootFile = loadRootFile(file, root);
    const QString deniedDetail = QDir::toNativeSeparators(file);
    // Checked on opening, so a caller who wants to write learns at once and not at the first
    // value.
    if (access == RegistryAccess::ReadWrite && !canWrite(file))
        throw RegistryError(RegistryErrorKind::AccessDenied, deniedDetail);

    const QString foldedPath = folded(normalized);
    if (!keyExists(rootFile.keys, foldedPath)) {
        if (open == RegistryOpen::ExistingOnly)
            throw RegistryError(RegistryErrorKind::KeyNotFound, normalized);
        // Matters for read-only access that may create the key: making it writes the file too,
        // although the key returned cannot write.
        if (!canWrite(file))
            throw RegistryError(RegistryErrorKind::AccessDenied, deniedDetail);
        // Only the key itself is stored; its parents count as existing through keyExists().
        rootFile.keys.insert(foldedPath, StoredKey{normalized, {}});
        saveRootFile(file, rootFile, root);
    }
    // A parent known only through its children has no entry, so this gives an empty StoredKey: the
    // key opens with no values and takes the path as the caller spelled it.
    const StoredKey stored = rootFile.keys.value(foldedPath);
    return RegistryKey(root, file, stored.path.isEmpty() ? normalized : stored.path, access, stored.values);
}
