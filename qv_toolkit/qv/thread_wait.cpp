#include "qv/thread_wait.h"

namespace qv {

thread_wait::~thread_wait()
{
    wait();
}

} // namespace qv
