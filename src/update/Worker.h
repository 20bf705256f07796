#pragma once
#include <atomic>
#include <functional>
#include <thread>

// One short-lived worker thread of the update. The work gets a flag that asks it to stop;
// the destructor raises that flag and waits, so no work outlives its owner.
namespace update {

class Worker {
public:
    Worker() = default;
    ~Worker()
    {
        m_cancel = true;
        if (m_thread.joinable())
            m_thread.join();
    }
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    void start(std::function<void(const std::atomic_bool& cancel)> work)
    {
        m_running = true;
        m_thread = std::thread([this, work = std::move(work)] {
            work(m_cancel);
            m_running = false;
        });
    }
    bool running() const { return m_running; }
    // Asks the work to stop and returns at once; the destructor still waits for it.
    void cancel() { m_cancel = true; }

private:
    std::atomic_bool m_cancel{false};
    std::atomic_bool m_running{false};
    std::thread m_thread;
};

} // namespace update
