#pragma once

#include <QString>
#include <QVector>
#include <stdexcept>

namespace fb {

// A database failure carrying the engine's own status text and, when the
// engine raised it, the error codes of its status vector.
class FbError : public std::runtime_error
{
public:
    explicit FbError(const QString &text, QVector<qint64> codes = {}, QVector<int> systemCodes = {})
        : std::runtime_error(text.toStdString()), m_text(text), m_codes(std::move(codes)),
          m_systemCodes(std::move(systemCodes))
    {
    }
    QString text() const { return m_text; }
    const QVector<qint64> &codes() const { return m_codes; }
    bool hasCode(qint64 code) const { return m_codes.contains(code); }
    // The operating system's error numbers (errno) the engine passed on, as
    // for a write that met a full disk.
    const QVector<int> &systemCodes() const { return m_systemCodes; }

private:
    QString m_text;
    QVector<qint64> m_codes;
    QVector<int> m_systemCodes;
};

// A server whose engine is older than the program needs.
class EngineTooOldError : public FbError
{
public:
    explicit EngineTooOldError(const QString &version)
        : FbError(QStringLiteral("The server runs Firebird %1.").arg(version)), m_version(version)
    {
    }
    QString version() const { return m_version; }

private:
    QString m_version;
};

// The client library could not be loaded, so no database can be opened.
class ClientLibraryError : public FbError
{
public:
    using FbError::FbError;
};

} // namespace fb
