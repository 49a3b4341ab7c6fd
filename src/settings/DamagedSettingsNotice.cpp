/*
 * Tells the user about a damaged settings file, if RegistryStore has a notice of one.
 * ShowDamagedSettingsNotice() takes the notice, has DamagedSettingsText() word it, and opens a
 * message box that lives on after the call.
 */
#include "DamagedSettingsNotice.h"

#include "shared/InterfaceLanguage.h"
#include "shared/Messages.h"

#include <QDir>
#include <QMessageBox>

QString DamagedSettingsText(int interfaceLang, const DamagedFileNotice &notice)
{
    // An empty copyPath means no copy was kept, so the text must not promise one.
    const bool kept = !notice.copyPath.isEmpty();
    if (interfaceLang == 0) {
        return kept ? QStringLiteral("Một số dòng hỏng trong tệp thiết lập đã được bỏ qua; bản gốc được giữ lại.")
                    : QStringLiteral("Một số dòng hỏng trong tệp thiết lập đã được bỏ qua.");
    }
    return kept ? QStringLiteral("Some damaged lines of the settings file were skipped; the original is kept.")
                : QStringLiteral("Some damaged lines of the settings file were skipped.");
}

void ShowDamagedSettingsNotice(QWidget *window)
{
    const std::optional<DamagedFileNotice> notice = RegistryStore::takeDamagedFileNotice();
    if (!notice)
        return;
    auto *box = new QMessageBox(QMessageBox::Information, ApplicationTitle(),
                                DamagedSettingsText(gInterfaceLang, *notice), QMessageBox::Ok, window);
    box->setObjectName(QStringLiteral("msgDamagedSettings"));
    // Where the original is, for whoever wants to mend it; the line itself stays short.
    if (!notice->copyPath.isEmpty())
        box->setDetailedText(QDir::toNativeSeparators(notice->copyPath));
    // show() returns at once and nobody holds the pointer afterwards, so the box deletes itself on
    // closing.
    box->setAttribute(Qt::WA_DeleteOnClose);
    // Set before show(), since a change of modality has no effect on a visible window.
    box->setWindowModality(Qt::NonModal);
    box->show();
    // Like any message box it takes the keyboard, so Enter answers it.
    box->raise();
    box->activateWindow();
}
