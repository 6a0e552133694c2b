// Drawing of the coloured layer: one untextured rectangle over its content size.

#include "engine/render/Renderer.h"
#include "engine/scene/LayerColor.h"

#include <array>

namespace engine {

// Draws the layer as two triangles. The corners of the content rectangle go through nodeToWorld,
// so the node's transform applies to them. A fully transparent layer or one without area submits
// nothing.
void LayerColor::draw(Renderer& renderer, const AffineTransform& nodeToWorld)
{
    const Size size = getContentSize();
    const Color4B color = getColor4B();
    if (color.a == 0 || size.width <= 0 || size.height <= 0) {
        return;
    }
    const std::array<RenderVertex, 4> vertices = {
        RenderVertex{nodeToWorld.applyToPoint(Vec2(0, 0)), color, Vec2()},
        RenderVertex{nodeToWorld.applyToPoint(Vec2(size.width, 0)), color, Vec2()},
        RenderVertex{nodeToWorld.applyToPoint(Vec2(0, size.height)), color, Vec2()},
        RenderVertex{nodeToWorld.applyToPoint(Vec2(size.width, size.height)), color, Vec2()},
    };
    // Vertex 0 is the origin, 1 lies along x, 2 along y and 3 opposite. Triangles 0-1-2 and 2-1-3
    // share the diagonal 1-2 and wind the same way.
    static constexpr std::array<int, 6> kIndices = {0, 1, 2, 2, 1, 3};
    renderer.drawTriangles(nullptr, vertices, kIndices, BlendMode::Straight);
}

} // namespace engine
