#pragma once

#include <map>
#include <mutex>
#include <string>

namespace qv {

// Process-wide integer settings of the toolkit, by name. Hold `mutex` while
// reading or writing `values`.
struct int_option_registry
{
    std::mutex mutex;
    std::map<std::string, int> values;
};

// Created on first use.
int_option_registry& int_options();

} // namespace qv
