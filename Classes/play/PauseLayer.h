// The pause overlay laid over a running level: a translucent layer that freezes play until it closes.
#pragma once

#include "engine/scene/LayerColor.h"

class GameLayer;

class PauseLayer : public engine::LayerColor {
public:
    static PauseLayer* create(GameLayer* layer);
    virtual bool initWithGameLayer(GameLayer* layer);
    GameLayer* getGameLayer() const { return m_gameLayer; }

private:
    PauseLayer() = default;
    GameLayer* m_gameLayer = nullptr;
};
