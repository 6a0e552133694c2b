#pragma once
// Ear-clipping triangulation of a simple polygon given as a point list (either winding).

#include <vector>

namespace engine {

class Triangulator {
public:
    /// Indices into the given points, three per triangle, every triangle counter-clockwise.
    /// Collinear and repeated points are dropped; fewer than three usable points give no triangles.
    template <class Point>
    static std::vector<int> triangulate(const std::vector<Point>& points)
    {
        std::vector<double> xy;
        xy.reserve(points.size() * 2);
        for (const Point& p : points) {
            xy.push_back(static_cast<double>(p.x));
            xy.push_back(static_cast<double>(p.y));
        }
        return triangulateXY(xy);
    }

    /// The same over an interleaved x, y list.
    static std::vector<int> triangulateXY(const std::vector<double>& xy);
};

} // namespace engine
