#pragma once

#include "FbRef.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace Firebird {
class IStatement;
class IResultSet;
class IMessageMetadata;
} // namespace Firebird

namespace fb {

class FbTransaction;

// A blob of a fetched row not read yet; FbQuery::readDeferredBlob reads it
// while the transaction that fetched it is still open.
struct DeferredBlob
{
    QByteArray id;
};

// SQL text whose ":NAME" markers became positional "?" markers.
struct TranslatedSql
{
    QString sql;
    QStringList parameterNames; // one entry per marker, upper case, in order
};

// A statement with named parameters. Values are only ever bound, never spliced
// into the text. Text columns come back as QString, blobs as their bytes.
class FbQuery
{
public:
    using Row = QVector<QVariant>;

    // The most UTF-8 bytes a text parameter can carry; execute() refuses more.
    static constexpr int MaxTextParameterBytes = 32765;

    explicit FbQuery(FbTransaction &transaction, const QString &sql = QString());
    ~FbQuery();
    FbQuery(const FbQuery &) = delete;
    FbQuery &operator=(const FbQuery &) = delete;

    static TranslatedSql translate(const QString &sql);

    void setSql(const QString &sql);
    const QString &sql() const { return m_sql; }
    // Distinct parameter names in order of first use.
    QStringList parameterNames() const;
    // Binds every occurrence of the name; an unknown name throws FbError.
    void setParam(const QString &name, const QVariant &value);
    QVariant param(const QString &name) const { return m_values.value(name.toUpper()); }

    // Runs the statement; a select leaves an open cursor positioned before its first row.
    void execute();
    bool next();
    void close();
    bool isOpen() const { return m_cursor != nullptr; }
    // Rows affected by the last non-select statement.
    qint64 affectedRows() const { return m_affected; }

    int columnCount() const { return m_columnNames.size(); }
    const QStringList &columnNames() const { return m_columnNames; }
    int columnIndex(const QString &name) const;
    // A blob of the current row is read when first asked for, so a scan that
    // needs one of several blob columns reads only that one.
    QVariant value(int column);
    QVariant value(const QString &column);
    enum class Blobs { Read, Deferred };
    // Executes and reads every row; deferred blobs come back as DeferredBlob values.
    QVector<Row> fetchAll(Blobs blobs = Blobs::Read);
    static QByteArray readDeferredBlob(FbTransaction &transaction, const DeferredBlob &blob);

    FbTransaction &transaction() const { return m_transaction; }

private:
    void prepare();
    void freeStatement();
    QByteArray buildInput(FbRef<Firebird::IMessageMetadata> *metadata);
    void readRow(const unsigned char *buffer);
    static QByteArray readBlob(FbTransaction &transaction, const QByteArray &blobId);
    Row materializedRow();
    void writeBlob(void *blobId, const QByteArray &bytes);

    FbTransaction &m_transaction;
    QString m_sql;
    TranslatedSql m_translated;
    QHash<QString, QVariant> m_values;
    Firebird::IStatement *m_statement = nullptr;
    Firebird::IResultSet *m_cursor = nullptr;
    Firebird::IMessageMetadata *m_outputMetadata = nullptr;
    QByteArray m_outputBuffer;
    QStringList m_columnNames;
    Row m_row;
    QVector<QByteArray> m_pendingBlobs; // blob ids of the current row not read yet
    qint64 m_affected = 0;
};

} // namespace fb

Q_DECLARE_METATYPE(fb::DeferredBlob)
