#pragma once

#include "qv/thread.h"

namespace qv {

// A thread whose destruction waits for its task to return by itself: `stop`
// is only set after the join.
class thread_wait : public thread
{
public:
    using thread::thread;
    virtual ~thread_wait();
};

} // namespace qv
