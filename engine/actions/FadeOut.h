// Takes the target's opacity from 255 to 0 over the duration.
#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/Types.h"

namespace engine {

/// Takes the target's opacity from 255 to 0 over the duration; autoreleased from create().
class FadeOut : public ActionInterval {
public:
    static FadeOut* create(float duration);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    FadeOut() = default;
};

} // namespace engine
