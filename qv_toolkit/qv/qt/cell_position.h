#pragma once

#include <cstdint>

namespace qv::qt {

// A grid position, ordered by row, then by column.
struct cell_position
{
    int column = 0;
    int row = 0;

    int64_t key() const { return static_cast<int64_t>(row) * (int64_t(1) << 32) + column; }
    bool operator<(const cell_position& other) const { return key() < other.key(); }
    bool operator==(const cell_position& other) const { return column == other.column && row == other.row; }
};

} // namespace qv::qt
