/*
 * Defines the process-wide option objects. Globals of one translation unit are built top to
 * bottom, and next_id is initialized with a constant, so it is already 0 before any of them runs;
 * their ids therefore rise in the order written here.
 */
#include "qv/qt/options.h"

namespace qv::qt {

// One translation unit, so the ids follow this order.
option_ints margin(4);
option_int margin_top;
option_int margin_bottom;
option_int margin_left;
option_int margin_right;
option_ints padding(4);
option_int padding_top;
option_int padding_bottom;
option_int padding_left;
option_int padding_right;
option_int width;
option_int height;
option_ints size(2);
option_string style;
option_string background;
option_flag no_background;
option_int row_height;
option_int row_span;
option_int column_span;
option_int column_width;
option_flag hidden;
option_flag disabled;
option_int cell_width;
option_flag line_break;
option_int offset_x;
option_int offset_y;
option_ints offset(2);
option_flag fixed_size;
option_flag fixed_cell_size;

} // namespace qv::qt
