// Interface of objects that take the back and menu keys from the KeypadDispatcher.
#pragma once

namespace engine {

/// Receives the hardware keys.
class KeypadDelegate {
public:
    virtual ~KeypadDelegate() = default;
    virtual void keyBackClicked() {}
    virtual void keyMenuClicked() {}
};

} // namespace engine
