#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace qv {

// One task on a system thread of its own, which starts inside the
// constructor. Long tasks should poll `stop`. The object is the thread's
// identity (tasks and callbacks receive it), so it is neither copied nor moved.
class thread
{
public:
    using task_function = std::function<void(thread&)>;

    // No task and no system thread: already finished.
    thread();
    explicit thread(task_function task);
    ~thread();

    thread(const thread&) = delete;
    thread& operator=(const thread&) = delete;
    thread(thread&&) = delete;
    thread& operator=(thread&&) = delete;

    // Runs on the system thread: the task, then the finish callbacks.
    void run();
    // Joins the system thread, then calls the wait callbacks.
    void wait();

    std::shared_ptr<std::thread> system_thread;
    int id;
    std::atomic<bool> finished{true};
    std::atomic<bool> stop{false};
    std::vector<std::function<void()>> on_wait;
    std::vector<std::function<void(thread&)>> on_wait_thread;
    std::vector<std::function<void()>> on_finish;
    std::vector<std::function<void(thread&)>> on_finish_thread;
    task_function task;

private:
    void join();
};

// Numbers thread objects process-wide; the first call returns 1.
int next_thread_id();

} // namespace qv
