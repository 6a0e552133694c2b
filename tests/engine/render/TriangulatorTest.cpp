// Ear clipping: the triangles cover the polygon exactly, whatever the winding, with collinear or repeated points.

#include "engine/render/Triangulator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Checks the triangulation by measuring it rather than by comparing index lists, so a different
// but valid split also passes. The triangles' signed areas must each be positive and must add up
// to the polygon's own area, found separately with the shoelace formula. Inputs with no area must
// give an empty list.
struct Pt {
    double x;
    double y;
};

double polygonArea(const std::vector<Pt>& p)
{
    double a = 0;
    // The remainder joins the last point to the first. A 10 x 10 square sums to 200 and gives area
    // 100; dropping the sign at the end makes clockwise input count the same.
    for (std::size_t i = 0; i < p.size(); ++i) {
        const Pt& u = p[i];
        const Pt& v = p[(i + 1) % p.size()];
        a += u.x * v.y - v.x * u.y;
    }
    return std::fabs(a) / 2;
}

// Positive when a, b, c run counter-clockwise with y upwards: (0,0), (10,0), (10,10) gives 50, and
// swapping two points gives -50.
double signedTriangleArea(const Pt& a, const Pt& b, const Pt& c)
{
    return ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) / 2;
}

struct Case {
    std::string name;
    std::vector<Pt> points;
    // Corners minus two, once collinear and repeated points are left out: the square with a
    // repeated corner has 5 points but 4 corners, so 2 triangles.
    std::size_t triangles;
};

TEST(TriangulatorTest, TrianglesCoverThePolygonCounterClockwise)
{
    const std::vector<Case> cases = {
        {"square ccw", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 2},
        {"square cw", {{0, 0}, {0, 10}, {10, 10}, {10, 0}}, 2},
        {"collinear points on the bottom edge", {{0, 0}, {5, 0}, {10, 0}, {10, 10}, {0, 10}}, 2},
        {"repeated corner", {{0, 0}, {10, 0}, {10, 0}, {10, 10}, {0, 10}}, 2},
        {"concave L", {{0, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 20}, {0, 20}}, 4},
        {"concave arrow cw", {{0, 0}, {5, 3}, {10, 0}, {5, 10}}, 2},
        {"plate-sized octagon", {{30, 0}, {170, 0}, {200, 30}, {200, 170}, {170, 200}, {30, 200}, {0, 170}, {0, 30}}, 6},
        {"cut piece with a point in the middle of the cut edge", {{100, 0}, {170, 0}, {200, 30}, {200, 170}, {170, 200}, {100, 200}, {100, 100}}, 4},
    };
    for (const Case& c : cases) {
        const std::vector<int> idx = engine::Triangulator::triangulate(c.points);
        // Stops on an incomplete triple, because the loop below reads three indices at a time.
        ASSERT_EQ(idx.size() % 3, 0u) << c.name;
        EXPECT_EQ(idx.size() / 3, c.triangles) << c.name;
        double covered = 0;
        for (std::size_t i = 0; i < idx.size(); i += 3) {
            const double a = signedTriangleArea(c.points[idx[i]], c.points[idx[i + 1]], c.points[idx[i + 2]]);
            EXPECT_GT(a, 0) << c.name << ": triangle " << i / 3 << " is not counter-clockwise";
            covered += a;
        }
        // A gap would lower the sum, and an overlap or a triangle outside the polygon would raise
        // it.
        EXPECT_NEAR(covered, polygonArea(c.points), 1e-6) << c.name;
    }
}

TEST(TriangulatorTest, DegenerateInputGivesNoTriangles)
{
    // In turn: no points, too few points, three on one line, and one point repeated four times.
    const std::vector<std::vector<Pt>> inputs = {{}, {{0, 0}, {1, 1}}, {{0, 0}, {5, 5}, {10, 10}}, {{1, 1}, {1, 1}, {1, 1}, {1, 1}}};
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        EXPECT_TRUE(engine::Triangulator::triangulate(inputs[i]).empty()) << "input " << i;
    }
}

} // namespace
