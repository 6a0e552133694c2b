// Textured polygons: the plate pictures and their cut pieces.

#include "engine/scene/PolygonNode.h"

#include "engine/render/Triangulator.h"

#include <algorithm>

namespace engine {

PolygonNode* PolygonNode::create(const std::vector<Vec2>& points, Texture2D* texture)
{
    auto* node = new PolygonNode();
    if (!node->initWithPointsAndTexture(points, texture)) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

bool PolygonNode::initWithPointsAndTexture(const std::vector<Vec2>& points, Texture2D* texture)
{
    if (!Node::init() || points.size() < 3) {
        return false;
    }
    m_points = points;
    m_triangles = Triangulator::triangulate(m_points);
    setTexture(texture);
    return true;
}

void PolygonNode::setTexture(Texture2D* texture)
{
    if (texture != nullptr) {
        texture->setAliasTexParameters();
    }
    m_texture = texture;
}

void PolygonNode::draw(Renderer& renderer, const AffineTransform& nodeToWorld)
{
    if (!m_texture || m_triangles.empty()) {
        return;
    }
    // Both coordinates divide by the width, as the plate art is laid out for.
    const float texW = static_cast<float>(m_texture->getPixelsWide());
    const bool premultiplied = m_texture->hasPremultipliedAlpha();
    Color4B color(getColor(), getOpacity());
    if (premultiplied) {
        color.r = static_cast<std::uint8_t>(color.r * color.a / 255);
        color.g = static_cast<std::uint8_t>(color.g * color.a / 255);
        color.b = static_cast<std::uint8_t>(color.b * color.a / 255);
    }
    m_vertices.resize(m_points.size());
    for (std::size_t i = 0; i < m_points.size(); ++i) {
        const Vec2& p = m_points[i];
        // SDL has no wrap mode for geometry; clamping the coordinates is the clamp-to-edge.
        const Vec2 uv(std::clamp(p.x / texW, 0.0f, 1.0f), std::clamp(1.0f - p.y / texW, 0.0f, 1.0f));
        m_vertices[i] = {nodeToWorld.applyToPoint(p), color, uv};
    }
    renderer.drawTriangles(m_texture.get(), m_vertices, m_triangles,
                           premultiplied ? BlendMode::Premultiplied : BlendMode::Straight);
}

} // namespace engine
