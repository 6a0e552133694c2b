// Two-dimensional point and vector value type.
#pragma once

#include <cmath>

namespace engine {

/// A point or a vector in design pixels (y up).
struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float px, float py) : x(px), y(py) {}

    constexpr Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(const Vec2& o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(const Vec2& o) { x -= o.x; y -= o.y; return *this; }
    Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
    // Exact float comparison; use fuzzyEquals for computed coordinates that may differ by
    // rounding.
    constexpr bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(const Vec2& o) const { return !(*this == o); }

    float length() const { return std::sqrt(x * x + y * y); }
    // Saves the square root when only comparing distances: (3, 4) gives 25, to be compared with a
    // squared limit.
    constexpr float lengthSquared() const { return x * x + y * y; }
    float distance(const Vec2& o) const { return (*this - o).length(); }
    constexpr float dot(const Vec2& o) const { return x * o.x + y * o.y; }
    // Positive when o lies counterclockwise of this vector (y up): (1, 0) with (0, 1) gives 1,
    // swapped it gives -1.
    constexpr float cross(const Vec2& o) const { return x * o.y - y * o.x; }
    /// Unit vector in the same direction; the zero vector stays zero.
    Vec2 normalized() const
    {
        // The length check below keeps the zero vector from dividing by zero; (3, 4) becomes (0.6,
        // 0.8).
        float l = length();
        return l > 0.0f ? Vec2(x / l, y / l) : Vec2();
    }
    bool fuzzyEquals(const Vec2& o, float tolerance) const
    {
        // Each axis is tested on its own, so with tolerance 1 an offset of (1, 1) passes although
        // its distance is about 1.41.
        return std::fabs(x - o.x) <= tolerance && std::fabs(y - o.y) <= tolerance;
    }
};

inline constexpr Vec2 operator*(float s, const Vec2& v) { return v * s; }

using Point = Vec2;

} // namespace engine
