#pragma once

#include <cstdint>

namespace qv {

// A colour as 0xAARRGGBB; its bytes lie in memory as blue, green, red, alpha.
// Default: opaque black.
struct pixel_argb
{
    constexpr pixel_argb() = default;
    constexpr pixel_argb(std::uint32_t argb)
        : b(static_cast<std::uint8_t>(argb)),
          g(static_cast<std::uint8_t>(argb >> 8)),
          r(static_cast<std::uint8_t>(argb >> 16)),
          a(static_cast<std::uint8_t>(argb >> 24))
    {
    }

    constexpr std::uint32_t value() const
    {
        return (std::uint32_t(a) << 24) | (std::uint32_t(r) << 16) | (std::uint32_t(g) << 8) | std::uint32_t(b);
    }
    constexpr bool operator==(const pixel_argb& other) const { return value() == other.value(); }
    constexpr bool operator!=(const pixel_argb& other) const { return !(*this == other); }

    std::uint8_t b = 0;
    std::uint8_t g = 0;
    std::uint8_t r = 0;
    std::uint8_t a = 0xFF;
};

static_assert(sizeof(pixel_argb) == 4, "four bytes, as in an ARGB32 image on a little-endian machine");

} // namespace qv
