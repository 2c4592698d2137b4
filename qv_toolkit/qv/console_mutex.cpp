#include "qv/console_mutex.h"

#include "qv/console_lock.h"

#include <atomic>

namespace qv {

namespace {

// Trivially destructible, so it stays readable after the holder below is gone;
// atomic, since threads still running at exit read it.
std::atomic<bool> console_mutex_destroyed{false};

struct console_mutex_holder
{
    std::mutex mutex;
    ~console_mutex_holder() { console_mutex_destroyed = true; }
};

} // namespace

std::mutex* console_mutex()
{
    if (console_mutex_destroyed)
        return nullptr;
    static console_mutex_holder holder;
    return &holder.mutex;
}

console_lock::console_lock()
    : held(console_mutex())
{
    if (held)
        held->lock();
}

console_lock::~console_lock()
{
    if (held)
        held->unlock();
}

} // namespace qv
