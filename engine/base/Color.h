// Colour value types: 8-bit RGB for node tints, 8-bit RGBA for coloured layers and clears.
#pragma once

#include <cstdint>

namespace engine {

/// An opaque colour, 0..255 per channel.
struct Color3B {
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;

    constexpr Color3B() = default;
    constexpr Color3B(std::uint8_t cr, std::uint8_t cg, std::uint8_t cb) : r(cr), g(cg), b(cb) {}
    constexpr bool operator==(const Color3B& o) const { return r == o.r && g == o.g && b == o.b; }
    constexpr bool operator!=(const Color3B& o) const { return !(*this == o); }

    static const Color3B WHITE;
    static const Color3B BLACK;
};

/// A colour with alpha, 0..255 per channel.
struct Color4B {
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;
    std::uint8_t a = 255;

    constexpr Color4B() = default;
    constexpr Color4B(std::uint8_t cr, std::uint8_t cg, std::uint8_t cb, std::uint8_t ca) : r(cr), g(cg), b(cb), a(ca) {}
    constexpr Color4B(const Color3B& c, std::uint8_t ca) : r(c.r), g(c.g), b(c.b), a(ca) {}
    constexpr bool operator==(const Color4B& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    constexpr bool operator!=(const Color4B& o) const { return !(*this == o); }
};

inline constexpr Color3B Color3B::WHITE{255, 255, 255};
inline constexpr Color3B Color3B::BLACK{0, 0, 0};

} // namespace engine
