/*
 * Parses flat declaration text into the selector map and writes the map back out as one Qt style
 * sheet string.
 */
#include "qv/qt/stylesheet.h"

#include "qv/split.h"

#include <QString>
#include <QWidget>

namespace qv::qt {

void stylesheet::set(const std::string& text)
{
    // operator[] creates the empty selector's map on first use; declarations already there stay
    // unless a new one has the same name.
    auto& declarations = rules[std::string()];
    split(text, ';', [&declarations](array<char>& piece) {
        const std::string declaration(piece.data, piece.length);
        // Only the first colon separates: values such as url(:/...) keep theirs.
        const std::vector<std::string> parts = split(declaration, ':', 1);
        if (parts.size() < 2 || parts[0].empty() || parts[1].empty())
            return;
        declarations[parts[0]] = parts[1];
    });
}

void stylesheet::apply(QWidget* widget) const
{
    std::string text;
    for (const auto& [selector, properties] : rules) {
        if (properties.empty())
            continue;
        // The empty selector sorts first in the map, so bare declarations lead the sheet and are
        // written without braces.
        if (!selector.empty())
            text += selector + "{";
        for (const auto& [name, value] : properties)
            text += name + ":" + value + ";";
        if (!selector.empty())
            text += "}\n";
    }
    widget->setStyleSheet(QString::fromUtf8(text.data(), static_cast<int>(text.size())));
}

} // namespace qv::qt
