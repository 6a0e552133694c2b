// Swipe trail: a strip of quads along the points, each point's alpha its remaining life.

#include "engine/scene/MotionStreak.h"

#include "engine/render/TextureCache.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Records the positions it is given and draws them as a fading textured ribbon. setPosition
// appends to m_points, update ages the points and drops the dead ones, and draw rebuilds the
// geometry from what is left. The list runs from oldest to newest, and all three methods depend on
// that order.
MotionStreak* MotionStreak::create(float fade, float minSeg, float stroke, const Color3B& color,
                                   const std::string& textureFile)
{
    return create(fade, minSeg, stroke, color, TextureCache::getInstance()->addImage(textureFile));
}

MotionStreak* MotionStreak::create(float fade, float minSeg, float stroke, const Color3B& color, Texture2D* texture)
{
    auto* streak = new MotionStreak();
    if (!streak->initWithFade(fade, minSeg, stroke, color, texture)) {
        delete streak;
        return nullptr;
    }
    streak->autorelease();
    return streak;
}

bool MotionStreak::initWithFade(float fade, float minSeg, float stroke, const Color3B& color, Texture2D* texture)
{
    if (!Node::init()) {
        return false;
    }
    // Keeps the division in update away from zero; with the floor, a 1/60 s frame takes about 167
    // lives, so points go at the next update.
    m_fade = fade > 0 ? fade : 0.0001f;
    m_minSeg = std::max(0.0f, minSeg);
    m_stroke = stroke;
    m_texture = texture;
    // At 60 frames a second a point lives fade * 60 frames; allow a few points per frame for fast swipes.
    m_maxPoints = static_cast<std::size_t>(std::clamp(m_fade * 60.0f * 4.0f + 2.0f, 8.0f, 4096.0f));
    setColor(color);
    // The node is not running yet, so the update starts paused and onEnter resumes it.
    scheduleUpdate();
    return true;
}

void MotionStreak::setPosition(const Vec2& position)
{
    m_head = position;
    // Measured from the last stored point, not the last head, so slow moves add up: with a minimum
    // of 10 and steps of 4, the third step (12) is stored.
    if (!m_points.empty() && m_points.back().position.distance(position) < m_minSeg) {
        return;
    }
    m_points.push_back({position, 1.0f});
    if (m_points.size() > m_maxPoints) {
        // Over the limit the oldest points go first, from the front; a fade of 0.5 s allows 0.5 *
        // 240 + 2 = 122.
        m_points.erase(m_points.begin(), m_points.begin() + static_cast<std::ptrdiff_t>(m_points.size() - m_maxPoints));
    }
}

void MotionStreak::reset()
{
    m_points.clear();
}

void MotionStreak::update(float dt)
{
    const float fadeBy = dt / m_fade;
    for (StreakPoint& p : m_points) {
        p.life -= fadeBy;
    }
    // remove_if keeps the order of the survivors, so the strip stays connected in sequence.
    m_points.erase(std::remove_if(m_points.begin(), m_points.end(), [](const StreakPoint& p) { return p.life <= 0; }),
                   m_points.end());
}

void MotionStreak::draw(Renderer& renderer, const AffineTransform& nodeToWorld)
{
    // One point makes no segment, and n - 1 below would be a zero divisor.
    if (!m_texture || m_points.size() < 2) {
        return;
    }
    const std::size_t n = m_points.size();
    const float half = m_stroke / 2.0f;
    const Color3B tint = getColor();
    const float opacity = static_cast<float>(getOpacity()) / 255.0f;
    m_vertices.clear();
    m_indices.clear();
    for (std::size_t i = 0; i < n; ++i) {
        const Vec2 prev = m_points[i == 0 ? 0 : i - 1].position;
        const Vec2 next = m_points[i + 1 < n ? i + 1 : i].position;
        Vec2 along = (next - prev).normalized();
        // A zero direction would give a zero offset and pinch the ribbon here, so horizontal
        // stands in.
        if (along == Vec2()) {
            along = Vec2(1, 0);
        }
        // The direction turned a quarter: along (1, 0) with stroke 10 gives (0, 5), one vertex on
        // each side.
        const Vec2 side(-along.y * half, along.x * half);
        const auto alpha = static_cast<std::uint8_t>(std::lround(std::clamp(m_points[i].life, 0.0f, 1.0f) * opacity * 255.0f));
        const Color4B color(tint, alpha);
        const float v = static_cast<float>(i) / static_cast<float>(n - 1);
        m_vertices.push_back({nodeToWorld.applyToPoint(m_points[i].position + side), color, Vec2(0, v)});
        m_vertices.push_back({nodeToWorld.applyToPoint(m_points[i].position - side), color, Vec2(1, v)});
        if (i > 0) {
            // Two vertices per point: i = 2 gives b = 2 and the triangles 2,3,4 and 4,3,5.
            const int b = static_cast<int>(2 * (i - 1));
            m_indices.insert(m_indices.end(), {b, b + 1, b + 2, b + 2, b + 1, b + 3});
        }
    }
    renderer.drawTriangles(m_texture.get(), m_vertices, m_indices, BlendMode::Straight);
}

} // namespace engine
