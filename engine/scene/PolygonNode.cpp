// Textured polygons: the plate pictures and their cut pieces.

#include "engine/scene/PolygonNode.h"

#include "engine/render/TexturedQuad.h"
#include "engine/render/Triangulator.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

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

namespace {

/// Bounds past which a baked picture would cost more memory than it saves: such polygons draw as triangles.
constexpr int kMaxBakedSide = 2048;

} // namespace

bool PolygonNode::bake()
{
    const Image& source = m_texture->getImage();
    float minX = m_points[0].x, maxX = minX, minY = m_points[0].y, maxY = minY;
    for (const Vec2& p : m_points) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    const int left = static_cast<int>(std::floor(minX));
    const int bottom = static_cast<int>(std::floor(minY));
    const int width = static_cast<int>(std::ceil(maxX)) - left;
    const int height = static_cast<int>(std::ceil(maxY)) - bottom;
    if (source.isEmpty() || width <= 0 || height <= 0 || width > kMaxBakedSide || height > kMaxBakedSide) {
        return false;
    }
    // Row 0 of the baked picture is its top, as for a picture loaded from a file.
    Image baked(width, height);
    const int srcW = source.getWidth();
    const int srcH = source.getHeight();
    const float texW = static_cast<float>(srcW);
    std::vector<float> crossings;
    for (int row = 0; row < height; ++row) {
        const float y = static_cast<float>(bottom + height - row) - 0.5f;
        // Where the row's centre line crosses the outline; the pixels between pairs of crossings are inside.
        crossings.clear();
        for (std::size_t i = 0, j = m_points.size() - 1; i < m_points.size(); j = i++) {
            const Vec2& a = m_points[i];
            const Vec2& b = m_points[j];
            if ((a.y <= y) != (b.y <= y)) {
                crossings.push_back(a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y));
            }
        }
        std::sort(crossings.begin(), crossings.end());
        // The texture mapping: v = 1 - y / width, nearest texel, clamped to the edge.
        const int srcRow = std::clamp(static_cast<int>(std::floor((1.0f - y / texW) * static_cast<float>(srcH))), 0,
                                      srcH - 1);
        for (std::size_t k = 0; k + 1 < crossings.size(); k += 2) {
            const int from = std::max(0, static_cast<int>(std::ceil(crossings[k] - 0.5f)) - left);
            const int to = std::min(width, static_cast<int>(std::ceil(crossings[k + 1] - 0.5f)) - left);
            // u = x / width at the pixel centre x = left + col + 0.5: texel column left + col, clamped to the edge.
            const std::uint8_t* srcPixels = source.getData() + static_cast<std::size_t>(srcRow) * srcW * 4;
            std::uint8_t* outPixels = baked.getData() + static_cast<std::size_t>(row) * width * 4;
            for (int col = from; col < to;) {
                const int srcCol = left + col;
                if (srcCol >= 0 && srcCol < srcW) {
                    // A stretch inside the texture is one copy.
                    const int n = std::min(to, srcW - left) - col;
                    std::memcpy(outPixels + col * 4, srcPixels + srcCol * 4, static_cast<std::size_t>(n) * 4);
                    col += n;
                    continue;
                }
                const int clamped = std::clamp(srcCol, 0, srcW - 1);
                std::memcpy(outPixels + col * 4, srcPixels + clamped * 4, 4);
                ++col;
            }
        }
    }
    m_baked = Texture2D::createWithImage(std::move(baked), m_texture->hasPremultipliedAlpha());
    if (!m_baked) {
        return false;
    }
    m_baked->setAliasTexParameters();
    m_bakedBounds = Rect(static_cast<float>(left), static_cast<float>(bottom), static_cast<float>(width),
                         static_cast<float>(height));
    return true;
}

Texture2D* PolygonNode::getBakedTexture()
{
    if (!m_texture || m_points.size() < 3) {
        return nullptr;
    }
    if (m_bakedFrom != m_texture.get() || m_bakedVersion != m_texture->getContentVersion()) {
        m_baked.reset();
        m_bakedFrom = m_texture.get();
        m_bakedVersion = m_texture->getContentVersion();
        bake();
    }
    return m_baked.get();
}

void PolygonNode::draw(Renderer& renderer, const AffineTransform& nodeToWorld)
{
    if (!m_texture || m_triangles.empty()) {
        return;
    }
    const bool premultiplied = m_texture->hasPremultipliedAlpha();
    Color4B color(getColor(), getOpacity());
    if (premultiplied) {
        color.r = static_cast<std::uint8_t>(color.r * color.a / 255);
        color.g = static_cast<std::uint8_t>(color.g * color.a / 255);
        color.b = static_cast<std::uint8_t>(color.b * color.a / 255);
    }
    Texture2D* baked = getBakedTexture();
    if (!baked) {
        drawTriangles(renderer, nodeToWorld, color, premultiplied);
        return;
    }
    drawTexturedQuad(renderer, baked, nodeToWorld, m_bakedBounds, color);
}

void PolygonNode::drawTriangles(Renderer& renderer, const AffineTransform& nodeToWorld, const Color4B& color,
                                bool premultiplied)
{
    // Both coordinates divide by the width, as the plate art is laid out for.
    const float texW = static_cast<float>(m_texture->getPixelsWide());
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
