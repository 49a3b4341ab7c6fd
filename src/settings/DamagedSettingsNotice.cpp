/*
 * Builds and shows information boxes that do not block the caller. InformationBox() creates each
 * box and ShowWithoutHoldingUp() puts it on screen, so both notices share one icon, title, button
 * and lifetime. The damaged-settings notice is first taken from RegistryStore, and nothing appears
 * when there is none.
 */
#include "DamagedSettingsNotice.h"

#include "SettingsTexts.h"
#include "shared/InterfaceLanguage.h"
#include "shared/Messages.h"
#include "shared/WindowInUse.h"

#include <QDir>
#include <QMessageBox>

QString DamagedSettingsText(InterfaceLanguage language, const DamagedFileNotice &notice)
{
    const bool kept = !notice.copyPath.isEmpty();
    return (kept ? SettingsTexts::DamagedSettingsKept : SettingsTexts::DamagedSettingsSkipped).in(language);
}

namespace {

QMessageBox *InformationBox(const QString &name, const QString &text, QWidget *window)
{
    auto *box = new QMessageBox(QMessageBox::Information, ApplicationTitle(), text, QMessageBox::Ok, window);
    box->setObjectName(name);
    return box;
}

void ShowWithoutHoldingUp(QMessageBox *box)
{
    // No caller keeps the pointer once this returns, so the box has to delete itself when closed;
    // otherwise answered boxes would stay in memory.
    box->setAttribute(Qt::WA_DeleteOnClose);
    // Set before show(), because a modality changed on a visible window only takes effect after it
    // is hidden and shown again.
    box->setWindowModality(Qt::NonModal);
    box->show();
    // Like any message box it takes the keyboard, so Enter answers it.
    box->raise();
    box->activateWindow();
}

} // namespace

void ShowDamagedSettingsNotice(QWidget *window, InterfaceLanguage language)
{
    const std::optional<DamagedFileNotice> notice = RegistryStore::takeDamagedFileNotice();
    if (!notice)
        return;
    QMessageBox *box = InformationBox(QStringLiteral("msgDamagedSettings"), DamagedSettingsText(language, *notice),
                                      window);
    // Where the original is, for whoever wants to mend it; the line itself stays short.
    if (!notice->copyPath.isEmpty())
        box->setDetailedText(QDir::toNativeSeparators(notice->copyPath));
    ShowWithoutHoldingUp(box);
}

void ShowChoiceKeptNotice(const QString &text)
{
    ShowWithoutHoldingUp(InformationBox(QStringLiteral("msgChoiceKept"), text, WindowInUse()));
}
