#pragma once

#include <QString>
#include <QTranslator>

#include <memory>

// The texts of Qt's own dialogs and buttons (Yes/No, print, preview, file and
// colour dialogs, edit menus) in the interface language. Vietnamese comes
// with the program ("qt_vi.qm" in its folder); another language takes Qt's
// own translation when the system has one; English needs none.
class QtDialogTexts
{
public:
    static QtDialogTexts &instance();

    // Replaces the translation in force by the one for a language identifier.
    // False when there is none for it; Qt's English texts show then.
    bool apply(int langId, const QString &programFolder);

    // The file name for a language in the program folder, such as "qt_vi.qm".
    static QString fileNameFor(int langId);

private:
    std::unique_ptr<QTranslator> m_translator;
};
