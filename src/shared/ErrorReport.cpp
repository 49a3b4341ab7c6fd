/*
 * Puts an error text in a blocking message box, or in the warning log when no QApplication exists
 * to show widgets.
 */
#include "ErrorReport.h"

#include "Messages.h"
#include "WindowInUse.h"

#include <QApplication>
#include <QMessageBox>
#include <QWidget>

void ShowErrorReport(const QString &text, QWidget *over)
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance())) {
        qWarning("%s", qPrintable(text));
        return;
    }
    QMessageBox::critical(over ? over->window() : WindowInUse(), ApplicationTitle(), text);
}
