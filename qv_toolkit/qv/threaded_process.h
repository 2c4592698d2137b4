#pragma once

#include <QRect>

#include <functional>
#include <mutex>

namespace qv {

// Held for the whole of a threaded_process run that queues its strips on the
// pool, so two such runs never interleave. A run on one of the pool's own
// workers goes without it (see threaded_process) and may overlap any other.
extern std::mutex threaded_process_mutex;

// Cuts rect into `threads` strips (columns or rows) and lets the default pool
// call fn on each non-empty strip; returns once every strip has been done. A
// rectangle empty in either direction has no non-empty strip. threads below
// 1 means the hardware thread count, or the int option "custom_core_count"
// when set. A count that still ends up below 1 counts as 1. Called from a
// task on one of the default pool's workers (fn of an outer call included),
// it calls fn on each strip itself, in order, without taking
// threaded_process_mutex: waiting for it there could deadlock, so such a run
// may overlap a run on another thread, and fn must allow for that.
void threaded_process(QRect rect, std::function<void(QRect)> fn, bool by_columns, int threads);

} // namespace qv
