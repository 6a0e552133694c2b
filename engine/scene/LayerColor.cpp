// Coloured layer state (colour, opacity, size).
#include "engine/scene/LayerColor.h"

#include "engine/director/Director.h"

namespace engine {

// Builds a layer whose fill lives entirely in the node's own colour, opacity and content size: the
// shorter factories pass their defaults down to the three-argument create, and the three-argument
// initWithColor sets all three values.
LayerColor* LayerColor::create()
{
    return create(Color4B(0, 0, 0, 0));
}

LayerColor* LayerColor::create(const Color4B& color)
{
    Size win = Director::getInstance()->getWinSize();
    return create(color, win.width, win.height);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height)
{
    LayerColor* layer = new LayerColor();
    if (!layer->initWithColor(color, width, height)) {
        // Not autoreleased yet, so it has to be deleted directly.
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool LayerColor::init()
{
    return initWithColor(Color4B(0, 0, 0, 0));
}

bool LayerColor::initWithColor(const Color4B& color)
{
    Size win = Director::getInstance()->getWinSize();
    return initWithColor(color, win.width, win.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height)
{
    // Runs first, so the colour and size set below replace whatever the base sets.
    if (!Layer::init()) return false;
    setColor(Color3B(color.r, color.g, color.b));
    // Alpha travels separately as opacity; getColor4B() joins the two again.
    setOpacity(color.a);
    setContentSize(Size(width, height));
    return true;
}

void LayerColor::changeWidth(float width)
{
    // Reads the current height back so that only the width changes.
    setContentSize(Size(width, getContentSize().height));
}

void LayerColor::changeHeight(float height)
{
    setContentSize(Size(getContentSize().width, height));
}

void LayerColor::changeWidthAndHeight(float width, float height)
{
    setContentSize(Size(width, height));
}

Color4B LayerColor::getColor4B() const
{
    return Color4B(getColor(), getOpacity());
}

} // namespace engine
