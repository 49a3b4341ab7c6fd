/*
 * Swaps the translation of Qt's own texts: apply() has load() look for a catalogue, first in the
 * program folder and then among Qt's own, takes the old translator out and installs the new one.
 * The single instance owns the translator while it is in force.
 */
#include "QtDialogTexts.h"

#include "LanguageManager.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>

namespace {

QString languageCode(int langId)
{
    const QLocale locale = LocaleOf(langId);
    return locale.language() == QLocale::C ? QString() : locale.name().section(QLatin1Char('_'), 0, 0);
}

std::unique_ptr<QTranslator> load(int langId, const QString &programFolder)
{
    const QString code = languageCode(langId);
    // Qt's built-in texts are English already, and an empty code means the identifier gave no
    // usable locale.
    if (code.isEmpty() || code == QLatin1String("en"))
        return nullptr;
    auto translator = std::make_unique<QTranslator>();
    if (translator->load(QDir(programFolder).filePath(QtDialogTexts::fileNameFor(langId))))
        return translator;
    if (translator->load(QStringLiteral("qtbase_") + code, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return translator;
    return nullptr;
}

} // namespace

QtDialogTexts &QtDialogTexts::instance()
{
    static QtDialogTexts texts;
    return texts;
}

QString QtDialogTexts::fileNameFor(int langId)
{
    return QStringLiteral("qt_%1.qm").arg(languageCode(langId));
}

bool QtDialogTexts::apply(int langId, const QString &programFolder)
{
    std::unique_ptr<QTranslator> next = load(langId, programFolder);
    // Taken out while the object still exists; the assignment below destroys it.
    if (m_translator)
        QCoreApplication::removeTranslator(m_translator.get());
    m_translator = std::move(next);
    if (!m_translator)
        return false;
    QCoreApplication::installTranslator(m_translator.get());
    return true;
}
