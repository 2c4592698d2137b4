/*
 * Formats 128-bit and 256-bit vectors as their bytes in hex, four to a group, followed by each
 * 32-bit lane in decimal. The print helpers write that text as one line to standard output while
 * holding a console_lock.
 */
#include "qv/simd_text.h"

#include "qv/console_lock.h"

#include <cstdint>
#include <cstring>
#include <iostream>

namespace qv {

namespace {

std::string vector_text(const unsigned char* bytes, std::size_t size)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(100);
    for (std::size_t i = 0; i < size; ++i) {
        if (i % 4 == 0)
            text += i == 0 ? "0x" : ",0x";
        // Hex follows memory order, so the bytes 01 02 03 04 print as 0x01020304.
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 0x0F];
    }
    text += ' ';
    for (std::size_t i = 0; i < size; i += 4) {
        std::uint32_t lane = 0;
        // memcpy reads the lane in host byte order, so on a little-endian host those same bytes
        // give 67305985.
        std::memcpy(&lane, bytes + i, sizeof lane);
        if (i != 0)
            text += ',';
        text += std::to_string(lane);
    }
    return text;
}

template<typename V>
std::string text_of(const V& v)
{
    static_assert(sizeof(V) == 16 || sizeof(V) == 32, "a 128-bit or 256-bit vector");
    unsigned char bytes[sizeof(V)];
    std::memcpy(bytes, &v, sizeof(V));
    return vector_text(bytes, sizeof(V));
}

void print_line(const std::string& text)
{
    console_lock lock;
    std::cout << text << '\n';
    std::cout.flush();
}

} // namespace

std::string simd_text(const simd128& v)
{
    return text_of(v);
}

std::string simd_text(const simd256& v)
{
    return text_of(v);
}

std::string labeled_simd_text(const char* label, const simd128& v)
{
    // Label, colon and text, with a trailing space so consecutive pieces stay apart.
    return std::string(label) + ": " + simd_text(v) + " ";
}

std::string labeled_simd_text(const char* label, const simd256& v)
{
    return std::string(label) + ": " + simd_text(v) + " ";
}

void print_simd_text(const simd128& v)
{
    print_line(simd_text(v));
}

void print_simd_text(const simd256& v)
{
    print_line(simd_text(v));
}

} // namespace qv
