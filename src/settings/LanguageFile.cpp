/*
 * Reads and writes language files: UTF-8 text with a LANGID line, then [window] sections of
 * key=value lines. parse() decodes the bytes, splits them into lines and stops with a
 * LanguageFileError at the first damaged one. serialize() writes the same form back, escaping
 * values so that each stays on one line. readLangId() takes a shorter path that answers 0 where
 * the others throw.
 */
#include "LanguageFile.h"

#include "SettingsTexts.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

namespace {

const QString LangIdKey = QStringLiteral("LANGID");

// Looks at the first character only, so callers pass a trimmed line. Blank lines count as
// comments, and a key cannot begin with ';' or '#'.
bool isComment(QStringView line)
{
    return line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#');
}

// Reads from left to right and consumes escapes in pairs, so two backslashes followed by n give
// one backslash and an n, not a line break. A single backslash at the very end stays as it is.
QString unescaped(QStringView value)
{
    QString text;
    text.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c != u'\\' || i + 1 == value.size()) {
            text += c;
            continue;
        }
        const QChar next = value.at(++i);
        switch (next.unicode()) {
        case 'n':
            text += u'\n';
            break;
        case 'r':
            text += u'\r';
            break;
        case 't':
            text += u'\t';
            break;
        case '\\':
            text += u'\\';
            break;
        default:
            // Not an escape: both characters stand as written.
            text += c;
            text += next;
        }
    }
    return text;
}

// The counterpart of unescaped(). Line breaks must go because parse() splits at them, and
// backslashes are doubled so that a literal backslash followed by n survives the round trip.
QString escaped(const QString &text)
{
    QString value;
    value.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\':
            value += QLatin1String("\\\\");
            break;
        case '\n':
            value += QLatin1String("\\n");
            break;
        case '\r':
            value += QLatin1String("\\r");
            break;
        case '\t':
            value += QLatin1String("\\t");
            break;
        default:
            value += c;
        }
    }
    return value;
}

QString decoded(const QByteArray &content, const QString &source)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    // The conversion runs when the result is assigned to the QString, so hasError() can only be
    // asked afterwards.
    QString text = decoder.decode(content);
    if (decoder.hasError())
        throw LanguageFileError(SettingsTexts::LanguageFileNotUtf8.arg(source));
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw LanguageFileError(
            SettingsTexts::LanguageFileUnreadable.arg(path, file.errorString()));
    return file.readAll();
}

} // namespace

// The base class is initialised before m_wording, so the English text is read before wording is
// moved from.
LanguageFileError::LanguageFileError(Wording wording)
    : std::runtime_error(wording.english.toStdString()), m_wording(std::move(wording))
{
}

// Null means there is no such entry, which differs from a pointer to an empty text. The pointer
// leads into this object's own map, so it must not outlive the object or a change to the entry.
const QString *LanguageFile::find(const QString &window, const QString &key) const
{
    const auto section = sections.constFind(window);
    if (section == sections.constEnd())
        return nullptr;
    const auto entry = section->constFind(key);
    return entry == section->constEnd() ? nullptr : &*entry;
}

LanguageFile LanguageFile::parse(const QByteArray &content, const QString &source)
{
    const auto damaged = [&source](int lineNumber, const Wording &reason) {
        return LanguageFileError(
            SettingsTexts::LanguageFileDamaged.arg(source).arg(lineNumber).arg(reason));
    };

    LanguageFile file;
    QMap<QString, QString> *section = nullptr;
    const QStringList lines = decoded(content, source).split(u'\n');
    for (int index = 0; index < lines.size(); ++index) {
        const int lineNumber = index + 1;
        QStringView line(lines.at(index));
        // Files with CRLF line ends keep the '\r' after the split; as values are not trimmed, it
        // would become part of the text.
        if (line.endsWith(u'\r'))
            line.chop(1);
        const QStringView trimmed = line.trimmed();
        if (isComment(trimmed))
            continue;
        if (trimmed.startsWith(u'[')) {
            if (!trimmed.endsWith(u']'))
                throw damaged(lineNumber, SettingsTexts::WindowNameUnclosed);
            // Both brackets are present here, so the length is at least 2: "[]" gives an empty
            // name and is refused below.
            const QString name = trimmed.mid(1, trimmed.size() - 2).trimmed().toString();
            if (name.isEmpty())
                throw damaged(lineNumber, SettingsTexts::WindowNameEmpty);
            // A repeated header reopens the section it named before, and its entries are added to
            // those already there.
            section = &file.sections[name];
            continue;
        }
        // The first '=' divides the line: "a=b=c" gives the key "a" and the value "b=c".
        const qsizetype equals = line.indexOf(u'=');
        if (equals < 0)
            throw damaged(lineNumber, SettingsTexts::NoEqualsSign);
        const QString key = line.left(equals).trimmed().toString();
        if (key.isEmpty())
            throw damaged(lineNumber, SettingsTexts::KeyEmpty);
        // Cut from the untrimmed line, because spaces around a value belong to the text: "Key =
        // Text" yields " Text" with its blank.
        const QStringView value = line.mid(equals + 1);
        if (section) {
            // insert() replaces, so the last of several equal keys in a section wins.
            section->insert(key, unescaped(value));
            continue;
        }
        // Before the first header only LANGID is allowed; inside a section it is a key like any
        // other.
        if (key.compare(LangIdKey, Qt::CaseInsensitive) != 0)
            throw damaged(lineNumber, SettingsTexts::KeyBeforeFirstWindow.arg(key));
        bool ok = false;
        file.langId = value.trimmed().toInt(&ok);
        // toInt() also returns 0 on failure, so ok tells a written 0, which is accepted, from text
        // such as "12a".
        if (!ok || file.langId < 0)
            throw damaged(lineNumber, SettingsTexts::LangIdInvalid);
    }
    return file;
}

LanguageFile LanguageFile::read(const QString &path)
{
    return parse(readAll(path), path);
}

// The first line that is neither blank nor a comment decides: "LANGID = 12" gives 12, while a
// header, another key or a number below 1 gives 0. The whole file is still decoded, so bad UTF-8
// further down gives 0 as well.
int LanguageFile::readLangId(const QString &path)
{
    // Only the head is looked at: the body is checked, with its message, when
    // the reader picks the language.
    try {
        const QStringList lines = decoded(readAll(path), path).split(u'\n');
        for (const QString &line : lines) {
            const QStringView trimmed = QStringView(line).trimmed();
            if (isComment(trimmed))
                continue;
            if (trimmed.startsWith(u'['))
                return 0;
            const qsizetype equals = trimmed.indexOf(u'=');
            if (equals < 0 || trimmed.left(equals).trimmed().compare(LangIdKey, Qt::CaseInsensitive) != 0)
                return 0;
            bool ok = false;
            const int langId = trimmed.mid(equals + 1).trimmed().toInt(&ok);
            return ok && langId > 0 ? langId : 0;
        }
    } catch (const LanguageFileError &) {
    }
    return 0;
}

QByteArray LanguageFile::serialize() const
{
    QString text = QStringLiteral("; Kelmora interface language\n%1=%2\n").arg(LangIdKey).arg(langId);
    for (auto section = sections.cbegin(); section != sections.cend(); ++section) {
        text += QStringLiteral("\n[%1]\n").arg(section.key());
        for (auto entry = section->cbegin(); entry != section->cend(); ++entry)
            text += entry.key() + u'=' + escaped(entry.value()) + u'\n';
    }
    return text.toUtf8();
}

void LanguageFile::write(const QString &path) const
{
    // QSaveFile writes to a temporary file and replaces the target only in commit(), so a failed
    // write leaves an existing language file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(serialize()) < 0 || !file.commit())
        throw LanguageFileError(
            SettingsTexts::LanguageFileUnwritable.arg(path, file.errorString()));
}
