// Toggles the target's visibility a number of times over the duration.
#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

/// Each blink is hidden for its first half and shown for its second; the original visibility
/// comes back when the action stops. Autoreleased from create().
class Blink : public ActionInterval {
public:
    static Blink* create(float duration, unsigned blinks);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

protected:
    Blink() = default;

private:
    unsigned m_blinks = 1;
    bool m_originalVisible = true;
};

} // namespace engine
