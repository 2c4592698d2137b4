#pragma once

#include "qv/thread_wait.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace qv {

template<typename T = void>
class thread_pool;

// A fixed set of workers taking tasks from one first-in-first-out queue.
// Destruction lets the workers empty the queue before they end, and waits for
// them: a task queued before it began runs, and so does one queued while it
// runs as long as a worker is left to take it (always so for a task queued by
// a running task). What no worker takes is dropped with the queue, so a pool
// of zero workers runs no task at all.
template<>
class thread_pool<void>
{
public:
    // A negative count throws std::length_error before any worker exists.
    // When a worker cannot be started, the ones already running are stopped
    // and joined before the error goes on to the caller.
    explicit thread_pool(int count);
    ~thread_pool();

    thread_pool(const thread_pool&) = delete;
    thread_pool& operator=(const thread_pool&) = delete;

    void add_task(std::function<void(thread&)> task);
    // True while a task is queued or running.
    bool busy();
    // True when called from a task that one of this pool's workers runs.
    bool on_worker_thread() const;

    std::vector<std::unique_ptr<thread_wait>> workers;
    std::deque<std::function<void(thread&)>> tasks;
    std::mutex mutex;
    std::atomic<bool> stop{false};
    std::condition_variable wake;
    // Raised under `mutex` before a task leaves `tasks`, so a task is always
    // either queued or counted here.
    std::atomic<int64_t> running{0};

private:
    void worker_loop(thread& worker);
    // Stops every worker once the queue is empty and joins it.
    void stop_workers();
};

// Built with four idle workers during static initialisation.
extern thread_pool<void> default_thread_pool;

} // namespace qv
