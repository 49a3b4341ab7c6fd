/*
 * Runs SQL with named parameters and turns the engine's message buffers into QVariants and back.
 * setSql translates :name markers into question marks, setParam stores values by name, and execute
 * prepares the statement if needed, binds the values and either opens a cursor or runs the
 * statement at once. Each next() overwrites the one output buffer and the current row. Blob
 * columns first arrive as ids only, and their contents are fetched on demand, which needs a live
 * transaction.
 */
#include "FbQuery.h"

#include "FbConnection.h"
#include "FbError.h"
#include "FbRef.h"
#include "FbTransaction.h"

#include <firebird/Interface.h>
#include <ibase.h>

#include <QDateTime>
#include <QStringDecoder>
#include <cmath>
#include <cstring>

namespace fb {

namespace {

// OCTETS makes textValue return raw bytes; the other two label bound values in buildInput, NONE
// for byte arrays and UNICODE_FSS for text.
constexpr unsigned CharsetNone = 0;
constexpr unsigned CharsetOctets = 1;
constexpr unsigned CharsetUnicodeFss = 3;
// Largest piece moved per call by readBlob and writeBlob: 70000 bytes are written as 32767, 32767
// and 4466.
constexpr int MaxSegment = 32767;
// Day zero of ISC_DATE, which is a signed count of days: 18 November 1858 is 1, and earlier dates
// are negative.
const QDate FirebirdEpoch(1858, 11, 17);

// A digit cannot start a name, so a colon before a number, as in the array slice [1:5], stays in
// the SQL untouched.
bool isIdentifierStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}

bool isIdentifierPart(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

// Copies the bytes instead of casting the pointer, since a field in a byte buffer need not be
// aligned for T. T must have exactly the width of the stored field.
template <typename T>
T readAt(const unsigned char *buffer, unsigned offset)
{
    T value;
    std::memcpy(&value, buffer + offset, sizeof value);
    return value;
}

template <typename T>
void writeAt(unsigned char *buffer, unsigned offset, T value)
{
    std::memcpy(buffer + offset, &value, sizeof value);
}

// The scale is a power of ten, negative for decimals: 12345 with scale -2 becomes 12345 / 100 =
// 123.45 as a double. Without decimals the value stays a 64-bit integer.
QVariant scaled(qint64 value, int scale)
{
    if (scale >= 0)
        return QVariant::fromValue<qlonglong>(value);
    return static_cast<double>(value) / std::pow(10.0, -scale);
}

// ISC_TIME counts ten-thousandths of a second: 36005000 / 10 is 3600500 ms, or 01:00:00.500. A
// remainder below one millisecond is dropped.
QTime timeFromFirebird(ISC_TIME time)
{
    return QTime(0, 0).addMSecs(static_cast<int>(time / 10));
}

// Binary data returns before the trimming, because a trailing 0x20 there is a real byte. For
// padded text, trimming before decoding is sound since a space byte never occurs inside a longer
// UTF-8 sequence.
QVariant textValue(const char *data, int length, unsigned charset, bool padded)
{
    if (charset == CharsetOctets)
        return QByteArray(data, length);
    if (padded) {
        while (length > 0 && data[length - 1] == ' ')
            --length;
    }
    // A leading U+FEFF is part of the stored text, not a byte-order mark.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    return QString(decoder.decode(QByteArrayView(data, length)));
}

} // namespace

// Walks the SQL once and copies everything but parameters. Each occurrence adds its upper-cased
// name, repeats included, so that a position in parameterNames is also the engine's parameter
// index: "a = :x or b = :X" becomes "a = ? or b = ?" with the names X, X.
TranslatedSql FbQuery::translate(const QString &sql)
{
    TranslatedSql result;
    result.sql.reserve(sql.size());
    const int n = sql.size();
    int i = 0;
    while (i < n) {
        const QChar c = sql.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // Quoted literal or identifier: copied as is; doubled quotes stay inside.
            int j = i + 1;
            while (j < n) {
                if (sql.at(j) == c) {
                    // In 'it''s' the quote at index 3 is followed by another, so the scan jumps to
                    // index 5 and ends at the quote at index 6.
                    if (j + 1 < n && sql.at(j + 1) == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            // When the closing quote is missing, j has reached n, and qMin keeps the copy within
            // the text.
            const int end = qMin(j + 1, n);
            result.sql += QStringView(sql).mid(i, end - i);
            i = end;
        } else if (c == QLatin1Char('-') && i + 1 < n && sql.at(i + 1) == QLatin1Char('-')) {
            // Comments are copied whole, so a colon or a lone quote inside them starts neither a
            // parameter nor a literal. The newline itself is left for the next round.
            int j = sql.indexOf(QLatin1Char('\n'), i);
            if (j < 0)
                j = n;
            result.sql += QStringView(sql).mid(i, j - i);
            i = j;
        } else if (c == QLatin1Char('/') && i + 1 < n && sql.at(i + 1) == QLatin1Char('*')) {
            int j = sql.indexOf(QLatin1String("*/"), i + 2);
            j = j < 0 ? n : j + 2;
            result.sql += QStringView(sql).mid(i, j - i);
            i = j;
        } else if (c == QLatin1Char(':') && i + 1 < n && isIdentifierStart(sql.at(i + 1))) {
            int j = i + 1;
            while (j < n && isIdentifierPart(sql.at(j)))
                ++j;
            result.parameterNames.append(sql.mid(i + 1, j - i - 1).toUpper());
            result.sql += QLatin1Char('?');
            i = j;
        } else {
            result.sql += c;
            ++i;
        }
    }
    return result;
}

FbQuery::FbQuery(FbTransaction &transaction, const QString &sql) : m_transaction(transaction)
{
    if (!sql.isEmpty())
        setSql(sql);
}

FbQuery::~FbQuery()
{
    try {
        freeStatement();
    } catch (const FbError &) {
        // Nothing to report while tearing down.
    }
}

// Values whose names also occur in the new statement are carried over; new names start as null,
// and the rest are dropped.
void FbQuery::setSql(const QString &sql)
{
    freeStatement();
    m_sql = sql;
    m_translated = translate(sql);
    QHash<QString, QVariant> kept;
    for (const QString &name : std::as_const(m_translated.parameterNames))
        kept.insert(name, m_values.value(name));
    m_values = kept;
}

// Lists each name once, in the order of first appearance, unlike the translated list, which needs
// the repeats for binding.
QStringList FbQuery::parameterNames() const
{
    QStringList names;
    for (const QString &name : m_translated.parameterNames) {
        if (!names.contains(name))
            names.append(name);
    }
    return names;
}

// One value serves all occurrences of the name, in any letter case. It is read when execute builds
// the input, so it can be changed between runs without preparing again.
void FbQuery::setParam(const QString &name, const QVariant &value)
{
    const QString key = name.toUpper();
    if (!m_translated.parameterNames.contains(key))
        throw FbError(QStringLiteral("The statement has no parameter \"%1\".").arg(name));
    m_values.insert(key, value);
}

// The cursor goes first, as it depends on the statement. A free that succeeds also gives up our
// reference; only after a failed one is release() needed. Errors are not reported, and the next
// execute prepares afresh.
void FbQuery::freeStatement()
{
    close();
    if (m_outputMetadata) {
        m_outputMetadata->release();
        m_outputMetadata = nullptr;
    }
    if (m_statement) {
        FbStatus status(m_transaction.connection().client());
        m_statement->free(status.get());
        if (status.get()->getState() & Firebird::IStatus::STATE_ERRORS)
            m_statement->release();
        m_statement = nullptr;
    }
    m_columnNames.clear();
    m_row.clear();
    m_pendingBlobs.clear();
}

void FbQuery::prepare()
{
    if (m_statement)
        return;
    FbConnection &connection = m_transaction.connection();
    FbStatus status(connection.client());
    const QByteArray text = m_translated.sql.toUtf8();
    Firebird::IStatement *statement = connection.attachment()->prepare(
        status.get(), m_transaction.handle(), static_cast<unsigned>(text.size()), text.constData(),
        static_cast<unsigned>(connection.params().dialect), Firebird::IStatement::PREPARE_PREFETCH_METADATA);
    status.check();
    // Held by the query from here: freeStatement() lets go of both on every path.
    m_statement = statement;
    m_outputMetadata = m_statement->getOutputMetadata(status.get());
    status.check();
    const unsigned count = m_outputMetadata->getCount(status.get());
    // Upper-cased to match columnIndex, which makes the lookup by name independent of letter case.
    for (unsigned i = 0; i < count; ++i)
        m_columnNames.append(QString::fromUtf8(m_outputMetadata->getAlias(status.get(), i)).toUpper());
    status.check();
    // One buffer of the engine's message length serves every row; readRow copies the values out
    // before the next fetch overwrites them.
    m_outputBuffer = QByteArray(static_cast<int>(m_outputMetadata->getMessageLength(status.get())), '\0');
    status.check();
}

// Works in two passes. The first describes each parameter by the type of its value, leaving the
// conversion to the column's type to the engine; the second writes the values at the offsets of
// the finished description. Buffer and metadata belong together, so the caller gets both.
QByteArray FbQuery::buildInput(FbRef<Firebird::IMessageMetadata> *metadata)
{
    FbStatus status(m_transaction.connection().client());
    const FbRef<Firebird::IMessageMetadata> declared(m_statement->getInputMetadata(status.get()));
    status.check();
    const unsigned count = declared->getCount(status.get());
    const FbRef<Firebird::IMetadataBuilder> builder(declared->getBuilder(status.get()));
    status.check();
    QVector<QByteArray> texts(static_cast<int>(count));
    for (unsigned i = 0; i < count; ++i) {
        const QVariant &value = m_values.value(m_translated.parameterNames.at(static_cast<int>(i)));
        // The lowest bit of an SQL type only says that the field may be null. It is masked off for
        // comparing and set again in setType below, so that any parameter can be null.
        const unsigned declaredType = declared->getType(status.get(), i) & ~1u;
        unsigned type = declaredType;
        // A null has no type to go by, and a blob field holds just an id, whatever the value's
        // type.
        if (value.isNull() || declaredType == SQL_BLOB) {
            // Keep the declared type.
        } else {
            switch (value.typeId()) {
            case QMetaType::Bool:
                // Columns that are not BOOLEAN receive a truth value as the integer 1 or 0.
                type = declaredType == SQL_BOOLEAN ? SQL_BOOLEAN : SQL_LONG;
                builder->setLength(status.get(), i, type == SQL_BOOLEAN ? 1 : 4);
                break;
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong:
            case QMetaType::ULongLong:
            case QMetaType::Short:
            case QMetaType::UShort:
                type = SQL_INT64;
                builder->setLength(status.get(), i, 8);
                // The declared scale must not survive: for a NUMERIC(9,2) parameter it is -2, and
                // a bound 5 would be taken as 0.05.
                builder->setScale(status.get(), i, 0);
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                type = SQL_DOUBLE;
                builder->setLength(status.get(), i, 8);
                break;
            case QMetaType::QDateTime:
                type = SQL_TIMESTAMP;
                builder->setLength(status.get(), i, 8);
                break;
            case QMetaType::QDate:
                type = SQL_TYPE_DATE;
                builder->setLength(status.get(), i, 4);
                break;
            default: {
                const bool bytes = value.typeId() == QMetaType::QByteArray;
                // The encoded bytes are kept for the second pass, because the length set here
                // counts bytes and not characters. An empty text still gets a field length of 1.
                texts[static_cast<int>(i)] = bytes ? value.toByteArray() : value.toString().toUtf8();
                type = SQL_VARYING;
                builder->setLength(status.get(), i, static_cast<unsigned>(qMax(1, texts.at(static_cast<int>(i)).size())));
                builder->setCharSet(status.get(), i, bytes ? CharsetNone : CharsetUnicodeFss);
                break;
            }
            }
        }
        builder->setType(status.get(), i, type | 1u);
        status.check();
    }
    FbRef<Firebird::IMessageMetadata> input(builder->getMetadata(status.get()));
    status.check();

    QByteArray buffer(static_cast<int>(input->getMessageLength(status.get())), '\0');
    auto *data = reinterpret_cast<unsigned char *>(buffer.data());
    for (unsigned i = 0; i < count; ++i) {
        const QVariant &value = m_values.value(m_translated.parameterNames.at(static_cast<int>(i)));
        // Offsets come from the built metadata, not the declared one, since changed types and
        // lengths move the fields.
        const unsigned offset = input->getOffset(status.get(), i);
        const unsigned nullOffset = input->getNullOffset(status.get(), i);
        const unsigned type = input->getType(status.get(), i) & ~1u;
        status.check();
        // The null indicator is -1 for null and 0 for a value; the data of a null field stays
        // zeroed.
        if (value.isNull()) {
            writeAt<short>(data, nullOffset, -1);
            continue;
        }
        writeAt<short>(data, nullOffset, 0);
        switch (type) {
        case SQL_BLOB:
            writeBlob(data + offset, value.typeId() == QMetaType::QByteArray ? value.toByteArray()
                                                                             : value.toString().toUtf8());
            break;
        case SQL_BOOLEAN:
            writeAt<unsigned char>(data, offset, value.toBool() ? 1 : 0);
            break;
        // Only a Bool arrives here with a value, as integers were all widened to SQL_INT64 in the
        // first pass.
        case SQL_LONG:
            writeAt<qint32>(data, offset, value.toBool() ? 1 : 0);
            break;
        case SQL_INT64:
            writeAt<qint64>(data, offset, value.toLongLong());
            break;
        case SQL_DOUBLE:
            writeAt<double>(data, offset, value.toDouble());
            break;
        case SQL_TIMESTAMP: {
            const QDateTime stamp = value.toDateTime();
            ISC_TIMESTAMP ts;
            ts.timestamp_date = static_cast<ISC_DATE>(FirebirdEpoch.daysTo(stamp.date()));
            // Milliseconds become ten-thousandths of a second: 12:00:00.500 is 43200500 ms and is
            // stored as 432005000.
            ts.timestamp_time = static_cast<ISC_TIME>(QTime(0, 0).msecsTo(stamp.time()) * 10);
            writeAt(data, offset, ts);
            break;
        }
        case SQL_TYPE_DATE:
            writeAt<ISC_DATE>(data, offset, static_cast<ISC_DATE>(FirebirdEpoch.daysTo(value.toDate())));
            break;
        // A varying field is a two-byte length followed by the bytes, hence the offset of 2.
        case SQL_VARYING: {
            const QByteArray &text = texts.at(static_cast<int>(i));
            writeAt<unsigned short>(data, offset, static_cast<unsigned short>(text.size()));
            std::memcpy(data + offset + 2, text.constData(), static_cast<size_t>(text.size()));
            break;
        }
        default:
            throw FbError(QStringLiteral("Unsupported parameter type %1.").arg(type));
        }
    }
    *metadata = std::move(input);
    return buffer;
}

// Can be called again for another run: the old cursor is closed, while the prepared statement is
// reused.
void FbQuery::execute()
{
    close();
    prepare();
    FbConnection &connection = m_transaction.connection();
    FbStatus status(connection.client());
    for (const QString &name : std::as_const(m_translated.parameterNames)) {
        // UTF-8 text longer than a varying field can carry cannot be bound.
        const QVariant &value = m_values.value(name);
        // A UTF-16 unit takes at most three bytes in UTF-8, so short strings are not encoded just
        // to be measured. The limit holds for QString values bound to blobs too; a QByteArray is
        // not measured here.
        if (value.typeId() == QMetaType::QString && value.toString().size() > MaxTextParameterBytes / 3 + 1
            && value.toString().toUtf8().size() > MaxTextParameterBytes)
            throw FbError(QStringLiteral("The value of parameter \"%1\" is too long.").arg(name));
    }
    FbRef<Firebird::IMessageMetadata> input;
    QByteArray inputBuffer = buildInput(&input);
    const unsigned type = m_statement->getType(status.get());
    status.check();
    auto *in = reinterpret_cast<unsigned char *>(inputBuffer.data());
    // Selects only open a cursor here, and next() delivers the rows.
    if (type == isc_info_sql_stmt_select || type == isc_info_sql_stmt_select_for_upd) {
        m_cursor = m_statement->openCursor(status.get(), m_transaction.handle(), input.get(), in, m_outputMetadata, 0);
        status.check();
        m_affected = 0;
        return;
    }
    const bool hasOutput = !m_columnNames.isEmpty();
    auto *out = reinterpret_cast<unsigned char *>(m_outputBuffer.data());
    m_statement->execute(status.get(), m_transaction.handle(), input.get(), in,
                         hasOutput ? m_outputMetadata : nullptr, hasOutput ? out : nullptr);
    status.check();
    m_affected = static_cast<qint64>(m_statement->getAffectedRecords(status.get()));
    status.check();
    // A statement that returns a single row without a cursor, such as one with RETURNING, fills
    // the current row right away. Read it with value(): next() returns false, and fetchAll would
    // return no rows.
    if (hasOutput)
        readRow(out);
}

bool FbQuery::next()
{
    if (!m_cursor)
        return false;
    FbStatus status(m_transaction.connection().client());
    auto *out = reinterpret_cast<unsigned char *>(m_outputBuffer.data());
    const int result = m_cursor->fetchNext(status.get(), out);
    status.check();
    // At the end the cursor is closed, so further calls return false, while the last row stays
    // readable.
    if (result != Firebird::IStatus::RESULT_OK) {
        close();
        return false;
    }
    readRow(out);
    return true;
}

// As with the statement, a successful close gives up the reference and a failed one leaves it to
// release(). Errors are not thrown.
void FbQuery::close()
{
    if (!m_cursor)
        return;
    FbStatus status(m_transaction.connection().client());
    m_cursor->close(status.get());
    if (status.get()->getState() & Firebird::IStatus::STATE_ERRORS)
        m_cursor->release();
    m_cursor = nullptr;
}

QVector<FbQuery::Row> FbQuery::fetchAll(Blobs blobs)
{
    execute();
    QVector<Row> rows;
    while (next()) {
        if (blobs == Blobs::Read) {
            rows.append(materializedRow());
            continue;
        }
        Row row = m_row;
        for (int i = 0; i < row.size(); ++i) {
            // A blob column that is NULL has no pending id and stays a null value, so it can be
            // told from a deferred one.
            if (!m_pendingBlobs.at(i).isNull())
                row[i] = QVariant::fromValue(DeferredBlob{m_pendingBlobs.at(i)});
        }
        rows.append(std::move(row));
    }
    return rows;
}

// Needs only the id, not the query or its row, so it can be called after the query has moved on.
QByteArray FbQuery::readDeferredBlob(FbTransaction &transaction, const DeferredBlob &blob)
{
    return readBlob(transaction, blob.id);
}

int FbQuery::columnIndex(const QString &name) const
{
    return m_columnNames.indexOf(name.toUpper());
}

QVariant FbQuery::value(int column)
{
    // A column number out of range gives a null value, whereas an unknown name throws in the
    // overload below.
    if (column < 0 || column >= m_row.size())
        return QVariant();
    if (!m_pendingBlobs.at(column).isNull()) {
        // The contents replace the null in the row, so a blob is read once per row. The id is
        // cleared only afterwards, which lets a failed read be tried again.
        m_row[column] = readBlob(m_transaction, m_pendingBlobs.at(column));
        m_pendingBlobs[column] = QByteArray();
    }
    return m_row.at(column);
}

FbQuery::Row FbQuery::materializedRow()
{
    for (int i = 0; i < m_row.size(); ++i)
        value(i);
    return m_row;
}

QVariant FbQuery::value(const QString &column)
{
    const int index = columnIndex(column);
    if (index < 0)
        throw FbError(QStringLiteral("No column \"%1\".").arg(column));
    return value(index);
}

void FbQuery::readRow(const unsigned char *buffer)
{
    FbStatus status(m_transaction.connection().client());
    const int count = m_columnNames.size();
    m_row.resize(count);
    // Ids of the previous row must not survive, or value() would load an old blob into the new
    // row.
    m_pendingBlobs.fill(QByteArray(), count);
    for (int i = 0; i < count; ++i) {
        const auto index = static_cast<unsigned>(i);
        const unsigned type = m_outputMetadata->getType(status.get(), index) & ~1u;
        const unsigned offset = m_outputMetadata->getOffset(status.get(), index);
        const unsigned nullOffset = m_outputMetadata->getNullOffset(status.get(), index);
        const int scale = m_outputMetadata->getScale(status.get(), index);
        const unsigned charset = m_outputMetadata->getCharSet(status.get(), index);
        const unsigned length = m_outputMetadata->getLength(status.get(), index);
        status.check();
        if (readAt<short>(buffer, nullOffset)) {
            m_row[i] = QVariant();
            continue;
        }
        const auto *data = reinterpret_cast<const char *>(buffer + offset);
        switch (type) {
        // CHAR is stored at its full width, so the padding is trimmed; VARCHAR carries its own
        // length, and its trailing spaces are data.
        case SQL_TEXT:
            m_row[i] = textValue(data, static_cast<int>(length), charset, true);
            break;
        case SQL_VARYING:
            m_row[i] = textValue(data + 2, readAt<unsigned short>(buffer, offset), charset, false);
            break;
        case SQL_SHORT:
            // Small integers with decimals go through scaled(): 1250 with scale -2 becomes 12.5.
            // Without decimals they stay an int.
            m_row[i] = scale < 0 ? scaled(readAt<qint16>(buffer, offset), scale) : QVariant(int(readAt<qint16>(buffer, offset)));
            break;
        case SQL_LONG:
            m_row[i] = scale < 0 ? scaled(readAt<qint32>(buffer, offset), scale) : QVariant(readAt<qint32>(buffer, offset));
            break;
        case SQL_INT64:
            m_row[i] = scaled(readAt<qint64>(buffer, offset), scale);
            break;
        case SQL_FLOAT:
            m_row[i] = static_cast<double>(readAt<float>(buffer, offset));
            break;
        case SQL_DOUBLE:
        case SQL_D_FLOAT:
            m_row[i] = readAt<double>(buffer, offset);
            break;
        case SQL_TIMESTAMP: {
            const auto ts = readAt<ISC_TIMESTAMP>(buffer, offset);
            m_row[i] = QDateTime(FirebirdEpoch.addDays(ts.timestamp_date), timeFromFirebird(ts.timestamp_time));
            break;
        }
        case SQL_TYPE_DATE:
            m_row[i] = FirebirdEpoch.addDays(readAt<ISC_DATE>(buffer, offset));
            break;
        case SQL_TYPE_TIME:
            m_row[i] = timeFromFirebird(readAt<ISC_TIME>(buffer, offset));
            break;
        case SQL_BOOLEAN:
            m_row[i] = readAt<unsigned char>(buffer, offset) != 0;
            break;
        case SQL_BLOB:
            // The field holds the blob's id, not its contents. The row shows null until value() or
            // materializedRow() loads them.
            m_row[i] = QVariant();
            m_pendingBlobs[i] = QByteArray(data, sizeof(ISC_QUAD));
            break;
        default:
            m_row[i] = QVariant();
            break;
        }
    }
}

QByteArray FbQuery::readBlob(FbTransaction &transaction, const QByteArray &blobId)
{
    FbConnection &connection = transaction.connection();
    FbStatus status(connection.client());
    ISC_QUAD id;
    std::memcpy(&id, blobId.constData(), sizeof id);
    FbRef<Firebird::IBlob> blob(connection.attachment()->openBlob(status.get(), transaction.handle(), &id, 0, nullptr));
    status.check();
    QByteArray bytes;
    char chunk[MaxSegment];
    for (;;) {
        unsigned got = 0;
        const int result = blob->getSegment(status.get(), sizeof chunk, chunk, &got);
        // RESULT_SEGMENT means that the segment was longer than the chunk and the rest follows
        // with the next call, so its bytes count like those of RESULT_OK.
        if (result == Firebird::IStatus::RESULT_OK || result == Firebird::IStatus::RESULT_SEGMENT) {
            bytes.append(chunk, static_cast<int>(got));
            continue;
        }
        break;
    }
    // The loop ends both at the end of the blob and on an error; this check tells them apart
    // before the bytes are returned.
    status.check();
    blob->close(status.get());
    status.check();
    // The successful close has already given up the blob's reference, so the holder must no longer
    // own it.
    blob.take();
    return bytes;
}

// Creates the blob in the query's transaction and stores its id in the parameter field. Empty
// bytes skip the loop and give an empty blob, which is not the same as NULL.
void FbQuery::writeBlob(void *blobId, const QByteArray &bytes)
{
    FbConnection &connection = m_transaction.connection();
    FbStatus status(connection.client());
    ISC_QUAD id;
    FbRef<Firebird::IBlob> blob(connection.attachment()->createBlob(status.get(), m_transaction.handle(), &id, 0,
                                                                    nullptr));
    status.check();
    for (int at = 0; at < bytes.size(); at += MaxSegment) {
        const int size = qMin(MaxSegment, bytes.size() - at);
        blob->putSegment(status.get(), static_cast<unsigned>(size), bytes.constData() + at);
        status.check();
    }
    blob->close(status.get());
    status.check();
    blob.take();
    // Copied only after the close has succeeded, so the field never names an unfinished blob;
    // memcpy because the field may be unaligned.
    std::memcpy(blobId, &id, sizeof id);
}

} // namespace fb
