// The pause overlay laid over a running level: a translucent layer with resume, the music and sound-effect
// switches, the ways out to the subject screen and the main menu, and a visit to the armory that comes back to
// the level.
#pragma once

#include "engine/scene/LayerColor.h"

class GameLayer;

class PauseLayer : public engine::LayerColor {
public:
    static PauseLayer* create(GameLayer* layer);
    virtual bool initWithGameLayer(GameLayer* layer);
    /// The buttons' one handler, by the sender's tag; other tags do nothing.
    void menuCallBack(engine::Ref* sender);
    GameLayer* getGameLayer() const { return m_gameLayer; }

    enum Tag { kClose = 1, kMusic = 2, kSecondToggle = 3, kMenu = 5, kPlay = 6, kHome = 7, kArmory = 8 };
    /// The tag of the armory hub pushed over the paused level.
    static constexpr int kArmoryHubTag = 1214;

private:
    PauseLayer() = default;
    void resume();
    GameLayer* m_gameLayer = nullptr;
};
