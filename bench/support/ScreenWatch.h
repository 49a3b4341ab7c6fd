#pragma once

#include <QRect>
#include <QVector>

#include <functional>
#include <memory>

// One distinct picture of the watched area: when it appeared, and how much of
// the area is covered by anything but its background (text, mostly), 0 to 1.
struct ScreenFrame
{
    qint64 atNs = 0;
    double ink = 0;
    // What differs from the frame before, in screen coordinates.
    QRect changed;
};

// What the area showed after an input.
struct ScreenChange
{
    // From the input to the first and to the last change of the area.
    double firstMs = -1;
    double lastMs = -1;
    QVector<ScreenFrame> frames;
    qint64 inputNs = 0;

    // From the input to the last change inside a part of the area; -1 when it did not change.
    double lastMsIn(const QRect &part) const;

    double finalInk() const { return frames.isEmpty() ? 0 : frames.last().ink; }
    // Frames on the way whose ink is below a quarter of the final frame's: a
    // blank page, a title without its text.
    int partialFrames() const;
};

// How long the area must stay unchanged to count as settled, and how long it may take.
struct StillFor
{
    int quietMs;
    int limitMs;
};
inline constexpr StillFor AfterSwitch{500, 15000};
inline constexpr StillFor AfterStart{1500, 60000};

struct PollPeriod
{
    double meanMs = 0;
    double worstMs = 0;
    qint64 polls = 0;
};

// Polls an area of the screen of DISPLAY with XShm from a thread of its own,
// every PeriodMs, and notes each change. The caller's event loop keeps
// running while it waits, so windows of this process paint as usual.
class ScreenWatch
{
public:
    static constexpr int PeriodMs = 4;

    ScreenWatch();
    ~ScreenWatch();
    ScreenWatch(const ScreenWatch &) = delete;
    ScreenWatch &operator=(const ScreenWatch &) = delete;

    // Takes the area as it is, calls input (which sends the key, the click or
    // starts the program), then waits until the area has changed and stayed
    // still. An area that has not settled within the limit ends the benchmark.
    ScreenChange untilStill(const QRect &area, const std::function<void()> &input, StillFor still, const char *what);
    // Waits until the area has not changed for still.quietMs, whether it changes meanwhile or not.
    void waitStill(const QRect &area, StillFor still, const char *what);

    // Between two grabs, over the whole run.
    PollPeriod pollPeriod() const;

    static qint64 nowNs();

private:
    struct Shared;
    void watch(const QRect &area);
    void run();
    std::unique_ptr<Shared> m_shared;
};

// "poll_period_ms=4.1 (worst 9.8, 12345 grabs)": every screen benchmark prints it.
void PrintPollPeriod(const ScreenWatch &screen);
// "name=0.92": a figure over the floor's, both medians of the same cases.
void PrintRatio(const char *name, double ms, double floorMs);
double Median(QVector<double> values);
