#include "qv/thread_pool.h"

#include <dlfcn.h>
#include <pthread.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <system_error>

namespace {

// 1-based number of the thread creation, counted from arming, that fails;
// 0 lets every creation through.
std::atomic<int> failing_creation{0};
std::atomic<int> creations{0};

} // namespace

// Takes the place of the C library's for the whole process, so that the
// thread of a chosen pool worker fails to start the way it does when the
// system is out of threads or memory.
extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attributes, void* (*start)(void*),
                              void* argument) noexcept
{
    using function = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
    static const auto next = reinterpret_cast<function>(dlsym(RTLD_NEXT, "pthread_create"));
    const int failing = failing_creation.load();
    if (failing > 0 && ++creations == failing)
        return EAGAIN;
    return next(thread, attributes, start, argument);
}

// Arguments: worker count, number of the worker whose thread fails to start
// (0 for none). Prints "started <count>" or "system_error <workers started
// before the failure>" once the pool constructor has returned or thrown.
int main(int argc, char** argv)
{
    if (argc < 3)
        return 2;
    const int count = std::atoi(argv[1]);
    failing_creation = std::atoi(argv[2]);
    try {
        qv::thread_pool<void> pool(count);
        failing_creation = 0;
        std::printf("started %d\n", int(pool.workers.size()));
    } catch (const std::system_error&) {
        const int started = creations.load() - 1;
        failing_creation = 0;
        std::printf("system_error %d\n", started);
    }
    std::fflush(stdout);
    return 0;
}
