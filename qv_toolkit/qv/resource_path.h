#pragma once

#include <string>

namespace qv {

// The resource path stored for key in the process-wide table, or
// default_path when the key has none. Safe to call from any thread.
std::string resource_path(const std::string& key, const std::string& default_path);

} // namespace qv
