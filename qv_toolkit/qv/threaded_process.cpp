#include "qv/threaded_process.h"

#include "qv/int_options.h"
#include "qv/thread_pool.h"

#include <chrono>
#include <thread>

namespace qv {

std::mutex threaded_process_mutex;

void threaded_process(QRect rect, std::function<void(QRect)> fn, bool by_columns, int threads)
{
    const int width = rect.right() - rect.left() + 1;
    const int height = rect.bottom() - rect.top() + 1;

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

    std::lock_guard<std::mutex> lock(threaded_process_mutex);
    const int size = (by_columns ? width : height) / n;
    int start = by_columns ? rect.left() : rect.top();

    auto queue_piece = [&](int first, int last) {
        const QRect piece = by_columns ? QRect(QPoint(first, rect.top()), QPoint(last, rect.bottom()))
                                       : QRect(QPoint(rect.left(), first), QPoint(rect.right(), last));
        default_thread_pool.add_task([fn, piece](thread&) {
            if (piece.right() < piece.left() || piece.bottom() < piece.top())
                return;
            fn(piece);
        });
    };
    for (int i = 0; i < n - 1; ++i) {
        queue_piece(start, start + size - 1);
        start += size;
    }
    queue_piece(start, by_columns ? rect.right() : rect.bottom());

    // sleep_for resumes after an interruption with what is left.
    while (default_thread_pool.busy())
        std::this_thread::sleep_for(std::chrono::microseconds(100));
}

} // namespace qv
