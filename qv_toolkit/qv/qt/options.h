#pragma once

#include "qv/qt/option.h"

namespace qv::qt {

// The process-wide option objects, built at start-up in this order (ids 0 to
// 28). Set a value, then pass the object's address to cell::set.
extern option_ints margin; // top, right, bottom, left
extern option_int margin_top;
extern option_int margin_bottom;
extern option_int margin_left;
extern option_int margin_right;
extern option_ints padding; // top, right, bottom, left
extern option_int padding_top;
extern option_int padding_bottom;
extern option_int padding_left;
extern option_int padding_right;
extern option_int width;
extern option_int height;
extern option_ints size; // width, height
extern option_string style;
extern option_string background;
extern option_flag no_background;
extern option_int row_height;
extern option_int row_span;
extern option_int column_span;
extern option_int column_width;
extern option_flag hidden;
extern option_flag disabled;
extern option_int cell_width;
extern option_flag line_break;
extern option_int offset_x;
extern option_int offset_y;
extern option_ints offset; // x, y
extern option_flag fixed_size;
extern option_flag fixed_cell_size;

} // namespace qv::qt
