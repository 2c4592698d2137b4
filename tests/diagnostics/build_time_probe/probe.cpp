/*
 * Compiles the generated build-time stamp into a library and returns it as a string.
 */
#include "build_time.h"

const char* probe_build_time()
{
    return HORALTO_BUILD_TIME;
}
