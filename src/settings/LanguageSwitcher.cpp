#include "LanguageSwitcher.h"

#include "LanguageManager.h"
#include "QtDialogTexts.h"
#include "SettingsStore.h"
#include "SettingsTexts.h"
#include "DamagedSettingsNotice.h"
#include "shared/InterfaceLanguage.h"
#include "shared/ErrorReport.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QSignalBlocker>
#include <QWidgetAction>

LanguageSwitcher::LanguageSwitcher(QWidget *owner, InterfaceLanguage &language,
                                   std::function<void(InterfaceLanguage)> showTitleColumn)
    : LanguageSwitcher(owner, language, std::move(showTitleColumn), LanguageManager::instance())
{
}

LanguageSwitcher::LanguageSwitcher(QWidget *owner, InterfaceLanguage &language,
                                   std::function<void(InterfaceLanguage)> showTitleColumn, LanguageManager &languages)
    : QObject(owner), m_language(language), m_languages(languages), m_showTitleColumn(std::move(showTitleColumn))
{
    m_item = new QWidgetAction(owner);
    m_item->setObjectName(QStringLiteral("bcbLanguageItem"));
    bcbLanguage = new QComboBox;
    bcbLanguage->setObjectName(QStringLiteral("bcbLanguage"));
    bcbLanguage->setEditable(false);
    bcbLanguage->setFixedWidth(ListWidth);
    bcbLanguage->view()->setStyleSheet(QStringLiteral("QAbstractItemView::item { min-height: %1px; }").arg(RowHeight));
    m_item->setDefaultWidget(bcbLanguage);
    connect(bcbLanguage, &QComboBox::currentIndexChanged, this, &LanguageSwitcher::bcbLanguageChange);
}

void LanguageSwitcher::Start(const QString &folder)
{
    m_folder = folder;
    m_starting = true;
    m_languages.setDefaultLanguageId(LanguageManager::Vietnamese);
    m_languages.scanForLanguages(folder);
    FillLanguageList();
    SelectInterfaceLang();
}

void LanguageSwitcher::FillLanguageList()
{
    const QSignalBlocker blocker(bcbLanguage);
    bcbLanguage->clear();
    for (int index = 0; index < m_languages.languageCount(); ++index)
        bcbLanguage->addItem(m_languages.languageName(index));
    bcbLanguage->setCurrentIndex(-1);
    fitWidthToNames();
}

void LanguageSwitcher::fitWidthToNames()
{
    // The designed width, or wider when a name would be cut off.
    int widest = 0;
    for (int index = 0; index < bcbLanguage->count(); ++index)
        widest = qMax(widest, bcbLanguage->fontMetrics().horizontalAdvance(bcbLanguage->itemText(index)));
    bcbLanguage->setFixedWidth(qMax(ListWidth, widest + NameMargin));
}

void LanguageSwitcher::SelectInterfaceLang()
{
    // Only the two languages the program's own texts know are chosen at start;
    // any other number selects nothing and the first show falls back to 0.
    if (HasOwnTexts(m_language) && EntryOf(m_language) < bcbLanguage->count()) {
        bcbLanguage->setCurrentIndex(EntryOf(m_language));
        return;
    }
    // English whose file cannot be read now (damaged, unreadable) is not the
    // reader's new choice: the stored one is kept for when it can be.
    if (HasOwnTexts(m_language) && m_language != InterfaceLanguage::Vietnamese)
        m_unavailableChoice = m_language;
}

void LanguageSwitcher::bcbLanguageChange()
{
    // Nothing selected: the start falls back to the first entry for this run.
    const bool fallingBack = bcbLanguage->currentIndex() < 0;
    const int entry = qMax(bcbLanguage->currentIndex(), 0);
    try {
        m_languages.setCurrentLanguageId(m_languages.languageId(entry));
    } catch (const LanguageFileError &error) {
        if (m_starting) {
            // The stored choice's file cannot be read: kept, not replaced.
            m_unavailableChoice = InterfaceLanguageAt(entry);
            m_unavailableReason = error.wording();
            const QSignalBlocker blocker(bcbLanguage);
            bcbLanguage->setCurrentIndex(-1);
            return;
        }
        ShowErrorReport(error.text(m_language));
        // The list shows the language still in force.
        const QSignalBlocker blocker(bcbLanguage);
        bcbLanguage->setCurrentIndex(m_selected);
        return;
    }
    m_selected = entry;
    QtDialogTexts::instance().apply(m_languages.languageId(entry), m_folder);
    if (bcbLanguage->currentIndex() != entry) {
        // The list shows the language in force, also when nothing was selected.
        const QSignalBlocker blocker(bcbLanguage);
        bcbLanguage->setCurrentIndex(entry);
    }
    m_language = InterfaceLanguageAt(entry);
    // Open windows set their texts composed in code again, in the new language.
    for (QWidget *window : QApplication::topLevelWidgets())
        QCoreApplication::postEvent(window, new QEvent(QEvent::LanguageChange));
    if (m_showTitleColumn)
        m_showTitleColumn(m_language);
    m_starting = false;
    if (fallingBack && m_unavailableChoice) {
        // Told once, in the language the reader chose.
        QString text = SettingsTexts::LanguageChoiceKept.in(*m_unavailableChoice);
        if (m_unavailableReason)
            text += QStringLiteral("\n\n") + m_unavailableReason->in(*m_unavailableChoice);
        ShowChoiceKeptNotice(text);
        m_unavailableChoice.reset();
        return;
    }
    m_unavailableChoice.reset();
    WriteInterfaceLang(m_language);
}
