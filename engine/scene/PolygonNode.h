#pragma once
// A polygon filled with one texture, mapped by point coordinates: u = x / texture width, v = 1 - y / texture width.

#include "engine/base/RefPtr.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"

#include <vector>

namespace engine {

/// Retains its texture (a new one replaces and releases the old). The points are in node pixels, either winding,
/// triangulated once by ear clipping. Sampling is nearest-neighbour and clamped to the edge. No content size:
/// the local origin is wherever the transform puts it. It draws as one quad over the polygon's bounds with a
/// picture baked from the texture (texels outside the polygon transparent), made again when the texture
/// changes: the same pixels as the triangles, at the cost of a plain copy on a software renderer.
class PolygonNode : public Node {
public:
    /// Autoreleased; null when the set-up fails.
    static PolygonNode* create(const std::vector<Vec2>& points, Texture2D* texture);

    /// Takes the points and the texture; false for fewer than three points.
    virtual bool initWithPointsAndTexture(const std::vector<Vec2>& points, Texture2D* texture);

    virtual void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return m_texture.get(); }
    const std::vector<Vec2>& getPoints() const { return m_points; }
    /// Triangle corner indices into getPoints(), three per triangle.
    const std::vector<int>& getTriangles() const { return m_triangles; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

    /// The picture drawn for the polygon (made on demand); null when the polygon draws as triangles.
    Texture2D* getBakedTexture();

protected:
    PolygonNode() = default;

private:
    bool bake();
    void drawTriangles(Renderer& renderer, const AffineTransform& nodeToWorld, const Color4B& color,
                       bool premultiplied);

    std::vector<Vec2> m_points;
    std::vector<int> m_triangles;
    RefPtr<Texture2D> m_texture;
    std::vector<RenderVertex> m_vertices;
    RefPtr<Texture2D> m_baked;
    const Texture2D* m_bakedFrom = nullptr;
    unsigned m_bakedVersion = 0;
    Rect m_bakedBounds;
};

} // namespace engine
