/*
 * Keeps the path table in a function-local static, built once on first use, and reads it only
 * while holding its mutex.
 */
#include "qv/resource_path.h"

#include <map>
#include <mutex>

namespace qv {

namespace {

struct resource_table
{
    std::mutex mutex;
    std::map<std::string, std::string> paths;
};

resource_table& table()
{
    // Built on the first call, so lookups made while other statics initialize still find it ready.
    static resource_table instance;
    return instance;
}

} // namespace

std::string resource_path(const std::string& key, const std::string& default_path)
{
    resource_table& t = table();
    std::lock_guard<std::mutex> lock(t.mutex);
    const auto found = t.paths.find(key);
    return found == t.paths.end() ? default_path : found->second;
}

} // namespace qv
