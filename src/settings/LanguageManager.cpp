/*
 * Keeps the list of language files found by a scan and switches the process between them and the
 * built-in language. A scan records identifiers and paths; the translations themselves are loaded
 * when a language is chosen, and then handed to the registered controllers. Entry numbers count
 * the built-in language as 0, so entry n stands for element n - 1 of the file list. The default
 * identifier should be set before the scan, because the scan leaves out files that declare it.
 */
#include "LanguageManager.h"

#include <QDir>
#include <QHash>
#include <QLocale>

namespace {

// Language files declare Windows locale identifiers; QLocale knows the
// languages by their tags.
const QHash<int, QString> &LocaleTags()
{
    // Built on the first call and shared afterwards. Several identifiers may lead to one tag: 1034
    // and 3082 both give es-ES.
    static const QHash<int, QString> tags = {
        {1025, QStringLiteral("ar-SA")}, {1026, QStringLiteral("bg-BG")},  {1027, QStringLiteral("ca-ES")},
        {1028, QStringLiteral("zh-TW")}, {1029, QStringLiteral("cs-CZ")},  {1030, QStringLiteral("da-DK")},
        {1031, QStringLiteral("de-DE")}, {1032, QStringLiteral("el-GR")},  {1033, QStringLiteral("en-US")},
        {1034, QStringLiteral("es-ES")}, {1035, QStringLiteral("fi-FI")},  {1036, QStringLiteral("fr-FR")},
        {1037, QStringLiteral("he-IL")}, {1038, QStringLiteral("hu-HU")},  {1039, QStringLiteral("is-IS")},
        {1040, QStringLiteral("it-IT")}, {1041, QStringLiteral("ja-JP")},  {1042, QStringLiteral("ko-KR")},
        {1043, QStringLiteral("nl-NL")}, {1044, QStringLiteral("nb-NO")},  {1045, QStringLiteral("pl-PL")},
        {1046, QStringLiteral("pt-BR")}, {1048, QStringLiteral("ro-RO")},  {1049, QStringLiteral("ru-RU")},
        {1050, QStringLiteral("hr-HR")}, {1051, QStringLiteral("sk-SK")},  {1052, QStringLiteral("sq-AL")},
        {1053, QStringLiteral("sv-SE")}, {1054, QStringLiteral("th-TH")},  {1055, QStringLiteral("tr-TR")},
        {1056, QStringLiteral("ur-PK")}, {1057, QStringLiteral("id-ID")},  {1058, QStringLiteral("uk-UA")},
        {1059, QStringLiteral("be-BY")}, {1060, QStringLiteral("sl-SI")},  {1061, QStringLiteral("et-EE")},
        {1062, QStringLiteral("lv-LV")}, {1063, QStringLiteral("lt-LT")},  {1065, QStringLiteral("fa-IR")},
        {1066, QStringLiteral("vi-VN")}, {1067, QStringLiteral("hy-AM")},  {1069, QStringLiteral("eu-ES")},
        {1071, QStringLiteral("mk-MK")}, {1081, QStringLiteral("hi-IN")},  {1086, QStringLiteral("ms-MY")},
        {1087, QStringLiteral("kk-KZ")}, {1093, QStringLiteral("bn-IN")},  {1097, QStringLiteral("ta-IN")},
        {1098, QStringLiteral("te-IN")}, {1100, QStringLiteral("ml-IN")},  {1102, QStringLiteral("mr-IN")},
        {1104, QStringLiteral("mn-MN")}, {1106, QStringLiteral("cy-GB")},  {1107, QStringLiteral("km-KH")},
        {1108, QStringLiteral("lo-LA")}, {1109, QStringLiteral("my-MM")},  {1110, QStringLiteral("gl-ES")},
        {1115, QStringLiteral("si-LK")}, {1121, QStringLiteral("ne-NP")},  {1124, QStringLiteral("fil-PH")},
        {2052, QStringLiteral("zh-CN")}, {2055, QStringLiteral("de-CH")},  {2057, QStringLiteral("en-GB")},
        {2058, QStringLiteral("es-MX")}, {2060, QStringLiteral("fr-BE")},  {2064, QStringLiteral("it-CH")},
        {2067, QStringLiteral("nl-BE")}, {2070, QStringLiteral("pt-PT")},  {2108, QStringLiteral("ga-IE")},
        {3076, QStringLiteral("zh-HK")}, {3079, QStringLiteral("de-AT")},  {3081, QStringLiteral("en-AU")},
        {3082, QStringLiteral("es-ES")}, {3084, QStringLiteral("fr-CA")},  {4100, QStringLiteral("zh-SG")},
        {4105, QStringLiteral("en-CA")}, {4108, QStringLiteral("fr-CH")},  {5129, QStringLiteral("en-NZ")},
        {16393, QStringLiteral("en-IN")},
    };
    return tags;
}

} // namespace

QLocale LocaleOf(int langId)
{
    // value() gives an empty string for an identifier that is not in the table, which selects the
    // C locale below.
    const QString tag = LocaleTags().value(langId);
    return tag.isEmpty() ? QLocale::c() : QLocale(tag);
}

// The territory is added only where it differs from the language's usual one. For 2057 the locale
// is en-GB and the usual English is that of the United States, so the name becomes "English
// (United Kingdom)"; for 1033 both agree and "English" stands alone.
QString LanguageName(int langId)
{
    const QLocale locale = LocaleOf(langId);
    if (locale.language() == QLocale::C)
        return QString::number(langId);
    // Built from the language alone, so Qt fills in the territory it takes as the default.
    const QLocale usual(locale.language());
    // CLDR names the usual English after its country; the reader looks for "English".
    QString name = locale.language() == QLocale::English ? QStringLiteral("English") : usual.nativeLanguageName();
    // The next step changes the first character, so the name must not be empty by then.
    if (name.isEmpty())
        name = QLocale::languageToString(locale.language());
    // Many languages write their own name in lower case: "français" becomes "Français" in the
    // list.
    name[0] = name.at(0).toUpper();
    if (locale.territory() != usual.territory())
        name += QStringLiteral(" (%1)").arg(locale.nativeTerritoryName());
    return name;
}

LanguageManager &LanguageManager::instance()
{
    static LanguageManager languages;
    return languages;
}

void LanguageManager::setDefaultLanguageId(int langId)
{
    // While the built-in language is in force, the current identifier moves along with the
    // default. With a file's language in force it stays.
    if (m_currentId == m_defaultId)
        m_currentId = langId;
    m_defaultId = langId;
}

int LanguageManager::scanForLanguages(const QString &folder, const QString &pattern)
{
    // Pointers obtained from fileFor() end here. The loaded translations and the current
    // identifier are not touched by a scan.
    m_files.clear();
    const QDir dir(folder);
    const QStringList names = dir.entryList({pattern}, QDir::Files | QDir::Readable, QDir::Unsorted);
    for (const QString &name : names) {
        const QString path = dir.filePath(name);
        const int langId = LanguageFile::readLangId(path);
        // fileFor() sees the files taken so far, so of two files declaring 1033 the one listed
        // first is kept.
        if (langId == 0 || langId == m_defaultId || fileFor(langId))
            continue;
        m_files.append({langId, path});
    }
    return static_cast<int>(m_files.size());
}

int LanguageManager::languageId(int index) const
{
    // With two files the valid entries are 0 to 2, and entry 2 reads m_files.at(1). Any index
    // outside falls back to the built-in language, including the -1 of a list without selection.
    if (index <= 0 || index > m_files.size())
        return m_defaultId;
    return m_files.at(index - 1).langId;
}

QString LanguageManager::languageName(int index) const
{
    return LanguageName(languageId(index));
}

QString LanguageManager::languageFilePath(int index) const
{
    // The built-in language has no file, so entry 0 gives an empty path, as does an index out of
    // range.
    if (index <= 0 || index > m_files.size())
        return {};
    return m_files.at(index - 1).path;
}

const LanguageManager::RegisteredFile *LanguageManager::fileFor(int langId) const
{
    for (const RegisteredFile &file : m_files) {
        if (file.langId == langId)
            return &file;
    }
    return nullptr;
}

void LanguageManager::setCurrentLanguageId(int langId)
{
    // An identifier without a registered file ends up as the default. If that is already in force,
    // nothing is loaded and no controller is called.
    const RegisteredFile *file = langId == m_defaultId ? nullptr : fileFor(langId);
    const int resulting = file ? langId : m_defaultId;
    if (resulting == m_currentId)
        return;
    std::optional<LanguageFile> loaded;
    // Read into a local first: if this throws, the members still describe the language in force.
    if (file)
        loaded = LanguageFile::read(file->path);
    // Both members change before the first controller is called, so a controller that asks the
    // manager back sees the new language.
    m_translations = std::move(loaded);
    m_currentId = resulting;
    // A controller may go away while another one applies (a window closing).
    const QVector<LanguageListener *> controllers = m_controllers;
    // The loop runs over the copy, so a controller registered meanwhile is not visited here;
    // registerController() has already applied the language to it.
    for (LanguageListener *controller : controllers) {
        if (m_controllers.contains(controller))
            controller->apply(translations());
    }
}

void LanguageManager::registerController(LanguageListener *controller)
{
    // A second registration adds no second entry, but the language is still applied again. The
    // list holds plain pointers, so a controller must unregister before it is destroyed.
    if (!m_controllers.contains(controller))
        m_controllers.append(controller);
    controller->apply(translations());
}

void LanguageManager::unregisterController(LanguageListener *controller)
{
    m_controllers.removeAll(controller);
}
