#pragma once

#include <QString>

#include <vector>

namespace qv::qt {

// Hands out option ids in construction order, from 0.
extern int next_id;

// A cell setting passed to cell::set. The process-wide option objects are the
// only ones a cell knows; each takes the next id when it is built. Options are
// not copied, so an id always names one object of one kind.
struct option
{
    option();
    option(const option&) = delete;
    option& operator=(const option&) = delete;

    bool is(int other) const { return id == other; }

    int id;
};

struct option_int : option
{
    int value = 0;
};

// Four entries (top, right, bottom, left) or two (width, height or x, y).
struct option_ints : option
{
    explicit option_ints(int count) : value(static_cast<size_t>(count), 0) {}
    std::vector<int> value;
};

struct option_string : option
{
    QString value;
};

struct option_flag : option
{
};

using option_list = std::vector<option*>;

// A list holding one option, and a list with one more option at its end.
option_list options(option* first);
option_list options(option_list list, option* next);

} // namespace qv::qt
