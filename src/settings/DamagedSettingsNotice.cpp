#include "DamagedSettingsNotice.h"

#include "app/Globals.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>

QString DamagedSettingsText(int interfaceLang, const DamagedFileNotice &notice)
{
    const QString copy = QDir::toNativeSeparators(notice.copyPath);
    if (interfaceLang == 0) {
        return copy.isEmpty()
                   ? QStringLiteral("Một số dòng hỏng trong tệp thiết lập đã được bỏ qua.")
                   : QStringLiteral("Một số dòng hỏng trong tệp thiết lập đã được bỏ qua; bản gốc được giữ ở %1.")
                         .arg(copy);
    }
    return copy.isEmpty() ? QStringLiteral("Some damaged lines of the settings file were skipped.")
                          : QStringLiteral("Some damaged lines of the settings file were skipped; "
                                           "the original is kept in %1.")
                                .arg(copy);
}

void ShowDamagedSettingsNotice(QWidget *window)
{
    const std::optional<DamagedFileNotice> notice = RegistryStore::takeDamagedFileNotice();
    if (!notice)
        return;
    auto *box = new QMessageBox(QMessageBox::Information, QApplication::applicationDisplayName(),
                                DamagedSettingsText(gInterfaceLang, *notice), QMessageBox::Ok, window);
    box->setObjectName(QStringLiteral("msgDamagedSettings"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    box->show();
}
