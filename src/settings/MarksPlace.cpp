#include "MarksPlace.h"

#include "SecretStore.h"

#include "shared/WholeFile.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>

namespace {

const QString Section = QStringLiteral("Marks");

QString &UserFileOverride()
{
    static QString path;
    return path;
}

MarksPlace FromSettings(const QSettings &settings)
{
    MarksPlace place;
    const QString kind = settings.value(Section + QStringLiteral("/Place")).toString().trimmed().toLower();
    place.kind = kind == QLatin1String("server") ? MarksPlace::Kind::Server : MarksPlace::Kind::LocalFile;
    place.server = settings.value(Section + QStringLiteral("/Server")).toString().trimmed();
    place.user = settings.value(Section + QStringLiteral("/User")).toString().trimmed();
    return place;
}

bool NamesAPlace(const QSettings &settings)
{
    return settings.contains(Section + QStringLiteral("/Place"));
}

// An INI value as QSettings reads it back: quoted, with its backslashes and quotes escaped.
QString IniValue(const QString &value)
{
    QString escaped = value;
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

// The settings file holds the password only when there is no secret store.
void WriteUserFile(const MarksPlace &place, const QString &password)
{
    QString text = QStringLiteral("[%1]\nPlace=%2\nServer=%3\nUser=%4\n")
                       .arg(Section, place.isServer() ? QStringLiteral("server") : QStringLiteral("file"),
                            IniValue(place.server), IniValue(place.user));
    if (!password.isEmpty())
        text += QStringLiteral("Password=%1\n").arg(IniValue(password));
    const QString path = MarksPlace::userFilePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    WriteWholeFile(path, text.toUtf8(), FileAccess::OwnerOnly);
}

} // namespace

QString MarksPlace::userFilePath()
{
    if (!UserFileOverride().isEmpty())
        return UserFileOverride();
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/Brekkan/Kelmora/marks.conf");
}

void MarksPlace::setUserFilePath(const QString &path)
{
    UserFileOverride() = path;
}

bool MarksPlace::isServerAddress(const QString &text)
{
    static const QRegularExpression address(QStringLiteral("^[A-Za-z0-9._\\-\\[\\]]+(/[0-9]{1,5})?:.+$"));
    return address.match(text.trimmed()).hasMatch();
}

MarksPlace MarksPlace::read(const QString &programFolder)
{
    const QSettings own(userFilePath(), QSettings::IniFormat);
    const QSettings beside(programFolder + QStringLiteral("connection.conf"), QSettings::IniFormat);
    MarksPlace place = NamesAPlace(own) ? FromSettings(own) : FromSettings(beside);
    if (place.isServer())
        place.password = MarksPassword::read(place.server, place.user);
    return place;
}

void MarksPlace::write() const
{
    const bool inSettingsFile = MarksPassword::keeper() == MarksPassword::Keeper::SettingsFile;
    if (!inSettingsFile && isServer())
        SecretStore::Store(server, user, password);
    WriteUserFile(*this, inSettingsFile && isServer() ? password : QString());
}

namespace MarksPassword {

Keeper keeper()
{
    static const Keeper found = SecretStore::IsAvailable() ? Keeper::SecretStore : Keeper::SettingsFile;
    return found;
}

QString read(const QString &server, const QString &user)
{
    if (keeper() == Keeper::SecretStore)
        return SecretStore::Lookup(server, user);
    const QSettings own(MarksPlace::userFilePath(), QSettings::IniFormat);
    const MarksPlace kept = FromSettings(own);
    if (kept.server != server || kept.user != user)
        return {};
    return own.value(Section + QStringLiteral("/Password")).toString();
}

} // namespace MarksPassword
