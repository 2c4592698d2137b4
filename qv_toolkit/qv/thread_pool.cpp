#include "qv/thread_pool.h"

#include <chrono>
#include <stdexcept>

namespace qv {

thread_pool<void> default_thread_pool(4);

namespace {

// The pool whose worker loop runs on this thread, if any.
thread_local const thread_pool<void>* worker_of = nullptr;

} // namespace

thread_pool<void>::thread_pool(int count)
{
    if (count < 0)
        throw std::length_error("thread_pool: negative worker count");
    // Workers start as they are created, so they are made here, once the
    // queue, its mutex and the flags they use exist.
    workers.reserve(static_cast<size_t>(count));
    try {
        for (int i = 0; i < count; ++i)
            workers.push_back(std::make_unique<thread_wait>([this](thread& worker) { worker_loop(worker); }));
    } catch (...) {
        // No destructor runs for a pool whose constructor throws: the workers
        // already started would be joined only after the queue's mutex and
        // condition variable were gone under them, and would never be told
        // to stop.
        stop_workers();
        throw;
    }
}

thread_pool<void>::~thread_pool()
{
    stop_workers();
}

void thread_pool<void>::stop_workers()
{
    {
        // Under the lock, so no worker can check the queue, miss the flag and
        // then sleep through the notification.
        std::lock_guard<std::mutex> lock(mutex);
        stop = true;
    }
    wake.notify_all();
    for (auto& worker : workers)
        worker.reset();
    workers.clear();
}

void thread_pool<void>::add_task(std::function<void(thread&)> task)
{
    std::lock_guard<std::mutex> lock(mutex);
    tasks.push_back(std::move(task));
    wake.notify_one();
}

bool thread_pool<void>::busy()
{
    std::lock_guard<std::mutex> lock(mutex);
    return !tasks.empty() || running != 0;
}

bool thread_pool<void>::on_worker_thread() const
{
    return worker_of == this;
}

void thread_pool<void>::worker_loop(thread& worker)
{
    worker_of = this;
    for (;;) {
        if (worker.stop)
            return;
        std::unique_lock<std::mutex> lock(mutex);
        if (tasks.empty()) {
            if (stop)
                return;
        } else {
            ++running;
            std::function<void(thread&)> task = std::move(tasks.front());
            tasks.pop_front();
            lock.unlock();
            task(worker);
            // The task goes before the count drops, so whatever it holds is
            // released by the time busy() reports idle.
            task = nullptr;
            --running;
            lock.lock();
        }
        wake.wait_for(lock, std::chrono::seconds(1), [this] { return !tasks.empty() || stop; });
    }
}

} // namespace qv
