/*
 * Builds message boxes over the window in use and blocks the caller until one closes.
 */
#include "Messages.h"

#include "WindowInUse.h"

#include <QMessageBox>

QString ApplicationTitle()
{
    return QStringLiteral("Kelmora 1.0");
}

void ShowPlainMessage(const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, ApplicationTitle(), text, QMessageBox::Ok, WindowInUse());
    box.exec();
}
