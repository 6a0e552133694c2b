// Ear clipping: repeatedly cut off a convex corner whose triangle holds no other corner.

#include "engine/render/Triangulator.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Splits a polygon's outline into triangles by ear clipping and returns them as indices into the
// caller's points. The outline becomes a ring of indices in counter-clockwise order, is cleared of
// corners that add no area, and then loses a corner per pass, usually with a triangle added to the
// result. Only the ring shrinks and the points never move, so indices stay valid to the end. One
// tolerance, derived from the size of the coordinates, decides throughout what counts as flat.
struct P {
    double x;
    double y;
};

// Twice the signed area of a, b, c, positive when the path turns left at b. For (0,0), (2,0),
// (0,2) it is 2*2 - 0*0 = 4; swapping b and c gives -4.
double cross(P a, P b, P c)
{
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// Inclusive of the edges, so a corner lying on the ear's border blocks the ear.
bool insideTriangle(P p, P a, P b, P c, double eps)
{
    return cross(a, b, p) >= -eps && cross(b, c, p) >= -eps && cross(c, a, p) >= -eps;
}

} // namespace

std::vector<int> Triangulator::triangulateXY(const std::vector<double>& xy)
{
    std::vector<int> result;
    const int n = static_cast<int>(xy.size() / 2);
    if (n < 3) {
        return result;
    }
    auto at = [&](int i) { return P{xy[2 * i], xy[2 * i + 1]}; };

    // The shoelace sum gives twice the signed area, and its sign tells the winding.
    double area = 0.0;
    double extent = 0.0;
    for (int i = 0; i < n; ++i) {
        const P a = at(i);
        const P b = at((i + 1) % n);
        area += a.x * b.y - b.x * a.y;
        extent = std::max({extent, std::fabs(a.x), std::fabs(a.y)});
    }
    // Tolerance scaled to the polygon so metres and pixels behave alike.
    const double eps = 1e-9 * std::max(1.0, extent * extent);

    std::vector<int> ring;
    ring.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        // A clockwise outline is walked backwards, so the tests below can take a positive cross
        // product as a convex corner.
        ring.push_back(area >= 0.0 ? i : n - 1 - i);
    }

    auto dropDegenerate = [&]() {
        bool changed = true;
        while (changed && ring.size() >= 3) {
            changed = false;
            for (std::size_t i = 0; i < ring.size() && ring.size() >= 3; ++i) {
                const std::size_t count = ring.size();
                const P prev = at(ring[(i + count - 1) % count]);
                const P cur = at(ring[i]);
                const P next = at(ring[(i + 1) % count]);
                const bool repeated = std::fabs(cur.x - next.x) <= eps && std::fabs(cur.y - next.y) <= eps;
                // A straight-through corner adds no area; a spike that folds back does not either.
                if (repeated || std::fabs(cross(prev, cur, next)) <= eps) {
                    ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
                    changed = true;
                    // Start over after each removal: the neighbours now meet directly, which can
                    // make one of them flat in turn.
                    break;
                }
            }
        }
    };

    dropDegenerate();
    while (ring.size() > 3) {
        const std::size_t count = ring.size();
        bool clipped = false;
        for (std::size_t i = 0; i < count; ++i) {
            const int ia = ring[(i + count - 1) % count];
            const int ib = ring[i];
            const int ic = ring[(i + 1) % count];
            const P a = at(ia);
            const P b = at(ib);
            const P c = at(ic);
            if (cross(a, b, c) <= eps) {
                continue;
            }
            bool blocked = false;
            for (std::size_t j = 0; j < count && !blocked; ++j) {
                const int k = ring[j];
                if (k == ia || k == ib || k == ic) {
                    continue;
                }
                const P q = at(k);
                // An outline may pass through the same point twice. Without this exception the
                // inclusive border test would let such a twin block the ear at its own corner.
                const bool sharesCorner = (q.x == a.x && q.y == a.y) || (q.x == b.x && q.y == b.y) ||
                                          (q.x == c.x && q.y == c.y);
                blocked = !sharesCorner && insideTriangle(q, a, b, c, eps);
            }
            if (blocked) {
                continue;
            }
            result.insert(result.end(), {ia, ib, ic});
            ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
            break;
        }
        if (!clipped) {
            // Self-touching or crossing outlines have no clean ear: cut the most convex corner so we always finish.
            std::size_t best = 0;
            double bestCross = -1e300;
            for (std::size_t i = 0; i < count; ++i) {
                const double c = cross(at(ring[(i + count - 1) % count]), at(ring[i]), at(ring[(i + 1) % count]));
                if (c > bestCross) {
                    bestCross = c;
                    best = i;
                }
            }
            // When even the best corner is flat or reflex, it goes without a triangle. Either way
            // the ring loses an entry, so the loop ends.
            if (bestCross > eps) {
                result.insert(result.end(), {ring[(best + count - 1) % count], ring[best], ring[(best + 1) % count]});
            }
            ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(best));
        }
        dropDegenerate();
    }
    if (ring.size() == 3 && cross(at(ring[0]), at(ring[1]), at(ring[2])) > eps) {
        result.insert(result.end(), {ring[0], ring[1], ring[2]});
    }
    return result;
}

} // namespace engine
