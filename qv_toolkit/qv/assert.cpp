#include "qv/assert.h"

namespace qv {

namespace {

// This file's own path tells where the source tree lies, whatever folder it
// was checked out to: strip its known tail and the rest is the root prefix.
std::string source_root()
{
    const std::string here = __FILE__;
    const std::string tail = "qv_toolkit/qv/assert.cpp";
    if (here.size() >= tail.size() && here.compare(here.size() - tail.size(), tail.size(), tail) == 0)
        return here.substr(0, here.size() - tail.size());
    return {};
}

std::string relative_source_path(const char* file)
{
    static const std::string root = source_root();
    std::string path = file ? file : "";
    if (!root.empty() && path.compare(0, root.size(), root) == 0)
        path.erase(0, root.size());
    else if (path.compare(0, 2, "./") == 0)
        path.erase(0, 2);
    const auto slash = path.find_last_of('/');
    const auto dot = path.find_last_of('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash + 1))
        path.erase(dot);
    return path;
}

} // namespace

std::string assert_failure_text(const char* condition, const char* file, int line, const char* function)
{
    std::string text = "assert \"";
    text += condition;
    text += "\" failed at ";
    text += relative_source_path(file);
    text += ':';
    text += std::to_string(line);
    text += " in ";
    text += function;
    text += '\n';
    return text;
}

} // namespace qv
