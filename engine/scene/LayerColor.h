// A layer filled with one colour; this class holds the colour state, drawing comes with the renderer.
#pragma once

#include "engine/scene/Layer.h"

namespace engine {

/// A layer drawn as a rectangle of one colour; the node's colour and opacity are the fill.
class LayerColor : public Layer {
public:
    /// A window-sized layer of the colour, autoreleased.
    static LayerColor* create(const Color4B& color);
    /// A layer of the colour and size, autoreleased.
    static LayerColor* create(const Color4B& color, float width, float height);
    /// A transparent black window-sized layer, autoreleased.
    static LayerColor* create();

    bool init() override;
    virtual bool initWithColor(const Color4B& color);
    virtual bool initWithColor(const Color4B& color, float width, float height);

    void changeWidth(float width);
    void changeHeight(float height);
    void changeWidthAndHeight(float width, float height);
    /// Colour and opacity together.
    Color4B getColor4B() const;

    /// Fills the content rectangle with the colour at the node's opacity.
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

protected:
    LayerColor() = default;
};

} // namespace engine
