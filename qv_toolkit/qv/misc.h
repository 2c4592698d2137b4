#pragma once

#include "qv/dir_item.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace qv {

// Sleeps for the whole seconds in the argument; the fraction is dropped.
// Signals do not cut the sleep short.
void sleep(double seconds);

// One or two UTF-16 units, then zeros: reads as a zero-terminated string.
// Surrogates and values above U+10FFFF give no units.
std::array<char16_t, 3> code_point_to_utf16(uint32_t code_point);

// The UTF-8 bytes packed first byte lowest; unused bytes are 0.
// Values above U+10FFFF give 0.
uint32_t code_point_to_utf8(uint32_t code_point);

// Decode one character and move the cursor past it. Truncated or invalid
// input gives 0 and leaves the cursor where it was. `available` counts the
// bytes (units) from the cursor to the end of the text.
uint32_t utf8_to_unicode_character(const uint8_t*& cursor, size_t available);
// A high surrogate followed by anything but a low surrogate fails QV_ASSERT.
uint32_t utf16_to_unicode_character(char16_t*& ptr, size_t available);

// MurmurHash3, x86 32-bit variant; blocks are read as little-endian words
// whatever the machine's byte order.
uint32_t murmur_hash3_32(const void* data, size_t length, uint32_t seed);

// printf-style formatting into `buffer_size` characters; a longer result is
// cut at that size, a formatting error gives the empty string.
std::string string_printf(size_t buffer_size, const char* format, ...)
    __attribute__((format(printf, 2, 3)));

// strftime of the local time of `seconds` since 1970 UTC (0 meaning now).
// A result that needs 100 bytes or more, or a time that cannot be converted,
// gives the empty string.
std::string time_to_string(const int32_t& seconds, const std::string& format);

// The working directory, or the empty string when it cannot be read.
std::string current_directory();

// The entries of a directory in the order the system delivers them, without
// "." and ".."; an empty list when it cannot be opened.
std::vector<dir_item> list_directory(std::string directory);

// Reads yy-mm-dd, dd.mm.yy, mm/dd/yy and their four-digit-year forms
// (yyyy-mm-dd, dd.mm.yyyy, mm/dd/yyyy) leniently, as 01:00 local standard
// time, and returns seconds since 1970 UTC. Dates before 1970 or past the
// 32-bit range give -1. A field that cannot be converted throws
// std::invalid_argument or std::out_of_range.
int32_t parse_date(const std::string& text);

} // namespace qv
