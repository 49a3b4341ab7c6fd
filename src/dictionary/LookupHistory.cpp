/*
 * Keeps two lists of look-ups: m_records, which is saved as JSON and exported as CSV, and m_trail,
 * which serves going back and forward and starts empty in each run. Adding a look-up changes both
 * and writes the file at once. A failed write doesn't interrupt the caller; it is only noted in
 * m_saveError.
 */
#include "LookupHistory.h"

#include "DictionaryTexts.h"
#include "shared/Functions.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStringList>

namespace {

// searchText and entry are not stored. fromJson rebuilds the first from the headword or the word,
// and the second stays empty for a record read from the file.
QJsonObject toJson(const LookupRecord &record)
{
    return {{QStringLiteral("word"), record.word},           {QStringLiteral("headword"), record.headword},
            {QStringLiteral("direction"), record.direction}, {QStringLiteral("meaning"), record.firstMeaning},
            {QStringLiteral("sentence"), record.sentence},   {QStringLiteral("unit"), record.unit},
            {QStringLiteral("paragraph"), record.paragraph}};
}

// A missing key or a value of another type becomes an empty string or 0, so a record with fewer
// fields still loads.
LookupRecord fromJson(const QJsonObject &object)
{
    LookupRecord record;
    record.word = object.value(QStringLiteral("word")).toString();
    record.headword = object.value(QStringLiteral("headword")).toString();
    record.direction = object.value(QStringLiteral("direction")).toInt();
    record.firstMeaning = object.value(QStringLiteral("meaning")).toString();
    record.sentence = object.value(QStringLiteral("sentence")).toString();
    record.unit = object.value(QStringLiteral("unit")).toString();
    record.paragraph = object.value(QStringLiteral("paragraph")).toInt();
    record.searchText = record.headword.isEmpty() ? record.word : record.headword;
    return record;
}

// A field as CSV quotes it. A spreadsheet reads a field that begins with
// = + - or @ as a formula; such a field begins with an apostrophe instead.
QString csvField(QString field)
{
    if (!field.isEmpty() && QStringView(u"=+-@\t\r").contains(field.front()))
        field.prepend(QLatin1Char('\''));
    // Inner quotes are doubled before the outer ones are put on: a"b becomes "a""b".
    field.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + field + QLatin1Char('"');
}

} // namespace

LookupHistory::LookupHistory(QString filePath) : m_filePath(std::move(filePath))
{
    load();
}

void LookupHistory::load()
{
    if (m_filePath.isEmpty())
        return;
    QFile file(m_filePath);
    if (!file.open(QIODevice::ReadOnly))
        return;
    // Text that doesn't parse, such as a file cut off by the size limit, gives an empty array and
    // so no records.
    const QJsonArray list = QJsonDocument::fromJson(file.read(MaxFileBytes)).array();
    for (const QJsonValue &value : list) {
        if (value.isObject() && !value.toObject().value(QStringLiteral("word")).toString().isEmpty())
            m_records.append(fromJson(value.toObject()));
    }
    // The oldest records come first, so the surplus is taken from the front.
    if (m_records.size() > MaxRecords)
        m_records.remove(0, m_records.size() - MaxRecords);
}

void LookupHistory::save()
{
    m_saveError.clear();
    if (m_filePath.isEmpty())
        return;
    QJsonArray list;
    for (const LookupRecord &record : std::as_const(m_records))
        list.append(toJson(record));
    // Written whole to a new file that then takes the old one's place.
    QSaveFile file(m_filePath);
    // The steps stop at the first failure, and without a commit QSaveFile leaves the old file as
    // it was. The records in memory are kept either way.
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(list).toJson(QJsonDocument::Compact)) < 0
        || !file.commit())
        m_saveError = file.errorString();
}

void LookupHistory::add(const LookupRecord &record)
{
    // A look-up after going back leaves the way forward, as in a browser.
    m_trail.resize(m_current + 1);
    // With A, B, C in the trail and A current, the resize above leaves A, and adding D gives A, D.
    // B and C remain in m_records.
    m_trail.append(record);
    if (m_trail.size() > MaxRecords)
        m_trail.removeFirst();
    // Taken from the size after the possible removal, since dropping the first element shifts the
    // others down.
    m_current = m_trail.size() - 1;
    m_records.append(record);
    if (m_records.size() > MaxRecords)
        m_records.removeFirst();
    save();
}

bool LookupHistory::canGoBack() const
{
    return m_current > 0;
}

bool LookupHistory::canGoForward() const
{
    return m_current + 1 < m_trail.size();
}

// At the first look-up it stays there and returns it again. The trail must hold at least one
// look-up of this run, as records loaded from the file don't count. The reference points into
// m_trail, so it holds only until the next add; the same goes for forward.
const LookupRecord &LookupHistory::back()
{
    if (canGoBack())
        --m_current;
    return m_trail.at(m_current);
}

const LookupRecord &LookupHistory::forward()
{
    if (canGoForward())
        ++m_current;
    return m_trail.at(m_current);
}

QByteArray LookupHistory::csv(InterfaceLanguage language, const std::function<QString(int)> &directionName) const
{
    QStringList rows;
    QStringList fields;
    for (const Wording &column : DictionaryTexts::WordListColumns)
        fields.append(csvField(column.in(language)));
    rows.append(fields.join(QLatin1Char(',')));
    for (const LookupRecord &record : m_records) {
        // The order must match DictionaryTexts::WordListColumns, because nothing ties a value to
        // its column title. A paragraph of 0 leaves the field empty.
        fields = {csvField(record.word),         csvField(record.headword), csvField(directionName(record.direction)),
                  csvField(record.firstMeaning), csvField(record.sentence), csvField(record.unit),
                  record.paragraph > 0 ? QString::number(record.paragraph) : QString()};
        rows.append(fields.join(QLatin1Char(',')));
    }
    // The byte-order mark is already UTF-8, so it is put before the converted text.
    return QByteArrayLiteral("\xEF\xBB\xBF") + (rows.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}

// Only the first "-" line is used, even if nothing is left of it without markup; an entry with no
// such line gives an empty string.
QString FirstMeaningOf(const QString &entry, int limit)
{
    for (const QString &line : entry.split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        if (!trimmed.startsWith(QLatin1Char('-')))
            continue;
        QString meaning = StripHtmlTags(trimmed.mid(1)).simplified();
        // Decoded before the search for "+", so a plus written as an entity splits the text as
        // well.
        meaning.replace(QStringLiteral("&#43;"), QStringLiteral("+"));
        const qsizetype plus = meaning.indexOf(QLatin1Char('+'));
        // "-to go+move on" becomes "to go (move on)". A plus at the very start is left alone,
        // having nothing before it. The limit is applied last and can cut off the closing bracket.
        if (plus > 0)
            meaning = meaning.left(plus).trimmed() + QStringLiteral(" (") + meaning.mid(plus + 1).trimmed() + QLatin1Char(')');
        return meaning.left(limit);
    }
    return QString();
}
