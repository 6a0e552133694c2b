// Scene stack, the frame loop and the managers it drives.
#include "engine/director/Director.h"

#include "engine/actions/ActionManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/director/KeypadDispatcher.h"
#include "engine/director/NotificationCenter.h"
#include "engine/director/Scheduler.h"
#include "engine/director/TouchDispatcher.h"
#include "engine/director/TransitionScene.h"
#include "engine/scene/ScrollView.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {
Director* g_director = nullptr;
// A scene that keeps asking for changes from its own enter would otherwise spin forever.
constexpr int kMaxSceneChangesPerPoint = 64;
} // namespace

// Built on first use, with no locking around the check.
Director* Director::getInstance()
{
    if (!g_director) g_director = new Director();
    return g_director;
}

// Scenes go first, while the managers they may call still exist. The pointer is cleared after the
// delete, so getInstance() called from a destructor still finds this director instead of building
// a second one. The pool is drained twice: before the delete, and again for objects autoreleased
// during it.
void Director::reset()
{
    if (!g_director) return;
    Director* director = g_director;
    director->tearDownScenes();
    director->m_pending.clear();
    director->m_input.clear();
    AutoreleasePool::getInstance().clear();
    delete director;
    g_director = nullptr;
    AutoreleasePool::getInstance().clear();
    NotificationCenter::reset();
}

Director::Director()
    : m_scheduler(std::make_unique<Scheduler>()), m_actionManager(std::make_unique<ActionManager>()),
      m_touchDispatcher(std::make_unique<TouchDispatcher>()), m_keypadDispatcher(std::make_unique<KeypadDispatcher>())
{
}

Director::~Director()
{
    // Drop delegates and timers first: their targets may be nodes that reach back for the managers.
    m_touchDispatcher->removeAllDelegates();
    m_keypadDispatcher->removeAllDelegates();
    m_actionManager->removeAllActions();
    m_scheduler->unscheduleAll();
    m_renderer.reset();
}

// ---- scene stack ----

bool Director::isInWaitingScene(const Node* node) const
{
    // With fewer than two scenes nothing can be waiting below the top.
    if (node == nullptr || m_stack.size() < 2) {
        return false;
    }
    const Node* root = node;
    while (root->getParent() != nullptr) {
        root = root->getParent();
    }
    // Stops short of the top entry: with three scenes only indexes 0 and 1 are compared. A scene
    // being replaced has already left the stack, so it does not count as waiting, while one
    // covered by a push does.
    for (std::size_t i = 0; i + 1 < m_stack.size(); ++i) {
        if (m_stack[i].get() == root) {
            return true;
        }
    }
    return false;
}

Node* Director::getRunningScene() const
{
    return m_stack.empty() ? nullptr : m_stack.back().get();
}

void Director::runWithScene(Node* scene)
{
    if (!scene) {
        logWarning("Director::runWithScene: null scene ignored");
        return;
    }
    // Lets mainLoop run frames again after an earlier end().
    m_ended = false;
    // A change that is already queued counts like a scene on the stack, so a second call before
    // the first frame becomes a Replace.
    queueScene(m_stack.empty() && m_pending.empty() ? SceneOp::Push : SceneOp::Replace, scene);
}

void Director::replaceScene(Node* scene)
{
    if (!scene) {
        logWarning("Director::replaceScene: null scene ignored");
        return;
    }
    // The screen under a running transition is already leaving: a second tap on its button (or a second
    // back key) must not start another change. The first one goes on and ends on one new scene.
    if (isTransitionRunning()) {
        log("Director::replaceScene: a transition is running; the change asked for meanwhile is dropped");
        return;
    }
    // Only the last of several replacements asked for in one frame is entered.
    if (!m_pending.empty() && m_pending.back().op == SceneOp::Replace) {
        // Only the last queue entry is merged: Replace A then Replace B leaves B, and A is
        // released without being entered. Replace A, Push B, Replace C stays three changes.
        m_pending.back().scene = scene;
        return;
    }
    queueScene(SceneOp::Replace, scene);
}

void Director::pushScene(Node* scene)
{
    if (!scene) {
        logWarning("Director::pushScene: null scene ignored");
        return;
    }
    queueScene(SceneOp::Push, scene);
}

void Director::popScene()
{
    // Carries no scene: doPop takes whatever is on top when the change is applied.
    queueScene(SceneOp::Pop, nullptr);
}

// Turns false as soon as the effect is finished, even if the transition still sits on the stack
// waiting for its swap.
bool Director::isTransitionRunning() const
{
    if (m_stack.empty()) return false;
    const auto* transition = dynamic_cast<const TransitionScene*>(m_stack.back().get());
    return transition != nullptr && !transition->isFinished();
}

void Director::transitionFinished(TransitionScene* transition)
{
    // Queued because the swap takes the transition off the stack; the queue's reference keeps it
    // alive until then.
    queueScene(SceneOp::FinishTransition, transition);
}

void Director::queueScene(SceneOp op, Node* scene)
{
    // The RefPtr retains the scene, so an autoreleased one outlives pool drains until its change
    // is applied.
    m_pending.push_back({op, RefPtr<Node>(scene)});
}

void Director::applyPendingSceneChanges()
{
    // A nested call from a scene callback returns here; what that callback queued is picked up by
    // the outer loop.
    if (m_applying) return;
    m_applying = true;
    int applied = 0;
    while (!m_pending.empty()) {
        // 64 changes are applied; the 65th stays at the front of the queue.
        if (++applied > kMaxSceneChangesPerPoint) {
            logWarning("Director: too many scene changes in one frame; the rest wait for the next");
            break;
        }
        // Taken out of the queue before it runs, since the scene callbacks may append to m_pending
        // and move its storage. The local copy holds the scene's reference meanwhile.
        PendingScene next = std::move(m_pending.front());
        m_pending.erase(m_pending.begin());
        switch (next.op) {
        case SceneOp::Replace: doReplace(next.scene.get()); break;
        case SceneOp::Push: doPush(next.scene.get()); break;
        case SceneOp::Pop: doPop(); break;
        case SceneOp::FinishTransition:
            // A replace, push or pop may have finished this transition already; the late request
            // then no longer matches the top and is ignored.
            if (!m_stack.empty() && m_stack.back().get() == next.scene.get()) finishRunningTransition();
            break;
        }
    }
    m_applying = false;
}

void Director::finishRunningTransition()
{
    if (m_stack.empty()) return;
    auto* transition = dynamic_cast<TransitionScene*>(m_stack.back().get());
    if (!transition) return;
    // Both references are needed: overwriting the stack slot and releaseScenes() below could
    // otherwise free the objects still in use here.
    RefPtr<TransitionScene> keep(transition);
    RefPtr<Node> incoming(transition->getInScene());
    transition->finishOutScene();
    transition->onExitTransitionDidStart();
    transition->onExit();
    transition->cleanup();
    // The incoming scene takes the transition's slot before its last callback, so
    // getRunningScene() already returns it there.
    m_stack.back() = incoming;
    transition->releaseScenes();
    if (incoming) incoming->onEnterTransitionDidFinish();
}

void Director::enterScene(Node* scene, Node* outgoing, bool cleanupOutgoing)
{
    if (auto* transition = dynamic_cast<TransitionScene*>(scene)) {
        // The outgoing scene keeps running under the transition until it is done.
        if (outgoing) outgoing->onExitTransitionDidStart();
        // The flag goes along because onExit and cleanup are not sent here: true from doReplace,
        // false from doPush.
        transition->setOutScene(outgoing, cleanupOutgoing);
        m_stack.push_back(RefPtr<Node>(scene));
        scene->onEnter();
        scene->onEnterTransitionDidFinish();
        return;
    }
    if (outgoing) {
        outgoing->onExitTransitionDidStart();
        outgoing->onExit();
        if (cleanupOutgoing) outgoing->cleanup();
    }
    // On the stack before onEnter, so the scene sees itself as the running one from its own
    // callback.
    m_stack.push_back(RefPtr<Node>(scene));
    scene->onEnter();
    scene->onEnterTransitionDidFinish();
}

void Director::doReplace(Node* scene)
{
    // Completes a transition still in progress, so the scene it led to becomes the outgoing one
    // below.
    finishRunningTransition();
    if (m_stack.empty()) {
        enterScene(scene, nullptr, false);
        return;
    }
    // Keeps the outgoing scene alive through its exit callbacks once the stack has dropped it.
    RefPtr<Node> outgoing = m_stack.back();
    m_stack.pop_back();
    enterScene(scene, outgoing.get(), true);
}

void Director::doPush(Node* scene)
{
    finishRunningTransition();
    // The covered scene stays on the stack (a transition only borrows it for drawing) and is not cleaned up.
    enterScene(scene, m_stack.empty() ? nullptr : m_stack.back().get(), false);
}

void Director::doPop()
{
    finishRunningTransition();
    if (m_stack.size() <= 1) {
        // Runs at once even inside a frame, because m_applying is set; it also empties the queue,
        // which stops the loop in applyPendingSceneChanges().
        end();
        return;
    }
    RefPtr<Node> popped = m_stack.back();
    m_stack.pop_back();
    popped->onExitTransitionDidStart();
    popped->onExit();
    popped->cleanup();
    // The scene below got onExit when it was covered, so it needs a full onEnter again.
    Node* uncovered = m_stack.back().get();
    uncovered->onEnter();
    uncovered->onEnterTransitionDidFinish();
}

void Director::tearDownScenes()
{
    finishRunningTransition();
    // Touches are cancelled while the nodes that hold them are still in place.
    m_touchDispatcher->cancelAllTouches();
    while (!m_stack.empty()) {
        RefPtr<Node> scene = m_stack.back();
        m_stack.pop_back();
        // Scenes covered by a push have had their exit calls; those no longer running get just the
        // cleanup.
        if (scene->isRunning()) {
            scene->onExitTransitionDidStart();
            scene->onExit();
        }
        scene->cleanup();
    }
}

void Director::end()
{
    if (m_inFrame > 0 && !m_applying) {
        // Asked from a callback (a quit button): tearing the scenes down now would free the caller.
        m_endRequested = true;
        return;
    }
    m_endRequested = false;
    m_pending.clear();
    tearDownScenes();
    m_input.clear();
    m_ended = true;
}

// ---- loop ----

void Director::setAnimationInterval(double seconds)
{
    // Zero and negative intervals leave the current one unchanged.
    if (seconds > 0.0) m_animationInterval = seconds;
}

void Director::mainLoop(float dt)
{
    // The pool is drained even when no frame runs, so autoreleased objects do not pile up.
    if (!m_animating || m_ended) {
        AutoreleasePool::getInstance().clear();
        return;
    }
    ++m_inFrame;
    m_deltaTime = dt;
    applyPendingSceneChanges();
    dispatchPendingInput();
    m_scheduler->update(dt);
    // The scale is read after the timers ran, so a timer that changes it affects this frame's
    // actions: dt 0.02 at scale 0.5 gives 0.01.
    m_actionManager->update(dt * m_scheduler->getTimeScale());
    // Changes asked for by input, timers or actions take effect before drawing.
    applyPendingSceneChanges();
    if (m_endRequested) {
        // Lowered for the call, or end() would take it for a callback's request and postpone it
        // again.
        --m_inFrame;
        end();
        ++m_inFrame;
    }
    if (!m_ended) drawScene();
    --m_inFrame;
    ++m_totalFrames;
    // Last, so objects autoreleased during the frame stay valid through drawing.
    AutoreleasePool::getInstance().clear();
}

void Director::drawScene()
{
    if (!m_renderer) return;
    m_renderer->beginFrame();
    // With no scene the frame is still begun and ended, just empty.
    if (Node* scene = getRunningScene()) scene->visit(m_renderer.get(), AffineTransform::identity());
    m_renderer->endFrame();
}

void Director::setRenderer(std::unique_ptr<Renderer> renderer)
{
    m_renderer = std::move(renderer);
    // The design size may have been chosen before the renderer existed.
    if (m_renderer) m_renderer->setDesignSize(m_designSize);
}

// ---- sizes ----

void Director::setFrameSize(float width, float height)
{
    if (width <= 0 || height <= 0) {
        logWarning("Director::setFrameSize: ignoring %gx%g", width, height);
        return;
    }
    m_frameSize = Size(width, height);
    // Until a design resolution is chosen, layouts see the window itself.
    if (!m_designSet) m_designSize = m_frameSize;
}

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy policy)
{
    (void)policy; // exact fit is the only policy
    if (width <= 0 || height <= 0) {
        logWarning("Director::setDesignResolutionSize: ignoring %gx%g", width, height);
        return;
    }
    m_designSize = Size(width, height);
    // From now on a window resize no longer changes the design size.
    m_designSet = true;
    if (m_renderer) m_renderer->setDesignSize(m_designSize);
}

// With a 2048x1536 frame and a 1024x768 design, frame point (512, 384) becomes (256, 576): both
// axes halve, then y is flipped from the top. The divisors stay positive because setFrameSize()
// refuses other values.
Vec2 Director::convertFrameToDesign(float x, float y) const
{
    // Exact fit: each axis is stretched on its own.
    float sx = m_designSize.width / m_frameSize.width;
    float sy = m_designSize.height / m_frameSize.height;
    return Vec2(x * sx, m_designSize.height - y * sy);
}

// ---- input ----

void Director::touchesBegan(int id, float x, float y)
{
    // Converted on arrival, so a resize before dispatch does not move the touch.
    m_input.push_back({InputKind::Began, id, convertFrameToDesign(x, y)});
}

void Director::touchesMoved(int id, float x, float y)
{
    m_input.push_back({InputKind::Moved, id, convertFrameToDesign(x, y)});
}

void Director::touchesEnded(int id, float x, float y)
{
    m_input.push_back({InputKind::Ended, id, convertFrameToDesign(x, y)});
}

void Director::touchesCancelled(int id, float x, float y)
{
    m_input.push_back({InputKind::Cancelled, id, convertFrameToDesign(x, y)});
}

void Director::touchBeganInDesign(int id, const Vec2& location)
{
    m_input.push_back({InputKind::Began, id, location});
}

void Director::touchMovedInDesign(int id, const Vec2& location)
{
    m_input.push_back({InputKind::Moved, id, location});
}

void Director::touchEndedInDesign(int id, const Vec2& location)
{
    m_input.push_back({InputKind::Ended, id, location});
}

void Director::touchCancelledInDesign(int id, const Vec2& location)
{
    m_input.push_back({InputKind::Cancelled, id, location});
}

void Director::backKeyClicked()
{
    // Keys have no id or position; the zeros are fillers.
    m_input.push_back({InputKind::Back, 0, Vec2()});
}

void Director::mouseWheel(float x, float y, float notches)
{
    m_input.push_back({InputKind::Wheel, 0, convertFrameToDesign(x, y), notches});
}

void Director::mouseWheelInDesign(const Vec2& location, float notches)
{
    m_input.push_back({InputKind::Wheel, 0, location, notches});
}

void Director::menuKeyClicked()
{
    m_input.push_back({InputKind::Menu, 0, Vec2()});
}

void Director::dispatchPendingInput()
{
    std::vector<PendingInput> events;
    // Swapping first lets handlers queue new input safely: it lands in the emptied m_input and
    // waits for the next dispatch.
    events.swap(m_input);
    for (const PendingInput& e : events) {
        switch (e.kind) {
        case InputKind::Began: m_touchDispatcher->touchBegan(e.id, e.location); break;
        case InputKind::Moved: m_touchDispatcher->touchMoved(e.id, e.location); break;
        case InputKind::Ended: m_touchDispatcher->touchEnded(e.id, e.location); break;
        case InputKind::Cancelled: m_touchDispatcher->touchCancelled(e.id, e.location); break;
        case InputKind::Back: m_keypadDispatcher->dispatchBackClicked(); break;
        case InputKind::Menu: m_keypadDispatcher->dispatchMenuClicked(); break;
        case InputKind::Wheel: ScrollView::dispatchWheel(getRunningScene(), e.location, e.notches); break;
        }
    }
}

} // namespace engine
