#pragma once

#include <mutex>

namespace qv {

// The one lock of the two standard streams: every write of the toolkit to
// standard output or standard error holds it, and so does whoever collects
// what those streams carried. It is created on first use and destroyed with
// the other static objects at exit; from then on this returns null, so that
// writers running that late (static destructors, atexit handlers) go on
// without it instead of locking a dead mutex.
std::mutex* console_mutex();

} // namespace qv
