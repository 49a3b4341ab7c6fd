#pragma once

#include "LanguageFile.h"

#include <QLocale>
#include <QString>
#include <QVector>

#include <optional>

// What the manager tells of a switch: each window's LanguageController.
class LanguageListener
{
public:
    virtual void apply(const LanguageFile *translations) = 0;

protected:
    ~LanguageListener() = default;
};

// The interface languages of the process: the built-in one (the designed
// texts) and the language files found in a folder, one per identifier. Holds
// the language in force and applies it to every window's controller.
class LanguageManager
{
public:
    static constexpr int Vietnamese = 1066;

    static LanguageManager &instance();

    LanguageManager() = default;
    LanguageManager(const LanguageManager &) = delete;
    LanguageManager &operator=(const LanguageManager &) = delete;

    void setDefaultLanguageId(int langId);
    int defaultLanguageId() const { return m_defaultId; }

    // Registers the usable files of the folder that match the pattern, in
    // listing order, without subfolders, replacing an earlier scan. A file is
    // usable when it declares an identifier other than 0; one declaring the
    // built-in identifier, or one already registered, adds nothing.
    // Returns how many were registered.
    int scanForLanguages(const QString &folder, const QString &pattern = QLatin1String(LanguageFile::Pattern));

    // The built-in language is entry 0, then the registered files.
    int languageCount() const { return static_cast<int>(m_files.size()) + 1; }
    int languageId(int index) const;
    QString languageName(int index) const;
    QString languageFilePath(int index) const;

    // Loads the file registered for the identifier (the built-in language when
    // it is the default or has no file) and, when that is another language than
    // the current one, makes it current and applies it to every window.
    // Throws LanguageFileError when the file cannot be loaded; nothing changes then.
    void setCurrentLanguageId(int langId);
    int currentLanguageId() const { return m_currentId; }
    // The translations in force; nullptr while the built-in language is.
    const LanguageFile *translations() const { return m_translations ? &*m_translations : nullptr; }

    // A registered controller gets the current language at once and every later switch.
    void registerController(LanguageListener *controller);
    void unregisterController(LanguageListener *controller);

private:
    struct RegisteredFile
    {
        int langId;
        QString path;
    };

    const RegisteredFile *fileFor(int langId) const;

    int m_defaultId = Vietnamese;
    int m_currentId = Vietnamese;
    QVector<RegisteredFile> m_files;
    std::optional<LanguageFile> m_translations;
    QVector<LanguageListener *> m_controllers;
};

// The locale of a numeric (Windows) language identifier; the C locale when unknown.
QLocale LocaleOf(int langId);

// The name of a numeric language identifier in its own language, as a reader
// of it looks for it: "Tiếng Việt" for 1066, "English" for 1033, "English
// (United Kingdom)" for 2057; the identifier in decimal when it is not known.
QString LanguageName(int langId);
