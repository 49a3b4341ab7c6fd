/*
 * Reads a library of named skins from a line-based text and writes it back in the same form. Text
 * goes to a Parser, which gathers one skin at a time in a draft and turns it into a Skin when the
 * next name or the end of the text arrives. The first error throws SkinLibraryError, so a caller
 * gets the whole library or nothing. Writer and parser depend on each other's details: indentation
 * marks style sheet lines, and a role's plain colour has to come before its colours for single
 * groups.
 */
#include "SkinLibrary.h"

#include "SettingsTexts.h"

#include <QFile>
#include <QMetaEnum>
#include <QSaveFile>
#include <QSet>

namespace {

const QString Signature = QStringLiteral("KelmoraSkins 1");
const QString StyleSheetLine = QStringLiteral("StyleSheet:");

// Each skin has to give these as plain lines; the remaining roles may be left to what QPalette
// derives from Button and Window.
const QList<QPalette::ColorRole> RequiredRoles = {
    QPalette::Window, QPalette::WindowText, QPalette::Base,      QPalette::Text,
    QPalette::Button, QPalette::ButtonText, QPalette::Highlight, QPalette::HighlightedText,
};

constexpr QPalette::ColorGroup Groups[] = {QPalette::Active, QPalette::Inactive, QPalette::Disabled};

// The file's role names are Qt's enumerator names, case included, looked up through this in both
// directions.
QMetaEnum roleEnum()
{
    return QMetaEnum::fromType<QPalette::ColorRole>();
}

QMetaEnum groupEnum()
{
    return QMetaEnum::fromType<QPalette::ColorGroup>();
}

// NoRole has a value inside this range, so it is in the list and callers have to skip it.
QList<QPalette::ColorRole> allRoles()
{
    QList<QPalette::ColorRole> roles;
    for (int role = 0; role < QPalette::NColorRoles; ++role)
        roles.append(QPalette::ColorRole(role));
    return roles;
}

QString roleName(QPalette::ColorRole role)
{
    return QString::fromLatin1(roleEnum().valueToKey(role));
}

// Gives "#ff0000" for opaque red and "#80ff0000", alpha first, for a half-transparent one: the 7
// and 9 characters that takeColor accepts.
QString colorText(const QColor &color)
{
    return color.name(color.alpha() == 255 ? QColor::HexRgb : QColor::HexArgb);
}

// One palette line as read, applied once the skin is complete.
struct ColorLine
{
    std::optional<QPalette::ColorGroup> group;  // none: every group
    QPalette::ColorRole role;
    QColor color;
};

// The skin being read. It holds raw lines because the palette can be built only once Button and
// Window are both known.
struct SkinDraft
{
    QString name;
    QList<ColorLine> colors;
    // Keys as written, group included; they serve to find duplicates and missing required roles.
    QSet<QString> keys;
    QStringList styleLines;
    bool hasStyleSheet = false;
    // Line of the skin's name, kept for errors noticed only when the skin ends.
    int line = 0;
};

// Good for one text: the names, skins and draft stay in the members after parse.
class Parser
{
public:
    explicit Parser(QString sourceName) : m_source(std::move(sourceName)) {}

    QList<Skin> parse(const QString &text)
    {
        const QStringList lines = text.split(QLatin1Char('\n'));
        if (lines.isEmpty() || lines.first().trimmed() != Signature)
            fail(1, SettingsTexts::NotASkinLibrary.arg(Signature));
        // Index 0 is the signature, so index i is line i + 1 for the reader. Removing the carriage
        // returns lets files with Windows line ends parse alike.
        for (int i = 1; i < lines.size(); ++i)
            take(i + 1, QString(lines.at(i)).remove(QLatin1Char('\r')));
        // No further name follows the last skin, so without this call it would be dropped.
        finishSkin();
        return m_skins;
    }

private:
    [[noreturn]] void fail(int line, const Wording &reason) const
    {
        throw SkinLibraryError(SettingsTexts::SkinLibraryDamaged.arg(m_source).arg(line).arg(reason));
    }

    void take(int lineNumber, const QString &line)
    {
        // Tested before the style sheet, so a comment in the first column neither enters the sheet
        // nor ends it. An indented ";" is style sheet text.
        if (line.startsWith(QLatin1Char(';')))
            return;
        // The empty test has to come first, as front() must not be called on an empty string.
        if (m_inStyleSheet && (line.isEmpty() || line.front().isSpace())) {
            m_draft->styleLines.append(line.trimmed());
            return;
        }
        // An unindented line closes the sheet and is then read as usual, so colours may follow a
        // style sheet.
        m_inStyleSheet = false;
        if (line.trimmed().isEmpty())
            return;
        if (line.front().isSpace())
            fail(lineNumber, SettingsTexts::IndentOutsideStyleSheet);
        if (line.startsWith(QLatin1Char('[')))
            startSkin(lineNumber, line);
        else if (!m_draft)
            fail(lineNumber, SettingsTexts::LineBeforeFirstSkin);
        else if (line.trimmed() == StyleSheetLine)
            startStyleSheet(lineNumber);
        else
            takeColor(lineNumber, line);
    }

    void startSkin(int lineNumber, const QString &line)
    {
        const QString trimmed = line.trimmed();
        if (!trimmed.endsWith(QLatin1Char(']')))
            fail(lineNumber, SettingsTexts::SkinNameUnclosed);
        const QString name = trimmed.mid(1, trimmed.size() - 2).trimmed();
        if (name.isEmpty())
            fail(lineNumber, SettingsTexts::SkinNameEmpty);
        if (m_names.contains(name))
            fail(lineNumber, SettingsTexts::SkinNameTwice.arg(name));
        // Has to run before emplace, which would overwrite the previous skin's draft.
        finishSkin();
        m_names.insert(name);
        m_draft.emplace();
        m_draft->name = name;
        m_draft->line = lineNumber;
    }

    void startStyleSheet(int lineNumber)
    {
        if (m_draft->hasStyleSheet)
            fail(lineNumber, SettingsTexts::SecondStyleSheet.arg(m_draft->name));
        m_draft->hasStyleSheet = true;
        m_inStyleSheet = true;
    }

    void takeColor(int lineNumber, const QString &line)
    {
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 0)
            fail(lineNumber, SettingsTexts::ColorLineExpected);
        const QString key = line.left(equals).trimmed();
        const QString value = line.mid(equals + 1).trimmed();
        if (m_draft->keys.contains(key))
            fail(lineNumber, SettingsTexts::ColorGivenTwice.arg(key));
        m_draft->keys.insert(key);

        ColorLine color{.group = std::nullopt, .role = QPalette::NoRole, .color = {}};
        QString roleText = key;
        // "Disabled.Text" splits into group "Disabled" and role "Text"; without a dot the group
        // stays empty and the colour counts for all groups.
        if (const qsizetype dot = key.indexOf(QLatin1Char('.')); dot >= 0) {
            bool known = false;
            const int group = groupEnum().keyToValue(key.left(dot).toLatin1().constData(), &known);
            // Qt's enum also names NColorGroups, Current and All, which are no groups with colours
            // of their own; their values start at NColorGroups.
            if (!known || group >= QPalette::NColorGroups)
                fail(lineNumber, SettingsTexts::UnknownColorGroup.arg(key.left(dot)));
            color.group = QPalette::ColorGroup(group);
            roleText = key.mid(dot + 1);
        }
        bool known = false;
        const int role = roleEnum().keyToValue(roleText.toLatin1().constData(), &known);
        if (!known || role == QPalette::NoRole || role >= QPalette::NColorRoles)
            fail(lineNumber, SettingsTexts::UnknownColorRole.arg(roleText));
        color.role = QPalette::ColorRole(role);
        color.color = QColor::fromString(value);
        // QColor also understands names such as "red" and short forms such as "#fff"; the length
        // and the "#" restrict values to six or eight hex digits.
        const bool hexLength = value.size() == 7 || value.size() == 9;
        if (!value.startsWith(QLatin1Char('#')) || !hexLength || !color.color.isValid())
            fail(lineNumber, SettingsTexts::NotAColor.arg(value));
        m_draft->colors.append(color);
    }

    void finishSkin()
    {
        if (!m_draft)
            return;
        for (QPalette::ColorRole role : RequiredRoles) {
            // Only the plain key counts: "Active.Window" does not stand in for "Window".
            if (!m_draft->keys.contains(roleName(role)))
                fail(m_draft->line, SettingsTexts::SkinLacksRole.arg(m_draft->name, roleName(role)));
        }
        m_skins.append(Skin{.name = m_draft->name, .palette = buildPalette(), .styleSheet = styleSheet()});
        m_draft.reset();
    }

    QPalette buildPalette() const
    {
        const auto plain = [this](QPalette::ColorRole role) {
            for (const ColorLine &line : m_draft->colors) {
                if (!line.group && line.role == role)
                    return line.color;
            }
            return QColor();
        };
        // Fills the roles the skin does not mention with colours computed from these two, which
        // finishSkin has checked are present.
        QPalette palette(plain(QPalette::Button), plain(QPalette::Window));
        // Applied in file order, and a plain line sets all groups. "Text" after "Disabled.Text"
        // therefore overrides the disabled colour, while the reverse order keeps both.
        for (const ColorLine &line : m_draft->colors) {
            if (line.group)
                palette.setColor(*line.group, line.role, line.color);
            else
                palette.setColor(line.role, line.color);
        }
        return palette;
    }

    QString styleSheet() const
    {
        QStringList lines = m_draft->styleLines;
        // The blank line that toText puts before the next skin is read as part of this sheet;
        // dropping trailing blanks keeps it from growing with each save and load.
        while (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines.join(QLatin1Char('\n'));
    }

    QString m_source;
    QList<Skin> m_skins;
    QSet<QString> m_names;
    std::optional<SkinDraft> m_draft;
    bool m_inStyleSheet = false;
};

// Compares 8 bits a channel, the precision the file stores.
bool samePalette(const QPalette &a, const QPalette &b)
{
    for (QPalette::ColorGroup group : Groups) {
        for (QPalette::ColorRole role : allRoles()) {
            if (role != QPalette::NoRole && a.color(group, role).rgba() != b.color(group, role).rgba())
                return false;
        }
    }
    return true;
}

} // namespace

bool Skin::operator==(const Skin &other) const
{
    return name == other.name && styleSheet == other.styleSheet && samePalette(palette, other.palette);
}

// The base class is initialised before the member, so the English text is copied before wording is
// moved from.
SkinLibraryError::SkinLibraryError(Wording wording)
    : std::runtime_error(wording.english.toStdString()), m_wording(std::move(wording))
{
}

SkinLibrary::SkinLibrary(QList<Skin> skins) : m_skins(std::move(skins)) {}

SkinLibrary SkinLibrary::parse(const QString &text, const QString &sourceName)
{
    return SkinLibrary(Parser(sourceName).parse(text));
}

// Opened without text conversion, so carriage returns reach the parser, which removes them. The
// path doubles as the name shown in damage messages.
SkinLibrary SkinLibrary::readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw SkinLibraryError(SettingsTexts::SkinLibraryUnreadable.arg(path, file.errorString()));
    return parse(QString::fromUtf8(file.readAll()), path);
}

QStringList SkinLibrary::names() const
{
    QStringList names;
    for (const Skin &skin : m_skins)
        names.append(skin.name);
    return names;
}

// An unknown name gives an empty result, not an exception.
std::optional<Skin> SkinLibrary::find(const QString &name) const
{
    for (const Skin &skin : m_skins) {
        if (skin.name == name)
            return skin;
    }
    return std::nullopt;
}

QString SkinLibrary::toText() const
{
    QStringList lines{Signature};
    for (const Skin &skin : m_skins) {
        lines.append(QString());
        lines.append(QLatin1Char('[') + skin.name + QLatin1Char(']'));
        for (QPalette::ColorRole role : allRoles()) {
            if (role == QPalette::NoRole)
                continue;
            const QColor active = skin.palette.color(QPalette::Active, role);
            // The active colour becomes the plain line, and other groups get a line only where
            // they differ: active black and disabled grey give "Text = #000000" and "Disabled.Text
            // = #808080".
            lines.append(QStringLiteral("%1 = %2").arg(roleName(role), colorText(active)));
            for (QPalette::ColorGroup group : {QPalette::Inactive, QPalette::Disabled}) {
                const QColor color = skin.palette.color(group, role);
                if (color != active) {
                    lines.append(QStringLiteral("%1.%2 = %3")
                                     .arg(QString::fromLatin1(groupEnum().valueToKey(group)), roleName(role),
                                          colorText(color)));
                }
            }
        }
        lines.append(StyleSheetLine);
        // The indent marks the line as style sheet text, so one starting with "[" or ";" is not
        // taken for a skin name or a comment.
        for (const QString &line : skin.styleSheet.split(QLatin1Char('\n')))
            lines.append(line.isEmpty() ? QString() : QStringLiteral("    ") + line);
    }
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

void SkinLibrary::writeFile(const QString &path) const
{
    QSaveFile file(path);
    // QSaveFile replaces the target only on commit, so a failed open or write leaves the old
    // library in place.
    if (!file.open(QIODevice::WriteOnly) || file.write(toText().toUtf8()) < 0 || !file.commit())
        throw SkinLibraryError(SettingsTexts::SkinLibraryUnwritable.arg(path, file.errorString()));
}

QStringList ListSkinNames(const QString &libraryPath)
{
    return SkinLibrary::readFile(libraryPath).names();
}

// Parses the whole library on each call, so damage in another skin throws here too.
std::optional<Skin> LoadSkinFromFile(const QString &libraryPath, const QString &name)
{
    return SkinLibrary::readFile(libraryPath).find(name);
}
