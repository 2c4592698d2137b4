/*
 * Each option takes the shared counter's next id, and options() builds a list by appending to a
 * copy.
 */
#include "qv/qt/option.h"

namespace qv::qt {

int next_id = 0;

option::option()
    : id(next_id++)
{
}

option_list options(option* first)
{
    return option_list{first};
}

option_list options(option_list list, option* next)
{
    list.push_back(next);
    return list;
}

} // namespace qv::qt
