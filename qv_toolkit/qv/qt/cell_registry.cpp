/*
 * Global widget-to-cell map and current cell, shared by every layout.
 */
#include "qv/qt/cell_registry.h"

namespace qv::qt {

std::map<QWidget*, cell*> cell_registry;
cell* current_cell = nullptr;

cell* registered_cell(QWidget* widget)
{
    const auto found = cell_registry.find(widget);
    return found == cell_registry.end() ? nullptr : found->second;
}

} // namespace qv::qt
