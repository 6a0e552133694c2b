// Takes the target's opacity from 0 to 255 over the duration.
#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/Types.h"

namespace engine {

/// Takes the target's opacity from 0 to 255 over the duration; autoreleased from create().
class FadeIn : public ActionInterval {
public:
    static FadeIn* create(float duration);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    FadeIn() = default;
};

} // namespace engine
