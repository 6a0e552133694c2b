// Shared behaviour of transitions: both scenes run, the director swaps when the effect is over.
#include "engine/director/TransitionScene.h"

#include "engine/director/Director.h"

namespace engine {

bool TransitionScene::initWithDuration(float duration, Node* inScene)
{
    if (!inScene || !Scene::init()) return false;
    m_duration = duration > 0.0f ? duration : 0.0f;
    m_inScene = inScene;
    return true;
}

void TransitionScene::setOutScene(Node* outScene, bool cleanupOutScene)
{
    m_outScene = outScene;
    m_cleanupOutScene = cleanupOutScene;
}

void TransitionScene::onEnter()
{
    Scene::onEnter();
    if (m_inScene) m_inScene->onEnter();
}

void TransitionScene::onExit()
{
    // Only the transition itself leaves here; its two scenes are handled by finishOutScene and the director.
    Scene::onExit();
}

void TransitionScene::cleanup()
{
    Scene::cleanup();
}

void TransitionScene::finishOutScene()
{
    if (m_outFinished) return;
    m_outFinished = true;
    if (!m_outScene) return;
    if (m_outScene->isRunning()) m_outScene->onExit();
    if (m_cleanupOutScene) m_outScene->cleanup();
}

void TransitionScene::releaseScenes()
{
    m_inScene.reset();
    m_outScene.reset();
}

void TransitionScene::finish()
{
    if (m_finished) return;
    m_finished = true;
    Director::getInstance()->transitionFinished(this);
}

void TransitionScene::visit(Renderer* renderer, const AffineTransform& parentToWorld)
{
    if (!isVisible()) return;
    Node* shown = m_showInScene ? m_inScene.get() : m_outScene.get();
    if (shown) shown->visit(renderer, parentToWorld);
    Scene::visit(renderer, parentToWorld);
}

} // namespace engine
