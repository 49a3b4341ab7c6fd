#include "Messages.h"

#include "WindowInUse.h"

#include <QApplication>
#include <QMessageBox>

void ShowPlainMessage(const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationDisplayName(), text, QMessageBox::Ok,
                    WindowInUse());
    box.exec();
}
