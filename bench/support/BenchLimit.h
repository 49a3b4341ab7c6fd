#pragma once

#include "ProcessDeadline.h"

// A benchmark never waits for ever: past its limit it ends with an error
// (the display and the programs it started end with it).
class BenchLimit : public ProcessDeadline
{
public:
    // Far more than any benchmark takes on a loaded two-core machine.
    static constexpr int DefaultSeconds = 20 * 60;

    explicit BenchLimit(int seconds = DefaultSeconds)
        : ProcessDeadline(std::chrono::seconds(seconds), "benchmark")
    {
    }
};
