/*
 * Empty base main window; construction passes straight to QMainWindow.
 */
#include "qv/main_window.h"

namespace qv {

main_window::main_window(QWidget* parent, Qt::WindowFlags flags)
    : QMainWindow(parent, flags)
{
}

main_window::~main_window() = default;

} // namespace qv
