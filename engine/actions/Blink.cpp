// Visibility blinking.
#include "engine/actions/Blink.h"

#include "engine/scene/Node.h"

#include <cmath>

namespace engine {

Blink* Blink::create(float duration, unsigned blinks)
{
    Blink* action = new Blink();
    action->initWithDuration(duration);
    action->m_blinks = blinks == 0 ? 1 : blinks;
    action->autorelease();
    return action;
}

void Blink::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_originalVisible = target->isVisible();
}

void Blink::stop()
{
    if (m_target) m_target->setVisible(m_originalVisible);
    ActionInterval::stop();
}

void Blink::update(float t)
{
    if (!m_target) return;
    if (t >= 1.0f) {
        m_target->setVisible(m_originalVisible);
        return;
    }
    // Work in blink units with a little slack so a frame landing on a boundary is not misread.
    double units = static_cast<double>(t) * m_blinks;
    double phase = units - std::floor(units + 1e-6);
    if (phase < 0.0) phase = 0.0;
    m_target->setVisible(phase + 1e-6 >= 0.5);
}

} // namespace engine
