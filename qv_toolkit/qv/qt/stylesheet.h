#pragma once

#include <map>
#include <string>

class QWidget;

namespace qv::qt {

// A style sheet kept as selector -> property -> value, written back sorted and
// without duplicate properties. The empty selector holds bare declarations.
class stylesheet
{
public:
    // Reads a flat declaration list ("name:value;name:value") into the empty
    // selector's rule; later values win, nothing is trimmed.
    void set(const std::string& text);
    // Writes the whole model as the widget's style sheet.
    void apply(QWidget* widget) const;

    std::map<std::string, std::map<std::string, std::string>> rules;
};

} // namespace qv::qt
