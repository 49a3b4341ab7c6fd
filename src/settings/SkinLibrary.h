#pragma once

#include "shared/Wording.h"

#include <QList>
#include <QPalette>
#include <QString>
#include <QStringList>
#include <optional>
#include <stdexcept>

// One named look: the application palette and the style sheet laid over it.
struct Skin
{
    QString name;
    QPalette palette;
    QString styleSheet;

    bool operator==(const Skin &other) const;
};

// A skin library file that cannot be opened or does not follow the format;
// the text names the file and, for a damaged file, the line. what() is English.
class SkinLibraryError : public std::runtime_error
{
public:
    explicit SkinLibraryError(Wording wording);
    QString text(InterfaceLanguage language) const { return m_wording.in(language); }

private:
    Wording m_wording;
};

// The skin library file (AllSkins.skinres): UTF-8 text, line by line.
//
//   KelmoraSkins 1                 first line: the format and its version
//   [Office2010Blue]               starts a skin; names are unique and kept in file order
//   Window = #e1e9f5               a palette colour of every colour group
//   Disabled.WindowText = #8a8f96  the same for one group only
//   StyleSheet:                    the skin's Qt style sheet follows, one indented line each
//       QMenu { background: palette(window); }
//
// resources/skins/README.md gives the whole format. A file that breaks it is
// refused as a whole, with the line named.
class SkinLibrary
{
public:
    static constexpr const char *FileName = "AllSkins.skinres";

    // Throws SkinLibraryError.
    static SkinLibrary parse(const QString &text, const QString &sourceName);
    static SkinLibrary readFile(const QString &path);

    SkinLibrary() = default;
    explicit SkinLibrary(QList<Skin> skins);

    const QList<Skin> &skins() const { return m_skins; }
    QStringList names() const;
    std::optional<Skin> find(const QString &name) const;

    // Writes every role of every group, so reading it back gives the same palettes.
    QString toText() const;
    // Throws SkinLibraryError.
    void writeFile(const QString &path) const;

private:
    QList<Skin> m_skins;
};

// The two operations the skin list needs; both throw SkinLibraryError.
// The names in file order.
QStringList ListSkinNames(const QString &libraryPath);
// The skin of that name, or nothing when the file has none.
std::optional<Skin> LoadSkinFromFile(const QString &libraryPath, const QString &name);
