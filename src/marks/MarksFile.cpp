/*
 * Writes marks as JSON, reads that JSON back, and writes a CSV table for spreadsheets, which is
 * not read back. Reading checks the file from the outside in: syntax, format name, version, the
 * list, then each field of each mark. The first thing wrong throws, so a caller gets the whole
 * list or nothing. The error carries a kind and a short detail naming the place, from which
 * message makes the reader's text.
 */
#include "MarksFile.h"

#include "FocusDocument.h"
#include "MarkFields.h"
#include "MarkLayout.h"
#include "MarksTexts.h"
#include "PassageText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QUuid>

#include <cmath>

namespace {

const QByteArray ByteOrderMark("\xEF\xBB\xBF");

// No passage of a real mark comes near this; a larger one is no mark of ours.
constexpr qsizetype MaxPassageCharacters = 8 * 1024 * 1024;

QJsonValue TextOrNull(const QString &text)
{
    // A default QJsonValue is null, so the key stays in the file and MarkReader::text reads it
    // back as no text.
    return text.isEmpty() ? QJsonValue() : QJsonValue(text);
}

QJsonValue TimeOrNull(const QDateTime &time)
{
    // Written in UTC, so the file means the same in another time zone: 08:30 at UTC+7 becomes
    // 01:30 with a closing "Z", and MarkReader::time turns it back to local time.
    return time.isValid() ? QJsonValue(time.toUTC().toString(Qt::ISODateWithMs)) : QJsonValue();
}

// Reads one mark's fields, naming the first one that is wrong.
class MarkReader
{
public:
    // The object is held by reference and must outlive the reader.
    MarkReader(const QJsonObject &object, int number) : m_object(object), m_number(number) {}

    QString uid()
    {
        // 38 characters are a UUID of 36 with its two braces; the form without braces is read too.
        const QUuid uid = QUuid::fromString(text("uid", 38, true));
        if (uid.isNull())
            fail("uid");
        // One spelling for every uid, whatever braces or letter case the file used, so that the
        // duplicate check in FromJson can compare plain strings.
        return uid.toString(QUuid::WithoutBraces);
    }
    // Empty text is no text, as the store writes it.
    QString text(const char *name, qsizetype limit, bool required = false)
    {
        const QJsonValue value = m_object.value(QLatin1String(name));
        // A missing key and an explicit null count the same; only a required field refuses them.
        if (value.isNull() || value.isUndefined()) {
            if (required)
                fail(name);
            return {};
        }
        // The limit counts UTF-16 units, as QString does. Longer text is refused, not cut, so
        // nothing is lost unnoticed.
        if (!value.isString() || value.toString().size() > limit)
            fail(name);
        return value.toString().isEmpty() ? QString() : value.toString();
    }
    int integer(const char *name, int lowest, int highest)
    {
        const QJsonValue value = m_object.value(QLatin1String(name));
        const double number = value.toDouble(std::nan(""));
        // A missing key or a string is not a double and is refused, as is 2.5. The range is
        // checked on the double, before the cast, which therefore cannot overflow.
        if (!value.isDouble() || number != std::floor(number) || number < lowest || number > highest)
            fail(name);
        return static_cast<int>(number);
    }
    std::optional<int> optionalInteger(const char *name, int lowest, int highest)
    {
        const QJsonValue value = m_object.value(QLatin1String(name));
        // Only absence gives no value; a value that is there but wrong still fails in integer.
        if (value.isNull() || value.isUndefined())
            return std::nullopt;
        return integer(name, lowest, highest);
    }
    std::optional<ContentLanguage> layout()
    {
        const QString name = text("layout", 16);
        // No layout is allowed, as for a mark that never recorded one; a name outside the table is
        // an error and not taken for none.
        if (name.isNull())
            return std::nullopt;
        const std::optional<ContentLanguage> layout = MarkLayout::FromFileName(name);
        if (!layout)
            fail("layout");
        return layout;
    }
    QDateTime time(const char *name)
    {
        const QString written = text(name, 40);
        if (written.isNull())
            return {};
        const QDateTime time = QDateTime::fromString(written, Qt::ISODateWithMs);
        // Absent time is allowed and gives an invalid QDateTime; text that is no ISO time is
        // refused.
        if (!time.isValid())
            fail(name);
        return time.toLocalTime();
    }

    [[noreturn]] void fail(const char *field) const
    {
        // The detail is the mark's place in the list and the field: a bad title in the third mark
        // gives "3/title".
        throw MarksFileError(MarksFileError::Kind::Damaged,
                             QStringLiteral("%1/%2").arg(m_number).arg(QLatin1String(field)));
    }

private:
    const QJsonObject &m_object;
    int m_number;
};

MarkRecord ReadMark(const QJsonValue &value, int number)
{
    // With no object there is no field to name, so the detail is the mark's number alone.
    if (!value.isObject())
        throw MarksFileError(MarksFileError::Kind::Damaged, QString::number(number));
    // Must stay a named local: the reader below keeps a reference to it.
    const QJsonObject object = value.toObject();
    MarkReader read(object, number);
    MarkRecord mark;
    // The reads run in this order, so with several wrong fields the error names the earliest one
    // here, not the earliest in the file.
    mark.uid = read.uid();
    mark.title = read.text("title", MarkFields::TitleLength);
    mark.priority = read.integer("priority", 1, 4);
    mark.keywords = read.text("keywords", MarkFields::KeywordLength);
    mark.description = read.text("description", MarkFields::DescriptionLength);
    mark.collection = read.integer("collection", 1, 1000000);
    mark.unit = read.integer("unit", 0, 2147483647);
    mark.unitVietnamese = read.text("unitTitleVietnamese", MarkFields::TitleLength);
    mark.unitPali = read.text("unitTitlePali", MarkFields::TitleLength);
    mark.unitEnglish = read.text("unitTitleEnglish", MarkFields::TitleLength);
    mark.layout = read.layout();
    // Paragraphs count from 1 here; an unknown one is left out, and 0 is refused.
    mark.paragraph = read.optionalInteger("paragraph", 1, 2147483647);
    const QString html = read.text("passageHtml", MaxPassageCharacters, true);
    // The passage is kept as UTF-8 bytes with the byte order mark in front, while the file holds
    // plain text without it.
    mark.passage = ByteOrderMark + html.toUtf8();
    mark.changed = read.time("changed");
    mark.created = read.time("created");
    return mark;
}

// A spreadsheet takes a cell that starts like a formula for one; such text
// is kept as text.
QString Cell(QString text)
{
    static const QString formulaStarts = QStringLiteral("=+-@\t\r");
    // The apostrophe is added before the quoting below, so it ends up inside the quotes: =A1,B1
    // becomes "'=A1,B1" in the file. Text starting with a minus sign gets it too.
    if (!text.isEmpty() && formulaStarts.contains(text.at(0)))
        text.prepend(QLatin1Char('\''));
    if (text.contains(QLatin1Char('"')) || text.contains(QLatin1Char(',')) || text.contains(QLatin1Char('\n'))
        || text.contains(QLatin1Char('\r')))
        return QLatin1Char('"') + text.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
    return text;
}

QString LocalTime(const QDateTime &time)
{
    return time.isValid() ? time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QString();
}

} // namespace

MarksFileError::MarksFileError(Kind kind, QString detail)
    : std::runtime_error(QStringLiteral("marks file refused: %1").arg(detail).toStdString())
    , m_kind(kind)
    , m_detail(std::move(detail))
{
}

QString MarksFileError::message(InterfaceLanguage language) const
{
    // Starts from the text for a foreign file, which shows no detail; the other two kinds put
    // theirs into the wording.
    Wording what = MarksTexts::NotAMarksFile;
    if (m_kind == Kind::Damaged)
        what = MarksTexts::DamagedMarksFile.arg(m_detail);
    else if (m_kind == Kind::Newer)
        what = MarksTexts::NewerMarksFile.arg(m_detail);
    return what.in(language) + QLatin1Char('\n') + MarksTexts::NothingTaken.in(language);
}

namespace MarksFile {

QByteArray ToJson(const QVector<MarkRecord> &marks)
{
    QJsonArray list;
    for (const MarkRecord &mark : marks) {
        // Taken once for two fields: passageHtml, which is read back, and passageText, which is
        // there for people and other programs and is ignored by FromJson.
        const QString html = FocusDocument::Html(mark.passage);
        list.append(QJsonObject{
            {QStringLiteral("uid"), mark.uid},
            {QStringLiteral("title"), TextOrNull(mark.title)},
            {QStringLiteral("priority"), mark.priority},
            {QStringLiteral("keywords"), TextOrNull(mark.keywords)},
            {QStringLiteral("description"), TextOrNull(mark.description)},
            {QStringLiteral("collection"), mark.collection},
            {QStringLiteral("unit"), mark.unit},
            {QStringLiteral("unitTitleVietnamese"), TextOrNull(mark.unitVietnamese)},
            {QStringLiteral("unitTitlePali"), TextOrNull(mark.unitPali)},
            {QStringLiteral("unitTitleEnglish"), TextOrNull(mark.unitEnglish)},
            {QStringLiteral("layout"), mark.layout ? QJsonValue(MarkLayout::FileName(*mark.layout)) : QJsonValue()},
            {QStringLiteral("paragraph"), mark.paragraph ? QJsonValue(*mark.paragraph) : QJsonValue()},
            {QStringLiteral("passageHtml"), html},
            {QStringLiteral("passageText"), PassageText::Of(html)},
            {QStringLiteral("created"), TimeOrNull(mark.created)},
            {QStringLiteral("changed"), TimeOrNull(mark.changed)},
        });
    }
    const QJsonObject file{{QStringLiteral("format"), QLatin1String(Format)},
                           {QStringLiteral("version"), Version},
                           {QStringLiteral("marks"), list}};
    return QJsonDocument(file).toJson(QJsonDocument::Indented);
}

QVector<MarkRecord> FromJson(const QByteArray &json)
{
    QJsonParseError parsing;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parsing);
    if (parsing.error != QJsonParseError::NoError) {
        // Something that is not JSON at all is not ours; JSON that breaks off is.
        const bool looksLikeOurs = json.contains(Format);
        // The detail joins the parser's own message and the offset where it stopped.
        throw MarksFileError(looksLikeOurs ? MarksFileError::Kind::Damaged : MarksFileError::Kind::NotOurs,
                             QStringLiteral("%1, %2").arg(parsing.errorString()).arg(parsing.offset));
    }
    const QJsonObject file = document.object();
    // An array at the top gives an empty object here, so the document's kind is checked as well as
    // the format name.
    if (!document.isObject() || file.value(QStringLiteral("format")).toString() != QLatin1String(Format))
        throw MarksFileError(MarksFileError::Kind::NotOurs, QString());
    const QJsonValue version = file.value(QStringLiteral("version"));
    if (!version.isDouble() || version.toDouble() < 1)
        throw MarksFileError(MarksFileError::Kind::Damaged, QStringLiteral("version"));
    // Checked before the list, so a file of a later version is reported as newer and not as
    // damaged if its marks look different.
    if (version.toDouble() > Version)
        throw MarksFileError(MarksFileError::Kind::Newer, QString::number(version.toDouble()));
    const QJsonValue list = file.value(QStringLiteral("marks"));
    if (!list.isArray())
        throw MarksFileError(MarksFileError::Kind::Damaged, QStringLiteral("marks"));
    QVector<MarkRecord> marks;
    QSet<QString> uids;
    int number = 0;
    for (const QJsonValue &value : list.toArray()) {
        // Counts from 1, so the number in an error is the one a person would count to in the list.
        MarkRecord mark = ReadMark(value, ++number);
        // A uid stands for one mark; a second one with the same uid, say the fifth in the list, is
        // refused as "5/uid".
        if (uids.contains(mark.uid))
            throw MarksFileError(MarksFileError::Kind::Damaged, QStringLiteral("%1/uid").arg(number));
        uids.insert(mark.uid);
        marks.append(std::move(mark));
    }
    return marks;
}

QByteArray ToCsv(const QVector<MarkRecord> &marks, InterfaceLanguage language)
{
    QString csv = MarksTexts::SpreadsheetHeader.in(language) + QStringLiteral("\r\n");
    for (const MarkRecord &mark : marks) {
        // The order must match the columns of SpreadsheetHeader. Free text goes through Cell;
        // numbers and times hold no sign that needs quoting.
        const QStringList row{
            Cell(mark.title),
            QString::number(mark.priority),
            Cell(mark.keywords),
            Cell(mark.description),
            QString::number(mark.unit),
            Cell(mark.unitVietnamese),
            Cell(mark.unitPali),
            mark.layout ? MarkLayout::Caption(*mark.layout, language) : QString(),
            mark.paragraph ? QString::number(*mark.paragraph) : QString(),
            Cell(PassageText::Of(FocusDocument::Html(mark.passage))),
            LocalTime(mark.created),
            LocalTime(mark.changed),
            mark.uid,
        };
        csv += row.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    }
    // Spreadsheet programs such as Excel use the byte order mark to recognise UTF-8; without it
    // Vietnamese letters may come out garbled.
    return ByteOrderMark + csv.toUtf8();
}

} // namespace MarksFile
