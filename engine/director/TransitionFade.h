// Fade through a colour: the old scene fades out to it over half the time, the new one fades in.
#pragma once

#include "engine/base/Color.h"
#include "engine/director/TransitionScene.h"

namespace engine {

class LayerColor;

/// A transition to the scene through a colour (black by default).
class TransitionFade : public TransitionScene {
public:
    /// Retains the scene; autoreleased, or null when the scene is null.
    static TransitionFade* create(float duration, Node* scene);
    static TransitionFade* create(float duration, Node* scene, const Color3B& color);

    void onEnter() override;
    /// The veil drawn over the scenes (its opacity goes 0 -> 255 -> 0).
    LayerColor* getVeil() const { return m_veil; }

protected:
    TransitionFade() = default;

private:
    Color3B m_color;
    LayerColor* m_veil = nullptr;
};

} // namespace engine
