// Pause overlay: black at opacity 100 over the level.
#include "play/PauseLayer.h"

#include "play/GameLayer.h"

PauseLayer* PauseLayer::create(GameLayer* layer)
{
    auto* overlay = new PauseLayer();
    if (!overlay->initWithGameLayer(layer)) {
        delete overlay;
        return nullptr;
    }
    overlay->autorelease();
    return overlay;
}

bool PauseLayer::initWithGameLayer(GameLayer* layer)
{
    if (!engine::LayerColor::initWithColor(engine::Color4B(0, 0, 0, 100))) {
        return false;
    }
    m_gameLayer = layer;
    return true;
}
