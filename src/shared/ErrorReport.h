#pragma once

#include <QString>
#include <exception>

// Unwinds the current operation without any message.
class SilentAbort : public std::exception
{
public:
    const char *what() const noexcept override { return "operation cancelled"; }
};

// The application's standard error report: a message box with the error's text.
void ShowErrorReport(const QString &text);
