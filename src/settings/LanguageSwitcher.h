#pragma once

#include "shared/Wording.h"

#include "shared/InterfaceLanguage.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class LanguageManager;
class QComboBox;
class QWidget;
class QWidgetAction;

// The language list of the main window ("Ngôn ngữ"): the built-in language
// and the language files of the program folder; picking one switches every
// window, the tree's title column and the stored interface number.
class LanguageSwitcher : public QObject
{
    Q_OBJECT

public:
    static constexpr int ListWidth = 150;
    static constexpr int RowHeight = 21;
    // Room beside a name for the box's frame and arrow.
    static constexpr int NameMargin = 40;

    // The switch sets `language` (the session's); showTitleColumn gets the new
    // language (the tree's part of the switch).
    LanguageSwitcher(QWidget *owner, InterfaceLanguage &language,
                     std::function<void(InterfaceLanguage)> showTitleColumn);
    LanguageSwitcher(QWidget *owner, InterfaceLanguage &language,
                     std::function<void(InterfaceLanguage)> showTitleColumn, LanguageManager &languages);

    // The list as a menu entry, for the "Ngôn ngữ" submenu.
    QWidgetAction *bcbLanguageItem() const { return m_item; }
    QComboBox *bcbLanguage = nullptr;

    // The language steps of the main window's creation: the built-in
    // identifier, the scan of `folder`, the list, the stored choice.
    void Start(const QString &folder);
    void bcbLanguageChange();

private:
    void FillLanguageList();
    void SelectInterfaceLang();
    void fitWidthToNames();

    InterfaceLanguage &m_language;
    LanguageManager &m_languages;
    std::function<void(InterfaceLanguage)> m_showTitleColumn;
    QWidgetAction *m_item = nullptr;
    QString m_folder;
    int m_selected = 0;
    // The stored language when its file could not be read at start: it stays
    // stored until the reader picks another.
    std::optional<InterfaceLanguage> m_unavailableChoice;
    std::optional<Wording> m_unavailableReason;
    // From Start() until the first change has taken effect.
    bool m_starting = false;
};
