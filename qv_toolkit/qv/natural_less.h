#pragma once

#include <QString>

namespace qv {

// Natural-order less-than: runs of decimal digits compare by their value
// (leading zeros aside, of any length), everything else by UTF-16 code unit,
// case included. "file2" < "file10"; "a007" and "a7" are equal.
bool natural_less(const QString& a, const QString& b);

} // namespace qv
