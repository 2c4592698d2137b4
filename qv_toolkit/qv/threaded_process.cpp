#include "qv/threaded_process.h"

#include "qv/int_options.h"
#include "qv/thread_pool.h"

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

namespace qv {

std::mutex threaded_process_mutex;

namespace {

// The pieces of one call still to finish. Shared with the piece tasks, so a
// task that signals last may still hold it after the caller has returned.
struct pending_pieces
{
    std::mutex mutex;
    std::condition_variable done;
    int left = 0;

    void finish_one()
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (--left == 0)
            done.notify_all();
    }
};

// The non-empty strips of rect. Sizes are taken in 64 bits: a rectangle may
// span more than INT_MAX lines, and every strip still lies inside it.
std::vector<QRect> cut(const QRect& rect, bool by_columns, int n)
{
    // Every strip spans the whole rectangle across the cut, so none of them
    // has a line when the rectangle has none in that direction.
    if (rect.isEmpty())
        return {};
    const int64_t first_line = by_columns ? rect.left() : rect.top();
    const int64_t last_line = by_columns ? rect.right() : rect.bottom();
    const int64_t size = (last_line - first_line + 1) / n;
    std::vector<QRect> pieces;
    auto take = [&](int64_t first, int64_t last) {
        if (last < first)
            return;
        const int a = static_cast<int>(first);
        const int b = static_cast<int>(last);
        pieces.push_back(by_columns ? QRect(QPoint(a, rect.top()), QPoint(b, rect.bottom()))
                                    : QRect(QPoint(rect.left(), a), QPoint(rect.right(), b)));
    };
    int64_t start = first_line;
    for (int i = 0; i < n - 1; ++i) {
        take(start, start + size - 1);
        start += size;
    }
    take(start, last_line);
    return pieces;
}

} // namespace

void threaded_process(QRect rect, std::function<void(QRect)> fn, bool by_columns, int threads)
{
    int n = threads;
    if (n < 1) {
        n = static_cast<int>(std::thread::hardware_concurrency());
        auto& options = int_options();
        std::lock_guard<std::mutex> lock(options.mutex);
        const auto found = options.values.find("custom_core_count");
        if (found != options.values.end())
            n = found->second;
    }
    // The system may not know its thread count, and a stored count may be 0
    // or negative; one piece still does the work.
    if (n < 1)
        n = 1;

    // Called from a task of the pool itself (a piece of an outer run among
    // them): queueing and waiting could leave every worker waiting for pieces
    // that no worker is free to run, and the outer run holds the mutex. This
    // thread does the pieces itself, one after the other, and without the
    // mutex, so this run may overlap a run of another thread.
    if (default_thread_pool.on_worker_thread()) {
        for (const QRect& piece : cut(rect, by_columns, n))
            fn(piece);
        return;
    }

    std::lock_guard<std::mutex> lock(threaded_process_mutex);
    const std::vector<QRect> pieces = cut(rect, by_columns, n);
    if (pieces.empty())
        return;
    auto pending = std::make_shared<pending_pieces>();
    pending->left = static_cast<int>(pieces.size());
    for (const QRect& piece : pieces) {
        default_thread_pool.add_task([fn, piece, pending](thread&) mutable {
            fn(piece);
            // Whatever fn holds goes before the caller may return.
            fn = nullptr;
            pending->finish_one();
        });
    }
    // Only this call's pieces: whatever else the pool is running is not
    // this call's to wait for.
    std::unique_lock<std::mutex> wait_lock(pending->mutex);
    pending->done.wait(wait_lock, [&] { return pending->left == 0; });
}

} // namespace qv
