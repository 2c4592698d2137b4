#pragma once

#include <QString>

namespace qv {

// Reads a file or resource whole and decodes it as UTF-8 up to the first
// zero byte. False when it cannot be opened; *text is then left alone.
bool read_utf8_text(const QString& path, QString* text);

} // namespace qv
