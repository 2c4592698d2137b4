#pragma once

#include <mutex>

namespace qv {

// Holds qv::console_mutex() for its lifetime, or nothing when the mutex has
// already been destroyed at exit.
class console_lock
{
public:
    console_lock();
    ~console_lock();

    console_lock(const console_lock&) = delete;
    console_lock& operator=(const console_lock&) = delete;

private:
    std::mutex* held = nullptr;
};

} // namespace qv
