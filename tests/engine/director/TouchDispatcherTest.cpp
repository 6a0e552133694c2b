// Targeted touches: priority order, claiming, swallowing, several fingers, list changes during dispatch.
#include "engine/director/Director.h"
#include "engine/director/Headless.h"
#include "engine/director/Touch.h"
#include "engine/director/TouchDelegate.h"
#include "engine/director/TouchDispatcher.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace engine;
using Events = std::vector<std::string>;

// Sends touches to a dispatcher, directly or through a headless director, and compares the order
// in which delegates hear of them. Recorders write every phase into one shared event list, so a
// single comparison covers priority, claiming and swallowing. The later tests use real layers,
// which register with the dispatcher while they are on stage, and follow them through self-removal
// and through scenes pushed on top. A delegate hears of moves and ends only for touches it claimed
// when they began.
class Recorder : public TouchDelegate {
public:
    Recorder(Events* events, std::string name, bool claims) : m_events(events), m_name(std::move(name)), m_claims(claims) {}
    bool ccTouchBegan(Touch* touch, Event*) override
    {
        note("began", touch);
        // The hook runs after the event is logged and before the claim is returned, so a test can
        // change the dispatcher's list in the middle of a dispatch.
        if (onBegan) onBegan(touch);
        // A filter, when set, replaces the fixed answer and can decide by position.
        return claimFilter ? claimFilter(touch) : m_claims;
    }
    void ccTouchMoved(Touch* touch, Event*) override { note("moved", touch); lastMoved = touch->getLocation(); }
    void ccTouchEnded(Touch* touch, Event*) override { note("ended", touch); }
    void ccTouchCancelled(Touch* touch, Event*) override { note("cancelled", touch); }

    // Both hooks are optional; an empty one is skipped.
    std::function<void(Touch*)> onBegan;
    std::function<bool(Touch*)> claimFilter;
    Vec2 lastMoved;

private:
    // Entries read name, phase and finger id, for example "left:moved:1".
    void note(const char* phase, Touch* touch) { m_events->push_back(m_name + ":" + phase + ":" + std::to_string(touch->getID())); }
    // Borrowed and shared by the recorders of one test, so the entries keep their global order.
    Events* m_events;
    std::string m_name;
    bool m_claims;
};

TEST(TouchDispatcher, PriorityAndSwallowingDecideWhoSeesATouch)
{
    struct Row {
        const char* name;
        bool menuClaims, gameClaims, pagerClaims;
        Events expected;
    };
    // menu: priority -128, swallows (registered last); game: 0, swallows; pager: 0, does not swallow
    // (registered first, so it runs before the game layer at the same priority).
    const Row rows[] = {
        {"menu claims and swallows", true, true, true, {"menu:began:0", "menu:moved:0", "menu:ended:0"}},
        {"pager claims without swallowing, game claims too", false, true, true,
         {"menu:began:0", "pager:began:0", "game:began:0", "pager:moved:0", "game:moved:0", "pager:ended:0", "game:ended:0"}},
        {"only the game claims", false, true, false,
         {"menu:began:0", "pager:began:0", "game:began:0", "game:moved:0", "game:ended:0"}},
        {"nobody claims", false, false, false, {"menu:began:0", "pager:began:0", "game:began:0"}},
    };
    for (const Row& row : rows) {
        // The list, recorders and dispatcher are new for each row, so no claim or registration
        // leaks into the next.
        Events events;
        Recorder pager(&events, "pager", row.pagerClaims);
        Recorder game(&events, "game", row.gameClaims);
        Recorder menu(&events, "menu", row.menuClaims);
        TouchDispatcher dispatcher;
        dispatcher.addTargetedDelegate(&pager, 0, false);
        dispatcher.addTargetedDelegate(&game, 0, true);
        // Lower numbers go first, so the menu is asked before the other two although it was added
        // last. Swallowing takes effect only with a claim: when the menu refuses, the touch goes
        // on to the pager and then the game.
        dispatcher.addTargetedDelegate(&menu, -128, true);
        dispatcher.touchBegan(0, Vec2(10, 10));
        // Moves and ends go only to the claimers, in the order they claimed. In the second row
        // that is pager, then game; in the last row it is nobody.
        dispatcher.touchMoved(0, Vec2(20, 10));
        dispatcher.touchEnded(0, Vec2(20, 10));
        EXPECT_EQ(events, row.expected) << row.name;
        // The touch is forgotten once it ends, even when nobody claimed it.
        EXPECT_EQ(dispatcher.activeTouchCount(), 0u) << row.name;
    }
}

TEST(TouchDispatcher, EachFingerFollowsItsOwnClaimerWhereverItMoves)
{
    Events events;
    Recorder left(&events, "left", false);
    Recorder right(&events, "right", false);
    // The two filters split the screen at x = 500 without overlap, so each finger has exactly one
    // claimer.
    left.claimFilter = [](Touch* t) { return t->getLocation().x < 500; };
    right.claimFilter = [](Touch* t) { return t->getLocation().x >= 500; };
    TouchDispatcher dispatcher;
    dispatcher.addTargetedDelegate(&left, 0, false);
    dispatcher.addTargetedDelegate(&right, 0, false);

    dispatcher.touchBegan(1, Vec2(100, 100));
    dispatcher.touchBegan(2, Vec2(900, 100));
    // The began entries are dropped so that the comparison covers only what follows the claims.
    events.clear();
    dispatcher.touchMoved(1, Vec2(950, 100)); // finger 1 crosses into the right half: still left's
    dispatcher.touchMoved(2, Vec2(600, 300));
    // Cancelling finger 2 leaves finger 1 down, and its end still reaches the left recorder.
    dispatcher.touchCancelled(2, Vec2(600, 300));
    dispatcher.touchEnded(1, Vec2(950, 100));
    EXPECT_EQ(events, (Events{"left:moved:1", "right:moved:2", "right:cancelled:2", "left:ended:1"}));
    EXPECT_EQ(left.lastMoved, Vec2(950, 100));
}

TEST(TouchDispatcher, ChangesDuringADispatchApplyAfterItAndRemovedDelegatesAreNotCalled)
{
    Events events;
    Recorder first(&events, "first", true);
    Recorder second(&events, "second", true);
    Recorder late(&events, "late", true);
    TouchDispatcher dispatcher;
    dispatcher.addTargetedDelegate(&first, -1, false);
    dispatcher.addTargetedDelegate(&second, 0, false);
    first.onBegan = [&](Touch*) {
        // The second recorder is next in line for this very touch, but a removed delegate is no
        // longer called.
        dispatcher.removeDelegate(&second);
        // At -5 this one would come before the first recorder, but an addition waits until the
        // dispatch is over, so it does not see touch 0.
        dispatcher.addTargetedDelegate(&late, -5, false);
        dispatcher.removeDelegate(&first); // removing itself: its claim is dropped
    };
    dispatcher.touchBegan(0, Vec2());
    dispatcher.touchEnded(0, Vec2());
    // The first recorder returned true, yet its removal cancelled the claim and no end arrives.
    EXPECT_EQ(events, (Events{"first:began:0"}));

    events.clear();
    // The next touch meets the updated list: both old recorders are gone and the late one is
    // asked.
    dispatcher.touchBegan(1, Vec2());
    EXPECT_EQ(events, (Events{"late:began:1"}));
    EXPECT_FALSE(dispatcher.isRegistered(&first));
    EXPECT_TRUE(dispatcher.isRegistered(&late));
}

TEST(TouchDispatcher, AFingerThatComesDownAgainWithoutAnEndCancelsTheOldTouchFirst)
{
    Events events;
    Recorder button(&events, "button", true);
    TouchDispatcher dispatcher;
    dispatcher.addTargetedDelegate(&button, -128, true);
    dispatcher.touchBegan(0, Vec2(1, 1));
    dispatcher.touchBegan(0, Vec2(2, 2)); // the end of the first press never arrived
    dispatcher.touchEnded(0, Vec2(2, 2));
    dispatcher.touchMoved(0, Vec2(3, 3)); // nothing is down any more
    // The second press counts as a new touch after the cancel, and the move after the end reaches
    // nobody.
    EXPECT_EQ(events, (Events{"button:began:0", "button:cancelled:0", "button:began:0", "button:ended:0"}));
    EXPECT_EQ(dispatcher.activeTouchCount(), 0u);
}

// Logs the start position of a touch in whole points. The event list is borrowed from the test.
class TouchLayer : public Layer {
public:
    static TouchLayer* create(Events* events)
    {
        auto* layer = new TouchLayer();
        layer->m_events = events;
        layer->init();
        layer->autorelease();
        return layer;
    }
    bool ccTouchBegan(Touch* touch, Event*) override
    {
        // The casts keep the text short; to_string on a float would add six decimals.
        m_events->push_back("layer:began@" + std::to_string(static_cast<int>(touch->getLocation().x)) + "," +
                            std::to_string(static_cast<int>(touch->getLocation().y)));
        return true;
    }
    void ccTouchEnded(Touch* touch, Event*) override { m_events->push_back("layer:ended"); }

private:
    Events* m_events = nullptr;
};

TEST(TouchDispatcher, LayersRegisterWhileOnStageAndHostPixelsArriveAsDesignPoints)
{
    Headless::Options options;
    options.designSize = Size(1024, 768);
    // The frame is twice the design size in both directions, so two pixels make one design point.
    options.frameSize = Size(2048, 1536);
    Headless engine(options);
    Events events;
    Scene* scene = Scene::create();
    TouchLayer* layer = TouchLayer::create(&events);
    layer->setTouchEnabled(true);
    scene->addChild(layer);
    TouchDispatcher* dispatcher = engine.director()->getTouchDispatcher();
    EXPECT_FALSE(dispatcher->isRegistered(layer)); // not on stage yet
    engine.runWithScene(scene);
    engine.step();
    EXPECT_TRUE(dispatcher->isRegistered(layer));

    // Host input: window pixels, y down, queued until the next frame.
    engine.director()->touchesBegan(3, 200, 1336);
    EXPECT_TRUE(events.empty());
    // The begin and the end each get a frame of their own.
    engine.step();
    engine.director()->touchesEnded(3, 200, 1336);
    engine.step();
    // Pixel (200, 1336) with y down is 1536 - 1336 = 200 pixels from the bottom; halved, it
    // becomes (100, 100).
    EXPECT_EQ(events, (Events{"layer:began@100,100", "layer:ended"}));

    layer->removeFromParent();
    // Leaving the scene unregisters the layer at once, without another frame.
    EXPECT_FALSE(dispatcher->isRegistered(layer));
}

// Removes itself while handling a touch and reports through pointers to test locals, because the
// layer is gone by the time the test looks.
class SelfRemovingLayer : public Layer {
public:
    static SelfRemovingLayer* create(bool* destroyed, int* ends)
    {
        auto* layer = new SelfRemovingLayer();
        layer->m_destroyed = destroyed;
        layer->m_ends = ends;
        layer->init();
        layer->autorelease();
        return layer;
    }
    ~SelfRemovingLayer() override { *m_destroyed = true; }
    bool ccTouchBegan(Touch*, Event*) override
    {
        // After this call the layer has no parent but is still executing, so something must keep
        // it alive until the method returns.
        removeFromParentAndCleanup(true); // a button that closes its own overlay
        return true;
    }
    void ccTouchEnded(Touch*, Event*) override { ++*m_ends; }

private:
    bool* m_destroyed = nullptr;
    int* m_ends = nullptr;
};

TEST(TouchDispatcher, ALayerThatRemovesItselfWhileHandlingATouchIsFreedAfterTheDispatch)
{
    // Both locals are declared before the engine and so outlive it; the layer's destructor writes
    // through one of them.
    bool destroyed = false;
    int ends = 0;
    Headless engine;
    Scene* scene = Scene::create();
    SelfRemovingLayer* overlay = SelfRemovingLayer::create(&destroyed, &ends);
    overlay->setTouchEnabled(true);
    scene->addChild(overlay);
    engine.runWithScene(scene);
    engine.step();
    engine.tap(Vec2(10, 10));
    EXPECT_TRUE(destroyed);
    // The layer claimed the touch by returning true, but it had been removed by then, so the end
    // of the tap is not delivered to it.
    EXPECT_EQ(ends, 0);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

} // namespace

/// A scene that stays on stage when covered, as a paused level does under the armory.
class StayingScene : public Scene {
public:
    static StayingScene* create()
    {
        auto* scene = new StayingScene();
        scene->init();
        scene->autorelease();
        return scene;
    }
    // Skipping the base call leaves the scene and its layers on stage when another scene covers
    // it.
    void onExit() override {}
    void onEnter() override
    {
        // The scene never left the stage, so when it is uncovered the guard keeps it from entering
        // a second time.
        if (!isRunning()) Scene::onEnter();
    }
};

// Counts touches and back keys in the test's own integers and claims every touch. Input is enabled
// in create, before the layer has a parent.
class KeyAndTouchLayer : public Layer {
public:
    static KeyAndTouchLayer* create(int* touches, int* keys)
    {
        auto* layer = new KeyAndTouchLayer();
        layer->init();
        layer->autorelease();
        layer->m_touches = touches;
        layer->m_keys = keys;
        layer->setTouchEnabled(true);
        layer->setKeypadEnabled(true);
        return layer;
    }
    bool ccTouchBegan(Touch*, Event*) override
    {
        ++*m_touches;
        return true;
    }
    void keyBackClicked() override { ++*m_keys; }

private:
    int* m_touches = nullptr;
    int* m_keys = nullptr;
};

TEST(TouchDispatcher, AScenePushedOverOneThatStaysOnStageAloneTakesTheFingersAndTheBackKey)
{
    Headless engine;
    int belowTouches = 0, belowKeys = 0, topTouches = 0, topKeys = 0;
    StayingScene* below = StayingScene::create();
    KeyAndTouchLayer* belowLayer = KeyAndTouchLayer::create(&belowTouches, &belowKeys);
    below->addChild(belowLayer);
    engine.runWithScene(below);
    engine.step();

    Scene* top = Scene::create();
    top->addChild(KeyAndTouchLayer::create(&topTouches, &topKeys));
    engine.director()->pushScene(top);
    engine.step();
    // The covered layer is still registered, so the zero counts below cannot come from it having
    // left the dispatcher.
    EXPECT_TRUE(engine.director()->getTouchDispatcher()->isRegistered(belowLayer)) << "the covered scene stayed";
    EXPECT_TRUE(engine.director()->isInWaitingScene(belowLayer));

    engine.tap(Vec2(100, 100));
    engine.backKey();
    // The back key waits in the queue until this frame; the tap before it needed no extra step.
    engine.step();
    EXPECT_EQ(topTouches, 1);
    EXPECT_EQ(topKeys, 1);
    EXPECT_EQ(belowTouches, 0) << "a scene below the running one takes no new finger";
    EXPECT_EQ(belowKeys, 0);

    engine.director()->popScene();
    engine.step();
    EXPECT_FALSE(engine.director()->isInWaitingScene(belowLayer));
    engine.tap(Vec2(100, 100));
    engine.backKey();
    engine.step();
    // Exactly one each: the input sent while the scene was covered was not saved up and replayed.
    EXPECT_EQ(belowTouches, 1);
    EXPECT_EQ(belowKeys, 1);
}
