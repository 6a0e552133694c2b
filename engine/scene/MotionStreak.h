#pragma once
// The fading ribbon left behind a moving point (the swipe trail).

#include "engine/base/RefPtr.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"

#include <string>
#include <vector>

namespace engine {

/// Retains its texture. setPosition adds a point to the ribbon (in the parent's space) once the head has moved
/// at least the minimum segment; every point fades out over the fade time and is then dropped. The node itself
/// stays at its origin, so the ribbon is drawn where the points were given.
class MotionStreak : public Node {
public:
    /// The texture file through the texture cache; a missing file logs once and the streak draws nothing.
    static MotionStreak* create(float fade, float minSeg, float stroke, const Color3B& color,
                                const std::string& textureFile);
    static MotionStreak* create(float fade, float minSeg, float stroke, const Color3B& color, Texture2D* texture);

    bool initWithFade(float fade, float minSeg, float stroke, const Color3B& color, Texture2D* texture);

    void setPosition(const Vec2& position) override;
    using Node::setPosition;
    /// The head of the ribbon (the last position given).
    const Vec2& getHeadPosition() const { return m_head; }
    /// Colour of the whole ribbon.
    void tintWithColor(const Color3B& color) { setColor(color); }
    /// Drops every point.
    void reset();
    std::size_t getPointCount() const { return m_points.size(); }

    void update(float dt) override;
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

protected:
    MotionStreak() = default;

private:
    struct StreakPoint {
        Vec2 position;
        float life = 1.0f;
    };
    std::vector<StreakPoint> m_points;
    std::size_t m_maxPoints = 64;
    float m_fade = 1;
    float m_minSeg = 0;
    float m_stroke = 1;
    Vec2 m_head;
    RefPtr<Texture2D> m_texture;
    std::vector<RenderVertex> m_vertices;
    std::vector<int> m_indices;
};

} // namespace engine
