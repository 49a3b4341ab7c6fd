#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

// A benchmark never waits for ever: past its limit it ends with an error
// (the display and the programs it started end with it).
class BenchLimit
{
public:
    explicit BenchLimit(int seconds)
        : m_watch([this, seconds] {
            std::unique_lock lock(m_mutex);
            if (m_done.wait_for(lock, std::chrono::seconds(seconds), [this] { return m_finished; }))
                return;
            std::fprintf(stderr, "benchmark stopped: time limit of %d s reached\n", seconds);
            std::fflush(stdout);
            std::fflush(stderr);
            std::_Exit(3);
        })
    {
    }

    ~BenchLimit()
    {
        {
            std::lock_guard lock(m_mutex);
            m_finished = true;
        }
        m_done.notify_all();
        m_watch.join();
    }

    BenchLimit(const BenchLimit &) = delete;
    BenchLimit &operator=(const BenchLimit &) = delete;

private:
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_finished = false;
    std::thread m_watch;
};
