#include "ErrorReport.h"

#include <QApplication>
#include <QMessageBox>

void ShowErrorReport(const QString &text)
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance())) {
        qWarning("%s", qPrintable(text));
        return;
    }
    QMessageBox::critical(nullptr, QApplication::applicationDisplayName(), text);
}
