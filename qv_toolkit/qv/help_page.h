#pragma once

#include <QString>

namespace qv {

// Writes the help page for the interface language (path_template holds %1
// for the language code, falling back to "en") as an HTML file into the
// user's own cache folder and opens it in the default browser.
void open_help_page(const QString& path_template);

// Writes text (UTF-8) whole as file_name into the user's own cache folder,
// readable and writable by this user only, and opens it in the default
// browser. file_name must be a plain name: one with a folder part is refused.
// Nothing is opened when the page could not be written; a warning says why.
// Returns whether the page was written and handed over.
bool open_page_in_browser(const QString& file_name, const QString& text);

} // namespace qv
