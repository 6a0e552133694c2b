// Scales the target to given x and y factors over the duration.
#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

/// Scales the target to (sx, sy); autoreleased from create().
class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    ScaleTo() = default;

private:
    float m_startX = 1.0f, m_startY = 1.0f;
    float m_endX = 1.0f, m_endY = 1.0f;
};

} // namespace engine
