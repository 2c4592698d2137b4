#pragma once

#include "qv/array.h"

#include <functional>
#include <string>
#include <vector>

namespace qv {

// Calls fn once per piece of text between delimiters, the last piece being
// the rest of the text (possibly empty). With count > 0 scanning stops after
// count cuts. Pieces are views into text; an empty text yields no piece.
void split(const std::string& text, char delimiter, const std::function<void(array<char>&)>& fn,
           int count = 0);

// The same pieces as strings; an empty text gives one empty string.
std::vector<std::string> split(const std::string& text, char delimiter, int count = 0);

} // namespace qv
