// The game layer's part of the ninja: the follow step that chases the finger, and its end.
#include "play/GameLayer.h"

#include "play/Character.h"

#include "engine/scene/Sprite.h"

#include <cmath>

namespace {

/// Points moved per frame unit along the direction to the finger; times dt x 700 gives 10 500 points a second.
constexpr float kStepLength = 15.0f;
constexpr float kStepRate = 700.0f;
/// Closer than this the figure stops following and drops.
constexpr float kFollowDistance = 150.0f;
const char* const kFollowKey = "charPos";

/// The step of length 15 towards the target, each part signed towards it; zero when they coincide.
engine::Vec2 stepTowards(const engine::Vec2& from, const engine::Vec2& to)
{
    const engine::Vec2 d = to - from;
    const float length = d.length();
    if (length <= 0.0f) {
        return engine::Vec2();
    }
    const float angle = std::asin(std::fmin(1.0f, std::fabs(d.x) / length));
    float sx = kStepLength * std::sin(angle);
    float sy = kStepLength * std::cos(angle);
    if (to.x < from.x) {
        sx = -sx;
    }
    if (to.y < from.y) {
        sy = -sy;
    }
    return engine::Vec2(sx, sy);
}

} // namespace

void GameLayer::updateCharPos(float dt)
{
    if (!m_ninja || !m_ninja->getBodySprite()) {
        return;
    }
    engine::Sprite* body = m_ninja->getBodySprite();
    const engine::Vec2 target = m_ninja->getTargetPoint();
    const engine::Vec2 position = body->getPosition();

    engine::Vec2 step = stepTowards(position, target);
    // A finger near the bottom edge moves the figure only sideways.
    if (target.y < 0.5f * body->getContentSize().height) {
        step.y = 0.0f;
    }
    if (m_ninja->isFollowing()) {
        const engine::Vec2 candidate = position + step * (dt * kStepRate);
        if (candidate.x > 0.0f && candidate.x <= m_winSize.width) {
            body->setPosition(candidate);
        }
    }

    if (target.distance(body->getPosition()) < kFollowDistance) {
        m_ninja->setFollowing(false);
        m_ninja->movingDown();
    } else {
        m_ninja->setFollowing(true);
    }
}

void GameLayer::unScheduleCharPos()
{
    unschedule(kFollowKey);
    m_ninjaFollowScheduled = false;
    if (!m_ninja) {
        return;
    }
    m_ninja->movingDown();
    m_touchStartPoint = m_ninja->getTargetPoint();
}
