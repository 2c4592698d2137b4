#pragma once

#include <QString>

class QWidget;

namespace qv::qt {

// Merges rules of the form "name:value;" into the widget's style sheet: a rule
// whose name is already there replaces the old rule in place, a new one is
// appended. Appends a closing ";" to rules when it is missing. When the first
// rule that is found already reads the same, the sheet is left untouched.
void merge_style(QWidget* widget, QString& rules);

} // namespace qv::qt
