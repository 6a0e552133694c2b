// Dots as untextured quads; a dot keeps its size in design points whatever the transform's scale.

#include "engine/scene/DrawPoints.h"

namespace engine {

// Turns points into squares of two triangles each and sends them to the renderer as one untextured
// batch. The node holds points and size, while the colour is split over node colour and opacity;
// draw() joins these again and hands over to the static drawPoints(), which needs no node.
DrawPoints* DrawPoints::create(const std::vector<Vec2>& points, float pointSize, const Color4B& color)
{
    auto* node = new DrawPoints();
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    node->m_points = points;
    node->m_pointSize = pointSize;
    node->setColor(Color3B(color.r, color.g, color.b));
    node->setOpacity(color.a);
    node->autorelease();
    return node;
}

void DrawPoints::draw(Renderer& renderer, const AffineTransform& nodeToWorld)
{
    drawPoints(renderer, nodeToWorld, m_points, m_pointSize, Color4B(getColor(), getOpacity()));
}

void DrawPoints::drawPoints(Renderer& renderer, const AffineTransform& toWorld, const std::vector<Vec2>& points,
                            float pointSize, const Color4B& color)
{
    if (points.empty() || pointSize <= 0) {
        return;
    }
    std::vector<RenderVertex> vertices;
    std::vector<int> indices;
    vertices.reserve(points.size() * 4);
    indices.reserve(points.size() * 6);
    const float h = pointSize / 2.0f;
    for (const Vec2& p : points) {
        // Only the centre is transformed and the corners are offset afterwards: size 6 around a
        // mapped centre (10, 20) spans 7 to 13 and 17 to 23.
        const Vec2 c = toWorld.applyToPoint(p);
        const int base = static_cast<int>(vertices.size());
        vertices.push_back({Vec2(c.x - h, c.y - h), color, Vec2()});
        vertices.push_back({Vec2(c.x + h, c.y - h), color, Vec2()});
        vertices.push_back({Vec2(c.x - h, c.y + h), color, Vec2()});
        vertices.push_back({Vec2(c.x + h, c.y + h), color, Vec2()});
        // Both triangles share the edge between corners 1 and 2; the second point gives 4, 5, 6,
        // 6, 5, 7.
        indices.insert(indices.end(), {base, base + 1, base + 2, base + 2, base + 1, base + 3});
    }
    renderer.drawTriangles(nullptr, vertices, indices, BlendMode::Straight);
}

} // namespace engine
