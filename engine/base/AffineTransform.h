// 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
#pragma once

#include "engine/base/Rect.h"
#include "engine/base/Vec2.h"

namespace engine {

/// Column-vector affine matrix [a c tx; b d ty; 0 0 1].
struct AffineTransform {
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f;
    float tx = 0.0f, ty = 0.0f;

    static constexpr AffineTransform identity() { return {}; }
    static AffineTransform translation(float x, float y) { return {1, 0, 0, 1, x, y}; }

    constexpr Vec2 applyToPoint(const Vec2& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    /// Applies only the linear part (for sizes and directions).
    constexpr Vec2 applyToVector(const Vec2& v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    /// Axis-aligned bounds of the transformed rectangle.
    Rect applyToRect(const Rect& r) const;
    /// this first, then other: concat(other).applyToPoint(p) == other.applyToPoint(applyToPoint(p)).
    AffineTransform concat(const AffineTransform& other) const;
    /// The inverse; a singular transform gives the identity.
    AffineTransform invert() const;
    bool isIdentity() const { return a == 1 && b == 0 && c == 0 && d == 1 && tx == 0 && ty == 0; }
};

} // namespace engine
