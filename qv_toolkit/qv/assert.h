#pragma once

#include <string>

namespace qv {

// The text a failed QV_ASSERT throws: the condition, where it sits (the
// source path relative to the source tree, without extension, and the line)
// and the enclosing function as the compiler spells it.
std::string assert_failure_text(const char* condition, const char* file, int line, const char* function);

} // namespace qv

// Throws the failure text itself, a std::string, not an exception object.
#define QV_ASSERT(condition)                                                                   \
    do {                                                                                       \
        if (!(condition))                                                                      \
            throw ::qv::assert_failure_text(#condition, __FILE__, __LINE__, __PRETTY_FUNCTION__); \
    } while (false)
