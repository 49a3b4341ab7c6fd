/*
 * Reads a corpus folder into memory and rejects malformed input with an error naming the file and,
 * where known, the line. Headings come from one tab-separated table; units come from a second,
 * each with up to four texts in separate files named after its id. Both tables pass through the
 * same line splitting, field counting and UTF-8 checks. Headings must be read first, because their
 * ids are used to validate the units.
 */
#include "CanonCorpus.h"

#include "BuildError.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QStringDecoder>

namespace {

QString decodeUtf8(const QByteArray &bytes, const QString &file, int line)
{
    // Stateless decoding treats a multi-byte character cut off at the end as an error instead of
    // waiting for more input. The conversion runs on assignment to the QString, so hasError is
    // meaningful only afterwards.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        throw BuildError(file, line, QStringLiteral("invalid UTF-8"));
    return text;
}

QList<QByteArray> dataLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw BuildError(path, 0, file.errorString());
    QList<QByteArray> lines = file.readAll().split('\n');
    // A final newline leaves an empty last piece: "a\nb\n" splits into "a", "b" and "". Only that
    // one is dropped, so a blank line elsewhere still reaches the field count check. An empty file
    // ends up with no lines and is refused.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    if (lines.isEmpty())
        throw BuildError(path, 0, QStringLiteral("the header line is missing"));
    return lines;
}

int integerField(const QString &text, const char *name, const QString &file, int line)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok)
        throw BuildError(file, line, QStringLiteral("%1 \"%2\" is not an integer").arg(QLatin1String(name), text));
    return value;
}

QString titleField(const QString &text, const char *name, const QString &file, int line)
{
    // size() counts UTF-16 units, so a character outside the basic plane uses two of the allowed
    // length.
    if (text.size() > CanonCorpus::MaxTitleLength)
        throw BuildError(file, line, QStringLiteral("%1 is longer than %2 characters")
                                         .arg(QLatin1String(name))
                                         .arg(CanonCorpus::MaxTitleLength));
    return text;
}

// Returns a null array when the file is missing and a non-null one when it exists, even if empty.
// CanonBuilder stores the first as NULL and the second as empty text.
QByteArray unitText(const QDir &units, int id, const char *form)
{
    const QString path = units.filePath(QStringLiteral("%1.%2.html").arg(id).arg(QLatin1String(form)));
    QFile file(path);
    if (!file.exists())
        return QByteArray();
    if (!file.open(QIODevice::ReadOnly))
        throw BuildError(path, 0, file.errorString());
    QByteArray bytes = file.readAll();
    // Called only to reject invalid UTF-8; the decoded text is discarded and the original bytes
    // are kept.
    decodeUtf8(bytes, path, 0);
    // Reading an empty file can yield a null array, which would look like a missing file.
    if (bytes.isNull())
        bytes = QByteArray("");
    return bytes;
}

QVector<CanonHeading> readHeadings(const QString &path)
{
    const QList<QByteArray> lines = dataLines(path);
    // The header is checked for its number of columns only, not for their names.
    Tsv::fields(lines.first(), 5, path, 1);
    QVector<CanonHeading> headings;
    QSet<int> ids;
    for (int i = 1; i < lines.size(); ++i) {
        const int line = i + 1;
        const QStringList f = Tsv::fields(lines.at(i), 5, path, line);
        CanonHeading heading;
        heading.id = integerField(f.at(0), "ID_VIT", path, line);
        heading.parentId = integerField(f.at(1), "P_ID_VIT", path, line);
        heading.nameVie = titleField(f.at(2), "NAME_VIT_VIE", path, line);
        heading.namePal = titleField(f.at(3), "NAME_VIT_PAL", path, line);
        heading.nameEng = titleField(f.at(4), "NAME_VIT_ENG", path, line);
        if (ids.contains(heading.id))
            throw BuildError(path, line, QStringLiteral("duplicate heading id %1").arg(heading.id));
        ids.insert(heading.id);
        headings.append(heading);
    }
    for (int i = 0; i < headings.size(); ++i) {
        if (headings.at(i).parentId != -1 && !ids.contains(headings.at(i).parentId))
            throw BuildError(path, i + 2, QStringLiteral("parent heading %1 does not exist").arg(headings.at(i).parentId));
    }
    return headings;
}

// Checks each row's ids before opening its text files. Unit ids must be unique and must not
// collide with a heading's id plus 1000: if heading 7 exists, unit 1007 is refused.
QVector<CanonUnit> readUnits(const QString &path, const QDir &unitFolder, const QSet<int> &headingIds)
{
    const QList<QByteArray> lines = dataLines(path);
    Tsv::fields(lines.first(), 6, path, 1);
    QVector<CanonUnit> units;
    QSet<int> ids;
    for (int i = 1; i < lines.size(); ++i) {
        const int line = i + 1;
        const QStringList f = Tsv::fields(lines.at(i), 6, path, line);
        CanonUnit unit;
        unit.headingId = integerField(f.at(0), "ID_VIT", path, line);
        unit.id = integerField(f.at(1), "ID_VIC", path, line);
        unit.number = integerField(f.at(2), "NUMBER_VIC", path, line);
        unit.namePal = titleField(f.at(3), "NAME_VIC_PAL", path, line);
        unit.nameVie = titleField(f.at(4), "NAME_VIC_VIE", path, line);
        // An empty field becomes a null string, which CanonBuilder turns into NULL.
        unit.nameEng = f.at(5).isEmpty() ? QString() : titleField(f.at(5), "NAME_VIC_ENG", path, line);
        if (!headingIds.contains(unit.headingId))
            throw BuildError(path, line, QStringLiteral("heading %1 does not exist").arg(unit.headingId));
        if (ids.contains(unit.id))
            throw BuildError(path, line, QStringLiteral("duplicate unit id %1").arg(unit.id));
        // A heading row carries 1000 + its id; a unit with that id would shadow it.
        if (headingIds.contains(unit.id - 1000))
            throw BuildError(path, line,
                             QStringLiteral("unit id %1 equals 1000 + heading id %2").arg(unit.id).arg(unit.id - 1000));
        ids.insert(unit.id);
        unit.contentPal = unitText(unitFolder, unit.id, "pli");
        unit.contentVie = unitText(unitFolder, unit.id, "vie");
        unit.contentEng = unitText(unitFolder, unit.id, "eng");
        unit.contentPalVie = unitText(unitFolder, unit.id, "pli-vie");
        units.append(unit);
    }
    return units;
}

} // namespace

namespace Tsv {

QStringList fields(const QByteArray &line, int expectedCount, const QString &file, int lineNumber)
{
    QByteArray bytes = line;
    // Lines are split at '\n' alone, so a file with Windows line ends leaves a '\r' that would
    // otherwise become part of the last field.
    if (bytes.endsWith('\r'))
        bytes.chop(1);
    // Empty fields are kept, so "5\t\tx" counts as three and later columns hold their positions.
    const QStringList result = decodeUtf8(bytes, file, lineNumber).split(QLatin1Char('\t'));
    if (result.size() != expectedCount)
        throw BuildError(file, lineNumber, QStringLiteral("expected %1 fields, found %2").arg(expectedCount).arg(result.size()));
    return result;
}

} // namespace Tsv

CanonCorpus CanonCorpus::read(const QString &folder)
{
    const QDir dir(folder);
    if (!dir.exists())
        throw BuildError(folder, 0, QStringLiteral("the corpus folder does not exist"));
    CanonCorpus corpus;
    corpus.headings = readHeadings(dir.filePath(QStringLiteral("tree.tsv")));
    QSet<int> headingIds;
    for (const CanonHeading &heading : std::as_const(corpus.headings))
        headingIds.insert(heading.id);
    corpus.units = readUnits(dir.filePath(QStringLiteral("units.tsv")), QDir(dir.filePath(QStringLiteral("units"))),
                             headingIds);
    return corpus;
}
