#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>
#include <stdexcept>

// A small typed registry: named values under backslash key paths, below two
// roots. Each root lives in one UTF-8 text file of this layout:
//
//   ; comment
//   [Software\Brekkan\Kelmora\Options]
//   "FontName"="Segoe UI"
//   "Path"=expand:"%HOME%\\bin"
//   "BgColor"=int:-16777211
//
// A "[path]" line starts a key (parents exist implicitly); below it each line
// is a quoted value name, "=" and the value: a quoted text (string), expand:
// and a quoted text (expandable string) or int: and a signed decimal 32-bit
// integer. In quoted texts \\ \" \n \r \t and \uXXXX stand for that character.
// Key paths and value names compare without regard to letter case.
//
// A line that cannot be read costs only itself (and the values below a key
// line that cannot be read); an integer beyond 32 bits is clamped to the
// nearest 32-bit value. The file as found is kept beside it as ".damaged"
// before a write leaves those lines out.

enum class RegistryRoot { CurrentUser, LocalMachine };

enum class RegistryValueType { None, String, ExpandString, Integer };

enum class RegistryAccess { ReadOnly, ReadWrite };

enum class RegistryOpen { ExistingOnly, CreateIfMissing };

struct RegistryValue
{
    RegistryValueType type = RegistryValueType::None;
    QString text;        // String and ExpandString
    qint32 integer = 0;  // Integer

    static RegistryValue fromString(const QString &text);
    static RegistryValue fromExpandString(const QString &text);
    static RegistryValue fromInteger(qint32 integer);
    static RegistryValue fromFlag(bool flag);

    bool isText() const
    {
        return type == RegistryValueType::String || type == RegistryValueType::ExpandString;
    }
    bool operator==(const RegistryValue &) const = default;
};

struct NamedRegistryValue
{
    QString name;
    RegistryValue value;
};

enum class RegistryErrorKind {
    KeyNotFound,     // the key does not exist and was not to be created
    AccessDenied,    // the root's file cannot be read, or not written for a writable key
    InvalidKeyName,  // a key name with control characters or broken UTF-16
    ValueNotFound,
    WrongType,
    CannotRead,      // a value that cannot be read as asked for
    CannotWrite,     // a value that cannot be stored
};

// The platform-style message of each kind; every registry error text starts with it.
QString RegistryErrorText(RegistryErrorKind kind);

class RegistryError : public std::runtime_error
{
public:
    // detail (a file, a value name, the system's reason) goes on a line below the message.
    explicit RegistryError(RegistryErrorKind kind, const QString &detail = {});

    RegistryErrorKind kind() const { return m_kind; }
    QString text() const { return m_text; }

private:
    RegistryErrorKind m_kind;
    QString m_text;
};

// One opened key: a snapshot of its values taken at opening. Writes go straight
// to the root's file (re-read first, saved atomically), so several short-lived
// keys may be open at once.
class RegistryKey
{
public:
    RegistryRoot root() const { return m_root; }
    QString path() const { return m_path; }
    RegistryAccess access() const { return m_access; }

    // RegistryValueType::None when there is no such value.
    RegistryValueType valueType(const QString &name) const;
    // The names of the key's values, as they were stored.
    QStringList valueNames() const;
    // Throws ValueNotFound.
    RegistryValue value(const QString &name) const;
    // Throw ValueNotFound or WrongType.
    qint32 readInteger(const QString &name) const;
    bool readFlag(const QString &name) const;
    // A missing value reads as empty text; a value of another type throws WrongType.
    QString readString(const QString &name) const;

    // Throw AccessDenied on a read-only key, CannotWrite when the file cannot be saved.
    void writeValue(const QString &name, const RegistryValue &value);
    void writeString(const QString &name, const QString &text);
    void writeExpandString(const QString &name, const QString &text);
    void writeInteger(const QString &name, qint32 integer);
    void writeFlag(const QString &name, bool flag);

private:
    friend class RegistryStore;
    RegistryKey(RegistryRoot root, QString filePath, QString path, RegistryAccess access,
                QMap<QString, NamedRegistryValue> values);

    RegistryRoot m_root;
    QString m_filePath;
    QString m_path;
    RegistryAccess m_access;
    QMap<QString, NamedRegistryValue> m_values;  // by case-folded name
};

// The user's file was found with lines that could not be read.
struct DamagedFileNotice
{
    QString filePath;
    QString copyPath;  // where the file as found is kept; empty when no copy could be written
};

class RegistryStore
{
public:
    // The file that holds a root: by default the user's configuration folder for
    // the current user and the system-wide one for the machine.
    static QString filePath(RegistryRoot root);
    // An empty path restores the default.
    static void setFilePath(RegistryRoot root, const QString &path);
    // Where the machine-wide values go when the user may not write the system
    // file (an ordinary user of an installed copy): the user's own configuration
    // folder, seeded from the system file. Empty: no fallback.
    static QString machineFallbackPath();
    static void setMachineFallbackPath(const QString &path);

    // Opens the key at path ("\A\B\", "A\B" and any letter case name the same key).
    // Throws KeyNotFound, AccessDenied or InvalidKeyName.
    static RegistryKey openKey(RegistryRoot root, const QString &path, RegistryAccess access,
                               RegistryOpen open = RegistryOpen::ExistingOnly);

    // The 1-based numbers of the lines that openKey skips in these bytes of a root's file.
    static QList<int> unreadableLines(const QByteArray &bytes);

    // The current user's file read with unreadable lines, once per file and
    // run; the machine-wide file is never noticed.
    static std::optional<DamagedFileNotice> takeDamagedFileNotice();

    // The path as openKey holds it: no outer backslashes, no empty names.
    static QString normalizedPath(const QString &path);
    static bool samePath(const QString &a, const QString &b);
};
