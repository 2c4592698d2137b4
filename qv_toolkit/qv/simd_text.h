#pragma once

#include <string>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace qv {

#if defined(__x86_64__) || defined(__i386__)
using simd128 = __m128i;
using simd256 = __m256i;
#else
struct alignas(16) simd128
{
    unsigned char bytes[16];
};
struct alignas(32) simd256
{
    unsigned char bytes[32];
};
#endif

// "0x" and the bytes in memory order as upper-case hex, four bytes per group
// and groups joined by ",0x"; a blank; then the unsigned 32-bit lanes in
// decimal joined by ",". A lane holding 1 shows as 0x01000000 on x86.
std::string simd_text(const simd128& v);
std::string simd_text(const simd256& v);

// "<label>: <text> ".
std::string labeled_simd_text(const char* label, const simd128& v);
std::string labeled_simd_text(const char* label, const simd256& v);

// Writes the text and a line end to standard output and flushes.
void print_simd_text(const simd128& v);
void print_simd_text(const simd256& v);

} // namespace qv
