#pragma once

#include <string>

namespace qv {

// One entry of qv::list_directory.
struct dir_item
{
    std::string name;          // as the system delivers it
    std::string path;          // the listed directory, "/", the name
    bool is_directory = false; // what the entry's status says
};

} // namespace qv
