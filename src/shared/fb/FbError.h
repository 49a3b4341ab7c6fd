#pragma once

#include <QString>
#include <stdexcept>

namespace fb {

// A database failure carrying the engine's own status text.
class FbError : public std::runtime_error
{
public:
    explicit FbError(const QString &text) : std::runtime_error(text.toStdString()), m_text(text) {}
    QString text() const { return m_text; }

private:
    QString m_text;
};

} // namespace fb
