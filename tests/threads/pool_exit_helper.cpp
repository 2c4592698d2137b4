#include "qv/console_lock.h"
#include "qv/thread_pool.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

// Prints the steady clock (shared by all processes) as it returns from main,
// so the caller can see how long the rest of the exit took. With "log", a
// task still queued at exit writes a line under the console lock while the
// static objects are being torn down.
int main(int argc, char** argv)
{
    const bool busy = qv::default_thread_pool.busy();
    if (argc > 1 && std::strcmp(argv[1], "log") == 0) {
        qv::default_thread_pool.add_task([](qv::thread&) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            qv::console_lock lock;
            std::printf("late task\n");
            std::fflush(stdout);
        });
    }
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    std::printf("%d %lld\n", busy ? 1 : 0,
                static_cast<long long>(std::chrono::duration_cast<std::chrono::microseconds>(now).count()));
    std::fflush(stdout);
    return 0;
}
