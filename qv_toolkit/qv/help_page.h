#pragma once

#include <QString>

namespace qv {

// Writes the help page for the interface language (path_template holds %1
// for the language code, falling back to "en") as an HTML file into the
// user's own cache folder and opens it in the default browser.
void open_help_page(const QString& path_template);

} // namespace qv
