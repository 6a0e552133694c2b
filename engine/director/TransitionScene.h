// Base of the scenes that run between an outgoing and an incoming scene.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Scene.h"

namespace engine {

/// Draws the outgoing scene, then the incoming one, over its duration; both run meanwhile.
/// The director hands it the outgoing scene; it retains both scenes until it is done.
class TransitionScene : public Scene {
public:
    float getDuration() const { return m_duration; }
    Node* getInScene() const { return m_inScene.get(); }
    Node* getOutScene() const { return m_outScene.get(); }
    bool isFinished() const { return m_finished; }

    /// Called by the director before onEnter: the scene being left and whether it cleans up at the end.
    void setOutScene(Node* outScene, bool cleanupOutScene);
    bool cleansUpOutScene() const { return m_cleanupOutScene; }
    /// Called by the director when it swaps the incoming scene in: the outgoing one exits.
    void finishOutScene();
    /// Drops both scenes without further callbacks (after the director has swapped).
    void releaseScenes();

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void visit(Renderer* renderer, const AffineTransform& parentToWorld) override;

protected:
    TransitionScene() = default;
    bool initWithDuration(float duration, Node* inScene);
    /// Subclasses call it when their effect is over.
    void finish();
    /// Which scene visit() shows; switched by subclasses halfway.
    void setShowInScene(bool show) { m_showInScene = show; }

private:
    RefPtr<Node> m_inScene;
    RefPtr<Node> m_outScene;
    float m_duration = 0.0f;
    bool m_cleanupOutScene = true;
    bool m_showInScene = false;
    bool m_finished = false;
    bool m_outFinished = false;
};

} // namespace engine
