/*
 * Runs one task per object on its own std::thread, then fires the finish callbacks there; wait
 * joins and fires the wait callbacks on the calling thread. Destruction sets stop before joining.
 */
#include "qv/thread.h"

#include <mutex>

namespace qv {

int next_thread_id()
{
    static std::mutex mutex;
    static int counter = 0;
    // The lock gives concurrent constructors distinct, increasing ids.
    std::lock_guard<std::mutex> lock(mutex);
    return ++counter;
}

thread::thread()
    : id(next_thread_id())
{
}

thread::thread(task_function task)
    : id(next_thread_id())
    , finished(false)
    , task(std::move(task))
{
    // Every member exists by now, so the new thread may use all of them.
    system_thread = std::make_shared<std::thread>([this] { run(); });
}

thread::~thread()
{
    stop = true;
    join();
}

void thread::run()
{
    if (!task)
        throw std::bad_function_call();
    task(*this);
    // Clearing the task releases its captures before finished is set and callbacks run.
    task = nullptr;
    finished = true;
    stop = true;
    for (const auto& callback : on_finish)
        callback();
    for (const auto& callback : on_finish_thread)
        callback(*this);
}

void thread::wait()
{
    join();
    for (const auto& callback : on_wait)
        callback();
    for (const auto& callback : on_wait_thread)
        callback(*this);
}

void thread::join()
{
    if (system_thread && system_thread->joinable())
        system_thread->join();
}

} // namespace qv
