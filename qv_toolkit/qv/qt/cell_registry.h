#pragma once

#include <map>

class QWidget;

namespace qv::qt {

class cell;

// From each placed content widget to its cell inside its layout. A layout
// takes its entries with it when it goes, so a lookup never reaches a cell of
// a layout that no longer exists.
extern std::map<QWidget*, cell*> cell_registry;

// The cell whose click handler runs or ran last; null when that cell's layout
// is gone.
extern cell* current_cell;

// The registered cell of a widget, or null.
cell* registered_cell(QWidget* widget);

} // namespace qv::qt
