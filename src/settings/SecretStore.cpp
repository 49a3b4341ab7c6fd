/*
 * Keeps one password per server and user pair in the session's Secret Service, through blocking
 * libsecret calls. Looking up, storing and clearing share one schema, so each finds what another
 * wrote. GLib errors pass through one helper that frees them; only Store turns the text into an
 * exception, while the other two drop it.
 */
#include "SecretStore.h"

#include <QByteArray>

#include <stdexcept>

// GLib's headers name a struct member "signals", which Qt defines as a word.
#pragma push_macro("signals")
#undef signals
#include <libsecret/secret.h>
#pragma pop_macro("signals")

namespace SecretStore {

namespace {

// Items are matched on the schema name and both attributes, so renaming one here would leave
// passwords stored earlier unfound. The schema is static because the returned pointer must outlive
// the call.
const SecretSchema *Schema()
{
    static const SecretSchema schema = {"org.brekkan.Kelmora.MarksServer",
                                        SECRET_SCHEMA_NONE,
                                        {{"server", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                         {"user", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                         {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
                                        0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    return &schema;
}

// Takes the error, if any, and gives its text.
QString TakeError(GError *&error)
{
    const QString text = error ? QString::fromUtf8(error->message) : QString();
    // Frees the error and nulls the caller's pointer, so the text has to be copied first.
    g_clear_error(&error);
    return text;
}

} // namespace

bool IsAvailable()
{
    // Without a session bus GLib would start one of its own; a desktop session has one.
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return false;
    GError *error = nullptr;
    SecretService *service = secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, nullptr, &error);
    const bool available = service && !error;
    TakeError(error);
    if (service)
        g_object_unref(service);
    return available;
}

QString Lookup(const QString &server, const QString &user)
{
    GError *error = nullptr;
    // The attributes are variadic name and value pairs, closed by the null pointer. The temporary
    // byte arrays live until the call has returned.
    gchar *password = secret_password_lookup_sync(Schema(), nullptr, &error, "server", server.toUtf8().constData(),
                                                  "user", user.toUtf8().constData(), nullptr);
    TakeError(error);
    const QString found = password ? QString::fromUtf8(password) : QString();
    // Wipes and frees libsecret's buffer, hence after the copy; null is accepted.
    secret_password_free(password);
    return found;
}

void Store(const QString &server, const QString &user, const QString &password)
{
    GError *error = nullptr;
    const QByteArray serverName = server.toUtf8();
    const QByteArray userName = user.toUtf8();
    if (password.isEmpty()) {
        // Clearing an item that does not exist sets no error, so removing an absent password
        // counts as success.
        secret_password_clear_sync(Schema(), nullptr, &error, "server", serverName.constData(), "user",
                                   userName.constData(), nullptr);
    } else {
        const QByteArray label = QStringLiteral("Kelmora marks server %1 (%2)").arg(server, user).toUtf8();
        secret_password_store_sync(Schema(), SECRET_COLLECTION_DEFAULT, label.constData(),
                                   password.toUtf8().constData(), nullptr, &error, "server", serverName.constData(),
                                   "user", userName.constData(), nullptr);
    }
    const QString failure = TakeError(error);
    if (!failure.isEmpty())
        throw std::runtime_error(failure.toStdString());
}

} // namespace SecretStore
