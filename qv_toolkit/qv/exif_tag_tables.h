#pragma once

#include <set>
#include <string_view>
#include <vector>

// Constant tag data of the ExifTool bridge. Built during static
// initialisation, before main() runs, and released at exit; every entry is a
// view of a string literal, so the tables never copy characters.

namespace qv {

// Lower-case file extensions (no dot) offered by the file dialog, in
// byte-wise ascending order.
extern const std::set<std::string_view> exif_supported_extensions;

// Tag names exiftool::filter_tags removes from a map read without groups,
// in strictly ascending byte order (so a binary search finds them).
extern const std::vector<std::string_view> exif_excluded_tags;

// ExifTool's file-system date tags.
extern const std::vector<std::string_view> exif_file_date_tags;

} // namespace qv
