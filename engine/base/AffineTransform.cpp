// Affine transform arithmetic.
#include "engine/base/AffineTransform.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Maps rectangles through a transform, chains two transforms and inverts one, each returning a new
// value and leaving its operands unchanged. A rotated rectangle is no longer axis-aligned, so
// applyToRect spans the extremes of all four mapped corners.
Rect AffineTransform::applyToRect(const Rect& r) const
{
    Vec2 p[4] = {applyToPoint({r.getMinX(), r.getMinY()}), applyToPoint({r.getMaxX(), r.getMinY()}),
                 applyToPoint({r.getMinX(), r.getMaxY()}), applyToPoint({r.getMaxX(), r.getMaxY()})};
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (const Vec2& q : p) {
        minX = std::min(minX, q.x);
        maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y);
        maxY = std::max(maxY, q.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

AffineTransform AffineTransform::concat(const AffineTransform& o) const
{
    // Result = o * this (apply this first).
    return {o.a * a + o.c * b,       o.b * a + o.d * b,       o.a * c + o.c * d,
            o.b * c + o.d * d,       o.a * tx + o.c * ty + o.tx, o.b * tx + o.d * ty + o.ty};
}

AffineTransform AffineTransform::invert() const
{
    float det = a * d - b * c;
    if (det == 0.0f || !std::isfinite(det)) {
        return identity();
    }
    float inv = 1.0f / det;
    // With a = d = 2, tx = 6 and the rest 0, det is 4 and the inverse has a = d = 0.5, tx = -3: x
    // = 1 maps to 8 and back to 1.
    return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
}

} // namespace engine
