#pragma once
// Square dots of one size and colour (the page indicator), as a node or as a draw helper.

#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

#include <vector>

namespace engine {

/// Draws its points (node space) as squares of the point size in design points, in the node colour and opacity.
class DrawPoints : public Node {
public:
    static DrawPoints* create(const std::vector<Vec2>& points, float pointSize, const Color4B& color);

    void setPoints(const std::vector<Vec2>& points) { m_points = points; }
    const std::vector<Vec2>& getPoints() const { return m_points; }
    void setPointSize(float size) { m_pointSize = size; }
    float getPointSize() const { return m_pointSize; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

    /// Draws squares centred on the points (mapped by the transform) for nodes that draw dots themselves.
    static void drawPoints(Renderer& renderer, const AffineTransform& toWorld, const std::vector<Vec2>& points,
                           float pointSize, const Color4B& color);

protected:
    DrawPoints() = default;

private:
    std::vector<Vec2> m_points;
    float m_pointSize = 1;
};

} // namespace engine
