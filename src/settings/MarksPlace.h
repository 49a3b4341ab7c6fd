#pragma once

#include <QString>

// Where the reader's marks are kept: the file on this computer (the default),
// or the marks database of a study group on a Firebird server, reached as
// "host[/port]:path-or-alias" with the reader's own user name and password.
// connection.conf beside the program may name a place (section [Marks]: Place
// "file" or "server", Server, User), as an administrator sets up a copy; the
// reader's own choice, made in the options, is kept in their settings folder
// and goes first. A password is never kept beside the program.
struct MarksPlace
{
    enum class Kind { LocalFile, Server };

    Kind kind = Kind::LocalFile;
    QString server;
    QString user;
    QString password;

    bool isServer() const { return kind == Kind::Server; }
    bool operator==(const MarksPlace &other) const = default;

    // The reader's own choice, else connection.conf's, else the local file;
    // the password from where MarksPassword keeps it.
    static MarksPlace read(const QString &programFolder);
    // Keeps the reader's choice, the password where MarksPassword keeps it.
    // Throws FileWriteError.
    void write() const;

    // Whether the text names a server database: a host, an optional "/port"
    // of digits, ":" and a path or alias.
    static bool isServerAddress(const QString &text);

    // The reader's own settings file (~/.config/Brekkan/Kelmora/marks.conf),
    // readable by the reader only; tests point it elsewhere.
    static QString userFilePath();
    static void setUserFilePath(const QString &path);
};

// Where the password of a marks server is kept: the desktop's secret store
// (the Secret Service of the session, through libsecret) when the session has
// one, else the reader's settings file, which only the reader may read.
namespace MarksPassword {

enum class Keeper { SecretStore, SettingsFile };

// Asked once per run: a session bus with a secret service that answers.
Keeper keeper();

// Empty when none is kept for the server and user.
QString read(const QString &server, const QString &user);

} // namespace MarksPassword
