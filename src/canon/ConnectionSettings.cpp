/*
 * Reads the account from an INI file and joins it with a database path, character set and dialect
 * into connection parameters.
 */
#include "ConnectionSettings.h"

#include <QSettings>

ConnectionSettings ConnectionSettings::read(const QString &programFolder)
{
    // The names are simply joined, so programFolder must end with a separator.
    const QSettings file(programFolder + QLatin1String(FileName), QSettings::IniFormat);
    ConnectionSettings settings;
    settings.user = file.value(QStringLiteral("Connection/User")).toString();
    settings.password = file.value(QStringLiteral("Connection/Password")).toString();
    return settings;
}

fb::ConnectionParams ConnectionSettings::paramsFor(const QString &databaseFile) const
{
    fb::ConnectionParams params;
    params.database = databaseFile;
    params.user = user;
    params.password = password;
    params.charset = QStringLiteral("UNICODE_FSS");
    params.dialect = 3;
    return params;
}
