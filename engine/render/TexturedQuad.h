#pragma once
// One texture drawn over a rectangle of node space, its first row at the rectangle's top: how the baked
// pictures of polygons and labels reach the renderer.

#include "engine/base/Types.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

namespace engine {

/// Draws the whole texture over `bounds` (node space) through the node's transform, in the colour.
inline void drawTexturedQuad(Renderer& renderer, const Texture2D* texture, const AffineTransform& nodeToWorld,
                             const Rect& bounds, const Color4B& color)
{
    const RenderVertex quad[4] = {
        {nodeToWorld.applyToPoint(Vec2(bounds.getMinX(), bounds.getMaxY())), color, Vec2(0, 0)},
        {nodeToWorld.applyToPoint(Vec2(bounds.getMaxX(), bounds.getMaxY())), color, Vec2(1, 0)},
        {nodeToWorld.applyToPoint(Vec2(bounds.getMaxX(), bounds.getMinY())), color, Vec2(1, 1)},
        {nodeToWorld.applyToPoint(Vec2(bounds.getMinX(), bounds.getMinY())), color, Vec2(0, 1)},
    };
    static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
    renderer.drawTriangles(texture, quad, kIndices,
                           texture->hasPremultipliedAlpha() ? BlendMode::Premultiplied : BlendMode::Straight);
}

} // namespace engine
