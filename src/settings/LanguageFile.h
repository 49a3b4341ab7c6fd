#pragma once

#include "shared/Wording.h"

#include <QMap>
#include <QString>

#include <stdexcept>

// A language file that cannot be read, with the reason in its text.
class LanguageFileError : public std::runtime_error
{
public:
    explicit LanguageFileError(Wording wording);
    // what() is English.
    QString text(InterfaceLanguage language) const { return m_wording.in(language); }
    const Wording &wording() const { return m_wording; }

private:
    Wording m_wording;
};

// The translations of one interface language: per window (its object name),
// the text of each "object.property" key. Format described in resources/lang/README.md.
struct LanguageFile
{
    static constexpr const char *Extension = "lng";
    static constexpr const char *Pattern = "*.lng";

    int langId = 0;
    QMap<QString, QMap<QString, QString>> sections;

    // The text for a key of a window; nullptr when the file has none.
    const QString *find(const QString &window, const QString &key) const;

    bool operator==(const LanguageFile &) const = default;

    // Throws LanguageFileError; `source` names the file in the error text.
    static LanguageFile parse(const QByteArray &content, const QString &source);
    static LanguageFile read(const QString &path);
    // The identifier declared in the head; 0 when there is none or the file
    // cannot be read. The rest of the file is not checked.
    static int readLangId(const QString &path);

    QByteArray serialize() const;
    // Throws LanguageFileError.
    void write(const QString &path) const;
};
