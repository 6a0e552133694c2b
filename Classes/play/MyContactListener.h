// Contact listener of the play world: plates and pieces pass through each other.
#pragma once

#include "engine/base/Types.h"

#include <box2d/box2d.h>

class GameLayer;

class MyContactListener : public b2ContactListener {
public:
    explicit MyContactListener(GameLayer* layer);
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    /// Disables every contact before it is solved.
    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;
    void PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) override;

private:
    GameLayer* m_gameLayer;
    engine::Size m_winSize;
};
