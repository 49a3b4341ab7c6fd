#pragma once

#include "db/SilentAbort.h"

#include <QString>

class QWidget;

// The application's standard error report: a message box with the error's
// text, on the window `over`, else on the window in use.
void ShowErrorReport(const QString &text, QWidget *over = nullptr);
