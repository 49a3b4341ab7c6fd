/*
 * Measures how long an area of the screen takes to change and settle after an input. A watcher
 * thread with its own X connection grabs the area once per period, compares it with the picture
 * before, and records differences as frames in Shared. Each request carries a number, which keeps
 * a grab of an old area from counting for a new one. untilStill() sets the area, waits for its
 * first picture, sends the input, then runs an event loop until the area has been quiet long
 * enough.
 */
#include "ScreenWatch.h"

#include <QDir>
#include <QEventLoop>
#include <QImage>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

// After Qt: the X headers define names Qt uses.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

namespace {

// Affects only how soon settling is noticed; the reported times come from the grabs.
constexpr int CheckEveryMs = 5;

// Ends the whole process from either thread. _Exit flushes nothing, so figures already printed are
// flushed here.
[[noreturn]] void fail(const char *what, const char *why)
{
    std::fprintf(stderr, "%s: %s\n", what, why);
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(1);
}

// An XShm image of one size, attached to the server for its lifetime.
class ShmImage
{
public:
    ShmImage(Display *display, const QSize &size)
        : m_display(display)
    {
        const int screen = DefaultScreen(display);
        m_image = XShmCreateImage(display, DefaultVisual(display, screen), DefaultDepth(display, screen), ZPixmap,
                                  nullptr, &m_info, size.width(), size.height());
        // pixel() and differingRect() read four bytes per pixel.
        if (!m_image || m_image->bits_per_pixel != 32)
            fail("screen watch", "no 32-bit XShm image");
        m_info.shmid = shmget(IPC_PRIVATE, size_t(m_image->bytes_per_line) * m_image->height, IPC_CREAT | 0600);
        m_info.shmaddr = m_image->data = static_cast<char *>(shmat(m_info.shmid, nullptr, 0));
        m_info.readOnly = False;
        if (m_info.shmid < 0 || !XShmAttach(display, &m_info))
            fail("screen watch", "XShm cannot be attached");
        // XShmAttach only queues its request; the server has to be attached before the segment is
        // marked for removal.
        XSync(display, False);
        // Gone once both sides let go of it.
        shmctl(m_info.shmid, IPC_RMID, nullptr);
    }

    ~ShmImage()
    {
        XShmDetach(m_display, &m_info);
        // The pixels belong to the segment, not to the image, so they are released by shmdt.
        XDestroyImage(m_image);
        shmdt(m_info.shmaddr);
    }

    ShmImage(const ShmImage &) = delete;
    ShmImage &operator=(const ShmImage &) = delete;

    // The rectangle has to lie wholly on the screen; run() clips the area for this.
    bool grab(const QPoint &at)
    {
        return XShmGetImage(m_display, DefaultRootWindow(m_display), m_image, at.x(), at.y(), AllPlanes);
    }
    const char *bytes() const { return m_image->data; }
    size_t byteCount() const { return size_t(m_image->bytes_per_line) * m_image->height; }
    size_t bytesPerLine() const { return size_t(m_image->bytes_per_line); }
    int width() const { return m_image->width; }
    int height() const { return m_image->height; }
    quint32 pixel(int x, int y) const
    {
        quint32 value;
        std::memcpy(&value, m_image->data + size_t(y) * m_image->bytes_per_line + size_t(x) * 4, 4);
        // Drops the top byte, which carries no colour.
        return value & 0xFFFFFF;
    }

private:
    Display *m_display;
    XShmSegmentInfo m_info{};
    XImage *m_image = nullptr;
};

// The commonest colour of a sparse sample stands for the background.
double inkShare(const ShmImage &image)
{
    std::unordered_map<quint32, int> counts;
    // An area of 800 by 600 is sampled every 20 pixels across and 15 down. The minimum of 1 keeps
    // an area under 40 pixels from a step of 0, which would loop for ever.
    const int stepX = std::max(1, image.width() / 40);
    const int stepY = std::max(1, image.height() / 40);
    for (int y = 0; y < image.height(); y += stepY)
        for (int x = 0; x < image.width(); x += stepX)
            ++counts[image.pixel(x, y)];
    const quint32 background =
        std::max_element(counts.cbegin(), counts.cend(), [](const auto &a, const auto &b) { return a.second < b.second; })
            ->first;
    // Counts every second pixel both ways: of 120000 looked at in an 800 by 600 area, 30000 off
    // the background give 0.25.
    qint64 ink = 0;
    qint64 all = 0;
    for (int y = 0; y < image.height(); y += 2) {
        for (int x = 0; x < image.width(); x += 2) {
            ink += image.pixel(x, y) != background ? 1 : 0;
            ++all;
        }
    }
    return all ? double(ink) / double(all) : 0;
}

// The rows and columns where two pictures of one size differ.
QRect differingRect(const char *before, const ShmImage &image, size_t bytesPerLine)
{
    int top = -1, bottom = -1, left = image.width(), right = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto *a = reinterpret_cast<const quint32 *>(before + y * bytesPerLine);
        const auto *b = reinterpret_cast<const quint32 *>(image.bytes() + y * bytesPerLine);
        if (std::memcmp(a, b, size_t(image.width()) * 4) == 0)
            continue;
        if (top < 0)
            top = y;
        bottom = y;
        // The row is known to differ, so both searches stop at a differing pixel and need no
        // bounds check.
        int first = 0;
        while (a[first] == b[first])
            ++first;
        int last = image.width() - 1;
        while (a[last] == b[last])
            --last;
        left = std::min(left, first);
        right = std::max(right, last);
    }
    // The corners are inclusive: differences at columns 5 to 9 in row 3 and 2 to 6 in row 7 give
    // columns 2 to 9 and rows 3 to 7, 8 by 5 pixels.
    return top < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

} // namespace

struct ScreenWatch::Shared
{
    std::mutex mutex;
    std::condition_variable changed;
    QRect area;
    // Raised by each watch(); 0 means that nothing has been asked for yet.
    quint64 areaNumber = 0;
    // The latest request whose first picture has been taken.
    quint64 baselineNumber = 0;
    std::vector<ScreenFrame> frames;
    qint64 lastChangeNs = 0;
    // Counts the intervals between grabs over the watcher's whole life; watch() does not reset it.
    qint64 polls = 0;
    qint64 sumIntervalNs = 0;
    qint64 worstIntervalNs = 0;
    bool stop = false;
    std::thread thread;
};

// Searches from the newest frame back. The part is in screen coordinates, and a frame's changed
// area is one bounding box, so changes on both sides of the part count as touching it. Gives -1
// when no frame does.
double ScreenChange::lastMsIn(const QRect &part) const
{
    for (auto frame = frames.crbegin(); frame != frames.crend(); ++frame) {
        if (frame->changed.intersects(part))
            return double(frame->atNs - inputNs) / 1e6;
    }
    return -1;
}

// ns is a time on the nowNs() clock, but the result counts from the input: with input at 1000 ms,
// ns at 1200 ms and a frame at 1250 ms it is 250.
double ScreenChange::firstMsAfter(qint64 ns, const QRect &part) const
{
    for (const ScreenFrame &frame : frames) {
        if (frame.atNs >= ns && frame.changed.intersects(part))
            return double(frame.atNs - inputNs) / 1e6;
    }
    return -1;
}

int ScreenChange::partialFrames() const
{
    const double whole = finalInk();
    // With a final ink of 0.20, frames under 0.05 count as partial.
    return int(std::count_if(frames.cbegin(), frames.cend(), [whole](const ScreenFrame &f) { return f.ink < whole / 4; }));
}

qint64 ScreenWatch::nowNs()
{
    // A steady clock, so setting the system time cannot bend a measurement.
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

ScreenWatch::ScreenWatch()
    : m_shared(std::make_unique<Shared>())
{
    m_shared->thread = std::thread([this] { run(); });
}

ScreenWatch::~ScreenWatch()
{
    {
        // Released before the join, since run() needs the mutex to see the stop.
        std::lock_guard lock(m_shared->mutex);
        m_shared->stop = true;
    }
    m_shared->thread.join();
}

void ScreenWatch::run()
{
    Display *display = XOpenDisplay(nullptr);
    if (!display || !XShmQueryExtension(display))
        fail("screen watch", "no X display with the MIT-SHM extension");
    // Set to a folder, every frame seen is saved there to be looked at.
    const QString keepFrames = qEnvironmentVariable("KELMORA_BENCH_FRAMES");
    if (!keepFrames.isEmpty())
        QDir().mkpath(keepFrames);
    int keptFrames = 0;
    const QRect screen(0, 0, DisplayWidth(display, DefaultScreen(display)), DisplayHeight(display, DefaultScreen(display)));
    std::unique_ptr<ShmImage> image;
    std::vector<char> previous;
    quint64 number = 0;
    QRect area;
    qint64 lastGrabNs = 0;
    auto next = std::chrono::steady_clock::now();
    for (;;) {
        {
            std::lock_guard lock(m_shared->mutex);
            if (m_shared->stop)
                break;
            // A new request drops the image, whose size may no longer fit, and the old picture, so
            // that the next grab is a baseline and not a change.
            if (m_shared->areaNumber != number) {
                number = m_shared->areaNumber;
                area = m_shared->area.intersected(screen);
                image.reset();
                previous.clear();
            }
        }
        if (area.isEmpty()) {
            // Nothing of it on the screen: the benchmark placed a window wrong.
            if (number != 0)
                fail("screen watch", "the area watched is off the screen");
            std::this_thread::sleep_for(std::chrono::milliseconds(PeriodMs));
            continue;
        }
        if (!image)
            image = std::make_unique<ShmImage>(display, area.size());
        if (!image->grab(area.topLeft()))
            fail("screen watch", "the screen cannot be read");
        // Taken after the grab, so a change is dated when it was seen, not when it was drawn.
        const qint64 at = nowNs();
        const bool first = previous.empty();
        const bool differs = !first && std::memcmp(previous.data(), image->bytes(), previous.size()) != 0;
        // differingRect() counts from the area's corner; frames hold screen coordinates.
        const QRect changed =
            differs ? differingRect(previous.data(), *image, image->bytesPerLine()).translated(area.topLeft()) : QRect();
        if (first || differs)
            previous.assign(image->bytes(), image->bytes() + image->byteCount());
        const double ink = differs ? inkShare(*image) : 0;
        if (differs && !keepFrames.isEmpty()) {
            // QImage only wraps the shared pixels, so the file is written before the next grab.
            // Saving takes time from the polling and shows in the poll period. A first frame with
            // ink 0.25 becomes frame00001-ink250.png.
            QImage(reinterpret_cast<const uchar *>(image->bytes()), image->width(), image->height(),
                   qsizetype(image->bytesPerLine()), QImage::Format_RGB32)
                .save(QStringLiteral("%1/frame%2-ink%3.png").arg(keepFrames).arg(++keptFrames, 5, 10, QLatin1Char('0')).arg(int(ink * 1000)));
        }
        {
            std::lock_guard lock(m_shared->mutex);
            if (lastGrabNs) {
                const qint64 interval = at - lastGrabNs;
                ++m_shared->polls;
                m_shared->sumIntervalNs += interval;
                m_shared->worstIntervalNs = std::max(m_shared->worstIntervalNs, interval);
            }
            // watch() may have asked for another area during the grab; this picture is then of the
            // old one and is not recorded.
            if (number == m_shared->areaNumber) {
                if (first)
                    m_shared->baselineNumber = number;
                if (differs) {
                    m_shared->frames.push_back({at, ink, changed});
                    m_shared->lastChangeNs = at;
                }
            }
        }
        if (first)
            m_shared->changed.notify_all();
        lastGrabNs = at;
        // Deadlines move by a fixed step, so the time spent on a grab counts towards the period.
        // After an overrun the schedule restarts from now instead of catching up with a burst of
        // grabs.
        next += std::chrono::milliseconds(PeriodMs);
        const auto now = std::chrono::steady_clock::now();
        if (next < now)
            next = now;
        std::this_thread::sleep_until(next);
    }
    // Its destructor still needs the display, so it goes before the connection closes.
    image.reset();
    XCloseDisplay(display);
}

// Clears the frames of the last request and blocks until the watcher has a first picture of this
// area. The wait releases the mutex, which the watcher needs to get there.
void ScreenWatch::watch(const QRect &area)
{
    std::unique_lock lock(m_shared->mutex);
    m_shared->area = area;
    const quint64 number = ++m_shared->areaNumber;
    m_shared->frames.clear();
    m_shared->lastChangeNs = 0;
    // The input must come after the picture it is compared with.
    m_shared->changed.wait(lock, [&] { return m_shared->baselineNumber == number; });
}

bool ScreenWatch::stillWithin(qint64 start, StillFor still, bool mustChange)
{
    // A local event loop keeps windows of this process painting while the wait goes on.
    QEventLoop loop;
    QTimer check;
    bool settled = false;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        const qint64 now = nowNs();
        std::lock_guard lock(m_shared->mutex);
        const bool changed = !m_shared->frames.empty();
        // Quiet time runs from the later of the start and the last change: with quietMs 300 and a
        // last change at 120 ms, the area counts as settled at about 420 ms. With mustChange,
        // silence alone is not enough.
        if ((changed || !mustChange) && now - std::max(start, m_shared->lastChangeNs) >= qint64(still.quietMs) * 1000000) {
            settled = true;
            loop.quit();
        } else if (now - start > qint64(still.limitMs) * 1000000) {
            loop.quit();
        }
    });
    check.start(CheckEveryMs);
    loop.exec();
    return settled;
}

ScreenChange ScreenWatch::untilStill(const QRect &area, const std::function<void()> &input, StillFor still,
                                     const char *what)
{
    watch(area);
    // Taken after the baseline and before the input, so the time input() itself takes is part of
    // the result.
    const qint64 start = nowNs();
    input();
    if (!stillWithin(start, still, true)) {
        std::fprintf(stderr, "%s: the screen %s within %d ms\n", what,
                     m_shared->frames.empty() ? "did not change" : "did not settle", still.limitMs);
        fail(what, "time limit reached");
    }
    std::lock_guard lock(m_shared->mutex);
    ScreenChange change;
    change.frames = QVector<ScreenFrame>(m_shared->frames.cbegin(), m_shared->frames.cend());
    change.inputNs = start;
    // At least one frame exists here, because stillWithin() was told that the area must change.
    change.firstMs = double(change.frames.first().atNs - start) / 1e6;
    change.lastMs = double(change.frames.last().atNs - start) / 1e6;
    return change;
}

void ScreenWatch::waitStill(const QRect &area, StillFor still, const char *what)
{
    watch(area);
    // No change is required, so an area already still passes after the quiet time.
    if (!stillWithin(nowNs(), still, false))
        fail(what, "the screen kept changing");
}

PollPeriod ScreenWatch::pollPeriod() const
{
    std::lock_guard lock(m_shared->mutex);
    PollPeriod period;
    period.polls = m_shared->polls;
    if (period.polls)
        period.meanMs = double(m_shared->sumIntervalNs) / double(period.polls) / 1e6;
    period.worstMs = double(m_shared->worstIntervalNs) / 1e6;
    return period;
}

void PrintPollPeriod(const ScreenWatch &screen)
{
    const PollPeriod period = screen.pollPeriod();
    std::printf("poll_period_ms=%.1f (worst %.1f, %lld grabs)\n", period.meanMs, period.worstMs, period.polls);
}

void PrintRatio(const char *name, double ms, double floorMs)
{
    // -1 stands for a floor that has no time to compare with.
    std::printf("%s=%.2f\n", name, floorMs > 0 ? ms / floorMs : -1.0);
}

// Sorts its own copy. An even count gives the upper middle value, so 1, 2, 3, 4 gives 3; no values
// give -1.
double Median(QVector<double> values)
{
    if (values.isEmpty())
        return -1;
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}
