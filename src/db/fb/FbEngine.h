#pragma once

#include <QString>

namespace fb {

class FbConnection;

// The engine's version as it reports it ("3.0.11"); throws FbError.
QString EngineVersion(FbConnection &connection);
// Whether a version such as "3.0.11" or "2.5.9" is at least `major`.0.
bool IsAtLeast(const QString &version, int major);
// Throws EngineTooOldError when the connected engine is older than `major`.0.
void RequireEngine(FbConnection &connection, int major);

} // namespace fb
