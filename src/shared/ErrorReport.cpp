#include "ErrorReport.h"

#include "WindowInUse.h"

#include <QApplication>
#include <QMessageBox>

void ShowErrorReport(const QString &text)
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance())) {
        qWarning("%s", qPrintable(text));
        return;
    }
    QMessageBox::critical(WindowInUse(), QApplication::applicationDisplayName(), text);
}
