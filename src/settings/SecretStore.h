#pragma once

#include <QString>

// The desktop's secret store (the session's Secret Service, through
// libsecret), holding the password of a marks server under the server and
// the user name. Each call waits for the store's answer.
namespace SecretStore {

// A session bus with a secret service that opens a session.
bool IsAvailable();

// Empty when the store holds none.
QString Lookup(const QString &server, const QString &user);
// Replaces what the store holds; an empty password removes it. Throws
// std::runtime_error with the store's reason.
void Store(const QString &server, const QString &user, const QString &password);

} // namespace SecretStore
