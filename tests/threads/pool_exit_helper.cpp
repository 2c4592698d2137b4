#include "qv/thread_pool.h"

#include <chrono>
#include <cstdio>

// Prints the steady clock (shared by all processes) as it returns from main,
// so the caller can see how long the rest of the exit took.
int main()
{
    const bool busy = qv::default_thread_pool.busy();
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    std::printf("%d %lld\n", busy ? 1 : 0,
                static_cast<long long>(std::chrono::duration_cast<std::chrono::microseconds>(now).count()));
    std::fflush(stdout);
    return 0;
}
