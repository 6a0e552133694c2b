// The director: scene stack, frame loop, window and design sizes, and the owner of the engine's managers.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/base/Types.h"
#include "engine/scene/Node.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class ActionManager;
class KeypadDispatcher;
class Renderer;
class Scheduler;
class TouchDispatcher;
class TransitionScene;

/// How the design resolution meets the window: stretched to fill it exactly in both directions.
enum class ResolutionPolicy { ExactFit };

/// Process-wide. Scenes are any nodes (a Scene or a Layer handed over directly); the director retains them.
/// Scene changes are queued and applied between frames (at the start of mainLoop and after its timers and
/// actions), so a callback may replace its own scene. Input from the host is queued too and dispatched at
/// the start of the next mainLoop, in arrival order.
class Director {
public:
    static Director* getInstance();
    /// Tears the director down (scenes exit and clean up, managers and the autorelease pool are emptied);
    /// the next getInstance() builds a fresh one.
    static void reset();

    // Scene stack
    /// Starts with the scene, or replaces the running one.
    void runWithScene(Node* scene);
    /// Old scene: onExitTransitionDidStart, onExit, cleanup; new one: onEnter, onEnterTransitionDidFinish.
    /// A transition scene runs between the two. While one runs, further replacements are dropped (one log
    /// line): the scene it leaves keeps taking touches and keys, but cannot start a second change.
    void replaceScene(Node* scene);
    /// The running scene exits (no cleanup) and stays below the new one.
    void pushScene(Node* scene);
    /// The running scene exits and cleans up, the one below enters again; popping the last scene ends.
    void popScene();
    /// The running scene (a transition while one runs); not retained for the caller.
    Node* getRunningScene() const;
    std::size_t getSceneCount() const { return m_stack.size(); }
    /// True for a node of a scene that waits below the running one in the stack (pushed over, not exited
    /// with cleanup); such nodes take no new touches.
    bool isInWaitingScene(const Node* node) const;
    /// True while a transition is the running scene and has not finished its effect.
    bool isTransitionRunning() const;
    /// True while a scene change is waiting for the end of the frame.
    bool hasPendingSceneChange() const { return !m_pending.empty(); }
    /// Applies queued scene changes now (outside callbacks only; mainLoop does this itself).
    void applyPendingSceneChanges();
    /// Called by a transition when it is done; the swap happens at the next safe point.
    void transitionFinished(TransitionScene* transition);

    // Loop
    void setAnimationInterval(double seconds);
    double getAnimationInterval() const { return m_animationInterval; }
    /// While stopped, mainLoop only drains the autorelease pool; queued input waits.
    void startAnimation() { m_animating = true; }
    void stopAnimation() { m_animating = false; }
    bool isAnimating() const { return m_animating; }
    /// Input, scene changes, timers then actions, scene changes, draw, autorelease pool.
    void mainLoop(float dt);
    /// Exits and cleans every scene and stops the loop; the host quits when isEnded(). Asked for during a
    /// frame, it happens at the end of that frame's timers and actions.
    void end();
    bool isEnded() const { return m_ended; }
    /// Frames run by mainLoop since the start.
    std::uint64_t getTotalFrames() const { return m_totalFrames; }
    /// dt of the frame being run.
    float getDeltaTime() const { return m_deltaTime; }
    bool isInFrame() const { return m_inFrame > 0; }
    /// The frame-rate overlay switch; kept for hosts that draw one (none is drawn by the engine).
    void setDisplayStats(bool display) { m_displayStats = display; }
    bool isDisplayStats() const { return m_displayStats; }

    // Sizes
    /// The window in pixels.
    void setFrameSize(float width, float height);
    Size getFrameSize() const { return m_frameSize; }
    /// Design resolution stretched to the frame exactly in both directions.
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy = ResolutionPolicy::ExactFit);
    Size getDesignResolutionSize() const { return m_designSize; }
    /// The design size every layout uses.
    Size getWinSize() const { return m_designSize; }
    Size getWinSizeInPixels() const { return m_designSize * m_contentScaleFactor; }
    Size getVisibleSize() const { return m_designSize; }
    Vec2 getVisibleOrigin() const { return Vec2(); }
    void setContentScaleFactor(float factor) { m_contentScaleFactor = factor; }
    float getContentScaleFactor() const { return m_contentScaleFactor; }
    /// Frame pixels per design point, across and up (the exact-fit stretch).
    float getScaleX() const { return m_designSize.width > 0 ? m_frameSize.width / m_designSize.width : 1.0f; }
    float getScaleY() const { return m_designSize.height > 0 ? m_frameSize.height / m_designSize.height : 1.0f; }
    /// The display's dots per inch as the host knows them; kDefaultScreenDpi until a host sets one (headless,
    /// or a display that does not say). Values of 0 or less put the default back.
    static constexpr float kDefaultScreenDpi = 160.0f;
    void setScreenDpi(float dpi) { m_screenDpi = dpi > 0 ? dpi : kDefaultScreenDpi; }
    float getScreenDpi() const { return m_screenDpi; }
    /// Frame pixels (y down) to design points (y up).
    Vec2 convertFrameToDesign(float x, float y) const;

    // Input from the host, in frame pixels with y down; queued until the next frame.
    void touchesBegan(int id, float x, float y);
    void touchesMoved(int id, float x, float y);
    void touchesEnded(int id, float x, float y);
    void touchesCancelled(int id, float x, float y);
    /// The same in design points (y up), for tests and tools.
    void touchBeganInDesign(int id, const Vec2& location);
    void touchMovedInDesign(int id, const Vec2& location);
    void touchEndedInDesign(int id, const Vec2& location);
    void touchCancelledInDesign(int id, const Vec2& location);
    /// A mouse wheel turned over a frame pixel (y down) by notches (positive away from the player); it scrolls
    /// the topmost scroll view under the pointer.
    void mouseWheel(float x, float y, float notches);
    void mouseWheelInDesign(const Vec2& location, float notches);
    /// The Android back key (Escape on the desktop).
    void backKeyClicked();
    void menuKeyClicked();
    /// Dispatches queued input now (mainLoop does this first).
    void dispatchPendingInput();

    // Managers (owned by the director)
    Scheduler* getScheduler() const { return m_scheduler.get(); }
    ActionManager* getActionManager() const { return m_actionManager.get(); }
    TouchDispatcher* getTouchDispatcher() const { return m_touchDispatcher.get(); }
    KeypadDispatcher* getKeypadDispatcher() const { return m_keypadDispatcher.get(); }
    /// Takes ownership of the renderer; without one mainLoop draws nothing.
    void setRenderer(std::unique_ptr<Renderer> renderer);
    Renderer* getRenderer() const { return m_renderer.get(); }

    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

private:
    Director();
    ~Director();

    enum class SceneOp { Replace, Push, Pop, FinishTransition };
    struct PendingScene {
        SceneOp op;
        RefPtr<Node> scene;
    };
    enum class InputKind { Began, Moved, Ended, Cancelled, Back, Menu, Wheel };
    struct PendingInput {
        InputKind kind;
        int id;
        Vec2 location;
        float notches = 0;
    };

    void queueScene(SceneOp op, Node* scene);
    void doReplace(Node* scene);
    void doPush(Node* scene);
    void doPop();
    void finishRunningTransition();
    void enterScene(Node* scene, Node* outgoing, bool cleanupOutgoing);
    void drawScene();
    void tearDownScenes();

    std::unique_ptr<Scheduler> m_scheduler;
    std::unique_ptr<ActionManager> m_actionManager;
    std::unique_ptr<TouchDispatcher> m_touchDispatcher;
    std::unique_ptr<KeypadDispatcher> m_keypadDispatcher;
    std::unique_ptr<Renderer> m_renderer;
    std::vector<RefPtr<Node>> m_stack;
    std::vector<PendingScene> m_pending;
    std::vector<PendingInput> m_input;
    Size m_frameSize{1024, 768};
    Size m_designSize{1024, 768};
    float m_contentScaleFactor = 1.0f;
    float m_screenDpi = kDefaultScreenDpi;
    double m_animationInterval = 1.0 / 60.0;
    float m_deltaTime = 0.0f;
    std::uint64_t m_totalFrames = 0;
    int m_inFrame = 0;
    bool m_animating = true;
    bool m_ended = false;
    bool m_applying = false;
    bool m_designSet = false;
    bool m_endRequested = false;
    bool m_displayStats = false;
};

} // namespace engine
