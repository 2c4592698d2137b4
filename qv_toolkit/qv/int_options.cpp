/*
 * A function-local static builds the registry once, thread-safely, on first call.
 */
#include "qv/int_options.h"

namespace qv {

int_option_registry& int_options()
{
    static int_option_registry registry;
    return registry;
}

} // namespace qv
