#include "DamagedSettingsNotice.h"

#include "SettingsTexts.h"
#include "shared/InterfaceLanguage.h"
#include "shared/Messages.h"

#include <QDir>
#include <QMessageBox>

QString DamagedSettingsText(InterfaceLanguage language, const DamagedFileNotice &notice)
{
    const bool kept = !notice.copyPath.isEmpty();
    return (kept ? SettingsTexts::DamagedSettingsKept : SettingsTexts::DamagedSettingsSkipped).in(language);
}

void ShowDamagedSettingsNotice(QWidget *window, InterfaceLanguage language)
{
    const std::optional<DamagedFileNotice> notice = RegistryStore::takeDamagedFileNotice();
    if (!notice)
        return;
    auto *box = new QMessageBox(QMessageBox::Information, ApplicationTitle(),
                                DamagedSettingsText(language, *notice), QMessageBox::Ok, window);
    box->setObjectName(QStringLiteral("msgDamagedSettings"));
    // Where the original is, for whoever wants to mend it; the line itself stays short.
    if (!notice->copyPath.isEmpty())
        box->setDetailedText(QDir::toNativeSeparators(notice->copyPath));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    box->show();
    // Like any message box it takes the keyboard, so Enter answers it.
    box->raise();
    box->activateWindow();
}
