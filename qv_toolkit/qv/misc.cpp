#include "qv/misc.h"

#include "qv/assert.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <limits>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qv {

void sleep(double seconds)
{
    // Written so that NaN also returns at once.
    if (!(seconds >= 1.0))
        return;
    // Keep the conversion to time_t defined for absurdly large values.
    constexpr double longest = 9.0e18;
    timespec wanted{};
    wanted.tv_sec = static_cast<time_t>(seconds < longest ? seconds : longest);
    timespec remaining{};
    while (nanosleep(&wanted, &remaining) == -1 && errno == EINTR)
        wanted = remaining;
}

std::array<char16_t, 3> code_point_to_utf16(uint32_t code_point)
{
    std::array<char16_t, 3> units{};
    if (code_point <= 0xD7FF || (code_point >= 0xE000 && code_point <= 0xFFFF)) {
        units[0] = static_cast<char16_t>(code_point);
    } else if (code_point >= 0x10000 && code_point <= 0x10FFFF) {
        const uint32_t offset = code_point - 0x10000;
        units[0] = static_cast<char16_t>((offset >> 10) + 0xD800);
        units[1] = static_cast<char16_t>((offset & 0x3FF) + 0xDC00);
    }
    return units;
}

uint32_t code_point_to_utf8(uint32_t c)
{
    if (c < 0x80)
        return c;
    if (c < 0x800)
        return (0xC0 | (c >> 6)) | (0x80 | (c & 0x3F)) << 8;
    if (c < 0x10000)
        return (0xE0 | (c >> 12)) | (0x80 | ((c >> 6) & 0x3F)) << 8 | (0x80 | (c & 0x3F)) << 16;
    if (c > 0x10FFFF)
        return 0;
    return (0xF0 | (c >> 18)) | (0x80 | ((c >> 12) & 0x3F)) << 8 | (0x80 | ((c >> 6) & 0x3F)) << 16
        | (0x80 | (c & 0x3F)) << 24;
}

uint32_t utf8_to_unicode_character(const uint8_t*& cursor, size_t available)
{
    if (available == 0)
        return 0;
    const uint32_t lead = cursor[0];
    if (lead < 0x80) {
        cursor += 1;
        return lead;
    }
    // Continuation bytes are taken as they come, seven bits each; valid
    // input has the top two bits 10, so this equals the usual six bits.
    if (lead >= 0xC0 && lead <= 0xDF) {
        if (available < 2)
            return 0;
        const uint32_t c = (lead & 0x1F) * 64 + (cursor[1] & 0x7F);
        cursor += 2;
        return c;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        if (available < 3)
            return 0;
        const uint32_t c = ((lead & 0x0F) * 64 + (cursor[1] & 0x7F)) * 64 + (cursor[2] & 0x7F);
        cursor += 3;
        return c;
    }
    if (lead >= 0xF0 && lead <= 0xF7) {
        if (available < 4)
            return 0;
        const uint32_t c =
            (((lead & 0x0F) * 64 + (cursor[1] & 0x7F)) * 64 + (cursor[2] & 0x7F)) * 64 + (cursor[3] & 0x7F);
        cursor += 4;
        return c;
    }
    return 0;
}

uint32_t utf16_to_unicode_character(char16_t*& ptr, size_t available)
{
    if (available == 0)
        return 0;
    const uint32_t unit = ptr[0];
    if (unit < 0xD800 || unit > 0xDBFF) {
        ptr += 1;
        return unit;
    }
    if (available < 2)
        return 0;
    QV_ASSERT(0xDC00<=ptr[1]&&ptr[1]<=0xDFFF);
    const uint32_t c = 0x10000 + ((unit & 0x3FF) << 10 | (ptr[1] & 0x3FF));
    ptr += 2;
    return c;
}

namespace {

uint32_t rotate_left(uint32_t x, int r)
{
    return (x << r) | (x >> (32 - r));
}

uint32_t final_mix(uint32_t h)
{
    h ^= h >> 16;
    h *= 0x85EBCA6B;
    h ^= h >> 13;
    h *= 0xC2B2AE35;
    h ^= h >> 16;
    return h;
}

} // namespace

uint32_t murmur_hash3_32(const void* data, size_t length, uint32_t seed)
{
    constexpr uint32_t c1 = 0xCC9E2D51;
    constexpr uint32_t c2 = 0x1B873593;
    const auto* bytes = static_cast<const uint8_t*>(data);
    const size_t block_count = length / 4;
    uint32_t h = seed;

    for (size_t i = 0; i < block_count; ++i) {
        const uint8_t* b = bytes + i * 4;
        uint32_t k = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
        k *= c1;
        k = rotate_left(k, 15);
        k *= c2;
        h ^= k;
        h = rotate_left(h, 13);
        h = h * 5 + 0xE6546B64;
    }

    const uint8_t* tail = bytes + block_count * 4;
    uint32_t k = 0;
    switch (length & 3) {
    case 3:
        k ^= uint32_t(tail[2]) << 16;
        [[fallthrough]];
    case 2:
        k ^= uint32_t(tail[1]) << 8;
        [[fallthrough]];
    case 1:
        k ^= tail[0];
        k *= c1;
        k = rotate_left(k, 15);
        k *= c2;
        h ^= k;
    }

    h ^= static_cast<uint32_t>(length);
    return final_mix(h);
}

std::string string_printf(size_t buffer_size, const char* format, ...)
{
    std::string text(buffer_size, '\0');
    va_list args;
    va_start(args, format);
    // The string keeps room for its terminating zero past size(), so the
    // whole of buffer_size is usable for text.
    const int count = std::vsnprintf(&text[0], buffer_size + 1, format, args);
    va_end(args);
    if (count < 0)
        return {};
    // vsnprintf reports the length it would have needed, not what it wrote.
    text.resize(static_cast<size_t>(count) < buffer_size ? static_cast<size_t>(count) : buffer_size);
    return text;
}

std::string time_to_string(const int32_t& seconds, const std::string& format)
{
    time_t when = seconds;
    if (when == 0)
        when = std::time(nullptr);
    tm local{};
    if (!localtime_r(&when, &local))
        return {};
    char buffer[100];
    // strftime gives 0 both for an empty result and for one that did not fit;
    // either way the buffer holds nothing worth returning.
    const size_t length = std::strftime(buffer, sizeof buffer, format.c_str(), &local);
    return std::string(buffer, length);
}

std::string current_directory()
{
    std::string path(256, '\0');
    for (;;) {
        if (getcwd(&path[0], path.size() + 1)) {
            path.resize(path.find('\0'));
            return path;
        }
        if (errno != ERANGE || path.size() > (size_t(1) << 24))
            return {};
        path.resize(path.size() * 2);
    }
}

std::vector<dir_item> list_directory(std::string directory)
{
    std::vector<dir_item> items;
    // The root is the one folder whose trailing "/" cannot go.
    const bool root = directory == "/";
    if (!root && !directory.empty() && directory.back() == '/')
        directory.pop_back();

    DIR* dir = opendir(directory.c_str());
    if (!dir)
        return items;
    const std::string prefix = root ? directory : directory + "/";
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        dir_item item;
        item.name = name;
        item.path = prefix + name;
        // An entry whose status cannot be read (a dangling link, a race with
        // a delete) is still an entry; it is listed as no directory.
        struct stat status {};
        item.is_directory = ::stat(item.path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
        items.push_back(std::move(item));
    }
    closedir(dir);
    return items;
}

namespace {

// Anything but digits and "-" counts as a blank; a field with neither is 0.
// std::stoi then reads what is left and throws for a lone "-".
int lenient_field(const std::string& text, size_t position, size_t length)
{
    std::string field = text.substr(position, length);
    bool has_number = false;
    for (char& c : field) {
        if ((c >= '0' && c <= '9') || c == '-')
            has_number = true;
        else
            c = ' ';
    }
    return has_number ? std::stoi(field) : 0;
}

int full_year(int two_digit_year)
{
    return two_digit_year < 70 ? 2000 + two_digit_year : 1900 + two_digit_year;
}

// day.month.year or month/day/year, told by the characters at 2 and 5; the
// year runs from 6 to the end. Any other text leaves the fields alone.
void read_dotted_or_slashed(const std::string& text, int& day, int& month, int& year)
{
    const size_t year_length = text.size() - 6;
    if (text[2] == '.') {
        if (text[5] == '.') {
            day = lenient_field(text, 0, 2);
            month = lenient_field(text, 3, 2);
            year = lenient_field(text, 6, year_length);
        }
    } else if (text[2] == '/' && text[5] == '/') {
        month = lenient_field(text, 0, 2);
        day = lenient_field(text, 3, 2);
        year = lenient_field(text, 6, year_length);
    }
}

} // namespace

int32_t parse_date(const std::string& text)
{
    int day = 0;
    int month = 0;
    int year = 0;

    if (text.size() == 8) {
        // A dash at 2 decides for year-month-day even when 5 does not agree.
        if (text[2] == '-') {
            if (text[5] == '-') {
                year = lenient_field(text, 0, 2);
                month = lenient_field(text, 3, 2);
                day = lenient_field(text, 6, 2);
            }
        } else {
            read_dotted_or_slashed(text, day, month, year);
        }
        year = full_year(year);
    } else if (text.size() == 10) {
        if (text[4] == '-' && text[7] == '-') {
            year = lenient_field(text, 0, 4);
            month = lenient_field(text, 5, 2);
            day = lenient_field(text, 8, 2);
        } else {
            read_dotted_or_slashed(text, day, month, year);
        }
    }

    tm local{};
    local.tm_sec = 0;
    local.tm_min = 0;
    local.tm_hour = 1;
    local.tm_mday = day;
    local.tm_mon = month - 1;
    local.tm_year = year - 1900;
    local.tm_isdst = 0;
    const time_t result = std::mktime(&local);
    // Times before 1970 count as failures, so that an unreadable date gives
    // -1 and never a far-past number; past 2038 the value no longer fits.
    if (result < 0 || result > std::numeric_limits<int32_t>::max())
        return -1;
    return static_cast<int32_t>(result);
}

} // namespace qv
