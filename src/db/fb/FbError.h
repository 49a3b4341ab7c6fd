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
    explicit FbError(const QString &text, QVector<qint64> codes = {})
        : std::runtime_error(text.toStdString()), m_text(text), m_codes(std::move(codes))
    {
    }
    QString text() const { return m_text; }
    const QVector<qint64> &codes() const { return m_codes; }
    bool hasCode(qint64 code) const { return m_codes.contains(code); }

private:
    QString m_text;
    QVector<qint64> m_codes;
};

// The client library could not be loaded, so no database can be opened.
class ClientLibraryError : public FbError
{
public:
    using FbError::FbError;
};

} // namespace fb
