#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

// Ends the process with an error once its time is up, whatever its one thread
// is waiting on (a page whose renderer is gone, a dialog nobody closes): a
// tool or benchmark ends by itself, never waiting for ever.
class ProcessDeadline
{
public:
    static constexpr int ExitCode = 124;

    ProcessDeadline(std::chrono::seconds limit, std::string name)
        : m_watch([this, limit, name = std::move(name)] {
            std::unique_lock<std::mutex> lock(m_mutex);
            if (m_stopped.wait_for(lock, limit, [this] { return m_done; }))
                return;
            std::fprintf(stderr, "%s: gave up after %lld s\n", name.c_str(), static_cast<long long>(limit.count()));
            std::fflush(stderr);
            std::_Exit(ExitCode);
        })
    {
    }

    ~ProcessDeadline()
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_done = true;
        }
        m_stopped.notify_one();
        m_watch.join();
    }

    ProcessDeadline(const ProcessDeadline &) = delete;
    ProcessDeadline &operator=(const ProcessDeadline &) = delete;

private:
    std::mutex m_mutex;
    std::condition_variable m_stopped;
    bool m_done = false;
    std::thread m_watch; // last: it starts once the rest is in place
};
