#pragma once

#include <QString>
#include <exception>

// Unwinds the current operation without any message.
class SilentAbort : public std::exception
{
public:
    const char *what() const noexcept override { return "operation cancelled"; }
};

class QWidget;

// The application's standard error report: a message box with the error's
// text, on the window `over`, else on the window in use.
void ShowErrorReport(const QString &text, QWidget *over = nullptr);
