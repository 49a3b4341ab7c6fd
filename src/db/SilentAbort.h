#pragma once

#include <exception>

// Unwinds the current operation without any message: a dataset hook throws it
// to cancel the step that called it.
class SilentAbort : public std::exception
{
public:
    const char *what() const noexcept override { return "operation cancelled"; }
};
