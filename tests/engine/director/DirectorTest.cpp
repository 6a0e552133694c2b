// Scene stack: enter/exit/cleanup order, deferred changes, fade transitions, sizes, loop start/stop.
#include "engine/actions/MoveBy.h"
#include "engine/director/Director.h"
#include "engine/director/Headless.h"
#include "engine/director/KeypadDispatcher.h"
#include "engine/director/TransitionFade.h"
#include "engine/render/Image.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/scene/Layer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace engine;
using Events = std::vector<std::string>;

// Logs lifecycle calls into a list owned by the test, which shows the order in which the director
// moves scenes on and off stage. A test asks the director for a change, steps the engine so that
// it is applied, then empties the list with take() and compares. The other tests here use the same
// request-and-step pattern to check coordinates, time, the back key and drawn pixels. The list
// must outlive the engine, whose teardown still writes to it.
class RecordingScene : public Scene {
public:
    // The members are set before init() so that a lifecycle call finds them ready. If init() fails
    // the scene is deleted directly, since it has not been given to the pool yet.
    static RecordingScene* create(Events* events, std::string name, bool* destroyed = nullptr)
    {
        auto* scene = new RecordingScene();
        scene->m_events = events;
        scene->m_name = std::move(name);
        scene->m_destroyed = destroyed;
        if (!scene->init()) {
            delete scene;
            return nullptr;
        }
        scene->autorelease();
        return scene;
    }
    ~RecordingScene() override
    {
        if (m_destroyed) *m_destroyed = true;
    }
    // The base call comes first in these overrides, so an event is logged once the scene's own
    // handling of that step is done.
    void onEnter() override { Scene::onEnter(); m_events->push_back(m_name + ":enter"); }
    void onEnterTransitionDidFinish() override { Scene::onEnterTransitionDidFinish(); m_events->push_back(m_name + ":enterDone"); }
    void onExitTransitionDidStart() override { Scene::onExitTransitionDidStart(); m_events->push_back(m_name + ":exitStart"); }
    void onExit() override { Scene::onExit(); m_events->push_back(m_name + ":exit"); }
    void cleanup() override { Scene::cleanup(); m_events->push_back(m_name + ":cleanup"); }
    // Written by a callback after it has asked for a change, to touch the scene's memory at a
    // moment when it must still be alive.
    int touchedAfterReplace = 0;

private:
    Events* m_events = nullptr;
    std::string m_name;
    bool* m_destroyed = nullptr;
};

// Hands out the events so far and leaves the list empty, so the next comparison sees just what
// happened since.
Events take(Events& events)
{
    Events out;
    out.swap(events);
    return out;
}

// Walks one stack through replace, push and pop. A scene that leaves for good gets cleanup after
// exit; one covered by a push gets exit alone, because it will enter again.
TEST(Director, ReplacePushAndPopCallEnterExitAndCleanupInOrder)
{
    Events events; // declared first: the engine's teardown still reports exits into it
    Headless engine;
    Director* director = engine.director();
    // Flags outside the scenes tell whether they were freed; a freed scene's own pointer could no
    // longer be asked.
    bool aGone = false, cGone = false;
    auto* a = RecordingScene::create(&events, "A", &aGone);

    director->runWithScene(a);
    EXPECT_EQ(director->getRunningScene(), nullptr); // applied by the next frame
    engine.step();
    EXPECT_EQ(take(events), (Events{"A:enter", "A:enterDone"}));

    // Scenes are autoreleased: made in the frame (here, between frames) that hands them over.
    auto* b = RecordingScene::create(&events, "B");
    director->replaceScene(b);
    engine.step();
    EXPECT_EQ(take(events), (Events{"A:exitStart", "A:exit", "A:cleanup", "B:enter", "B:enterDone"}));
    EXPECT_TRUE(aGone);

    auto* c = RecordingScene::create(&events, "C", &cGone);
    director->pushScene(c);
    engine.step();
    EXPECT_EQ(take(events), (Events{"B:exitStart", "B:exit", "C:enter", "C:enterDone"}));
    // B is still on the stack beneath C, which is why its events above have no cleanup.
    EXPECT_EQ(director->getSceneCount(), 2u);

    director->popScene();
    engine.step();
    EXPECT_EQ(take(events), (Events{"C:exitStart", "C:exit", "C:cleanup", "B:enter", "B:enterDone"}));
    EXPECT_TRUE(cGone);
    EXPECT_EQ(director->getRunningScene(), b);

    director->popScene(); // popping the last scene ends the director
    engine.step();
    EXPECT_EQ(take(events), (Events{"B:exitStart", "B:exit", "B:cleanup"}));
    EXPECT_TRUE(director->isEnded());
}

// Replaces a scene from a callback that the scene itself scheduled. Freeing it at once would pull
// the object out from under the code being run.
TEST(Director, ASceneReplacedFromItsOwnCallbackLivesUntilTheFrameEnds)
{
    Events events; // declared first: the engine's teardown still reports exits into it
    Headless engine;
    Director* director = engine.director();
    bool aGone = false;
    auto* a = RecordingScene::create(&events, "A", &aGone);
    director->runWithScene(a);
    engine.step();
    take(events);

    // With a delay of 0 the callback runs in the next step, inside the frame.
    a->scheduleOnce(
        [&, a](float) {
            director->replaceScene(RecordingScene::create(&events, "B"));
            director->replaceScene(RecordingScene::create(&events, "B2")); // the later request wins
            a->touchedAfterReplace = 1; // still a live object: the change waits for the frame to end
            EXPECT_EQ(director->getRunningScene(), a);
        },
        0.0f, "button");
    engine.step();
    // B appears nowhere in the list: it was overruled by B2 before it could enter.
    EXPECT_EQ(take(events), (Events{"A:exitStart", "A:exit", "A:cleanup", "B2:enter", "B2:enterDone"}));
    EXPECT_TRUE(aGone);
}

// Ending is a request like a scene change: inside the callback isEnded() is still false, and after
// the step the director has ended and the scene is freed.
TEST(Director, EndAskedFromACallbackWaitsForTheFrameToFinish)
{
    Events events;
    Headless engine;
    bool gone = false;
    auto* scene = RecordingScene::create(&events, "A", &gone);
    engine.runWithScene(scene);
    engine.step();
    scene->scheduleOnce(
        [&, scene](float) {
            engine.director()->end();
            scene->touchedAfterReplace = 2; // the quit button's own scene is still alive here
            EXPECT_FALSE(engine.director()->isEnded());
        },
        0.0f, "quit");
    engine.step();
    EXPECT_TRUE(engine.director()->isEnded());
    EXPECT_TRUE(gone);
    engine.step(); // an ended director runs nothing
    EXPECT_EQ(engine.director()->getRunningScene(), nullptr);
}

// Follows a fade of 60 frames. The old scene gets exitStart and the new one enter in the first
// frame, but exit, cleanup and enterDone wait for the last, so both are running in between.
TEST(Director, FadeTransitionRunsBothScenesThenSwapsOnTheLastFrame)
{
    Events events; // declared first: the engine's teardown still reports exits into it
    Headless engine;
    Director* director = engine.director();
    auto* a = RecordingScene::create(&events, "A");
    director->runWithScene(a);
    engine.step();
    take(events);

    auto* b = RecordingScene::create(&events, "B");
    TransitionFade* fade = TransitionFade::create(1.0f, b);
    ASSERT_NE(fade, nullptr);
    director->replaceScene(fade);
    engine.step();
    EXPECT_EQ(take(events), (Events{"A:exitStart", "B:enter"}));
    EXPECT_EQ(director->getRunningScene(), fade);
    EXPECT_TRUE(a->isRunning());

    engine.step(29); // half-way: the veil is opaque
    EXPECT_EQ(fade->getVeil()->getOpacity(), 255);
    // Brings the fade to frame 59 (1 + 29 + 29), one short of its end, where nothing may have been
    // logged yet.
    engine.step(29);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(director->getRunningScene(), fade);
    engine.step(); // frame 60 = 1.0 s
    EXPECT_EQ(take(events), (Events{"A:exit", "A:cleanup", "B:enterDone"}));
    EXPECT_EQ(director->getRunningScene(), b);
}

// Requests made during a fade are dropped, not queued, so neither C nor D ever enters. The steps
// add up to 20 + 1 + 39 = 60, which shows that the refused requests did not lengthen the fade or
// start it again.
TEST(Director, AChangeAskedForDuringAFadeIsDroppedAndTheFadeEndsOnItsOwnScene)
{
    Events events; // declared first: the engine's teardown still reports exits into it
    Headless engine;
    Director* director = engine.director();
    bool aGone = false, bGone = false;
    auto* a = RecordingScene::create(&events, "A", &aGone);
    director->runWithScene(a);
    engine.step();
    take(events);

    director->replaceScene(TransitionFade::create(1.0f, RecordingScene::create(&events, "B", &bGone)));
    engine.step(20);
    take(events);
    ASSERT_TRUE(director->isTransitionRunning());
    // A second tap on the leaving screen asks for another change, with a fade and without one.
    director->replaceScene(TransitionFade::create(1.0f, RecordingScene::create(&events, "C")));
    director->replaceScene(RecordingScene::create(&events, "D"));
    engine.step();
    EXPECT_TRUE(take(events).empty()) << "the fade goes on undisturbed";
    // A request still waiting here would replace B as soon as the fade ended.
    EXPECT_FALSE(director->hasPendingSceneChange());
    engine.step(39); // frame 60 of the fade
    EXPECT_EQ(take(events), (Events{"A:exit", "A:cleanup", "B:enterDone"}));
    EXPECT_TRUE(aGone);
    EXPECT_FALSE(director->isTransitionRunning());
    // The fade has left the stack and B has taken its place, so one scene is left and not two.
    EXPECT_EQ(director->getSceneCount(), 1u);

    // Once the fade is over, changes are taken again.
    director->replaceScene(RecordingScene::create(&events, "E"));
    engine.step();
    EXPECT_EQ(take(events), (Events{"B:exitStart", "B:exit", "B:cleanup", "E:enter", "E:enterDone"}));
    EXPECT_TRUE(bGone);
}

// A plain layer can stand where a scene is expected, both directly and as the target of a fade,
// and it takes the design size as its content size.
TEST(Director, ALayerCanBeHandedOverAsTheScene)
{
    Headless engine;
    Layer* screen = Layer::create();
    engine.runWithScene(screen);
    engine.step();
    EXPECT_EQ(engine.director()->getRunningScene(), screen);
    EXPECT_EQ(screen->getContentSize(), Size(1024, 768));
    engine.director()->replaceScene(TransitionFade::create(0.5f, Layer::create()));
    // 0.5 s is 30 frames, the full length of this fade.
    engine.step(30);
    EXPECT_NE(engine.director()->getRunningScene(), screen);
}

// Each axis is scaled on its own and y is turned over, since pixels count down from the top and
// design points up from the bottom. For 800x480 shown as 960x640, pixel (400, 120) gives x = 400 *
// 960 / 800 = 480 and y = 640 - 120 * 640 / 480 = 480.
TEST(Director, FramePixelsMapToDesignPointsByExactFit)
{
    struct Row {
        Size frame, design;
        Vec2 pixel, expected;
    };
    const Row rows[] = {
        {{2048, 1536}, {1024, 768}, {0, 0}, {0, 768}},
        {{2048, 1536}, {1024, 768}, {2048, 1536}, {1024, 0}},
        {{1280, 720}, {1136, 640}, {640, 360}, {568, 320}},
        {{800, 480}, {960, 640}, {400, 120}, {480, 480}},
        {{1024, 768}, {1024, 768}, {10, 20}, {10, 748}},
    };
    for (const Row& row : rows) {
        Headless::Options options;
        options.designSize = row.design;
        options.frameSize = row.frame;
        options.temporaryDataDirectory = false;
        // The sizes are fixed when the engine is made, so each row needs its own engine.
        Headless engine(options);
        Vec2 p = engine.director()->convertFrameToDesign(row.pixel.x, row.pixel.y);
        EXPECT_NEAR(p.x, row.expected.x, 1e-3f) << row.frame.width << "x" << row.frame.height;
        EXPECT_NEAR(p.y, row.expected.y, 1e-3f) << row.frame.width << "x" << row.frame.height;
        EXPECT_EQ(engine.director()->getWinSize(), row.design);
    }
}

// A density of 0 counts as unknown and brings back the default instead of being stored. The
// stretch is frame size over design size for each axis: 2048 / 1024 = 2 and 1152 / 768 = 1.5.
TEST(Director, TheScreenDpiDefaultsUntilAHostSaysAndTheStretchIsFramePerDesign)
{
    Headless::Options options;
    options.designSize = Size(1024, 768);
    options.frameSize = Size(2048, 1152);
    Headless engine(options);
    Director* director = engine.director();
    EXPECT_FLOAT_EQ(director->getScreenDpi(), Director::kDefaultScreenDpi);
    EXPECT_FLOAT_EQ(Director::kDefaultScreenDpi, 160.0f);
    director->setScreenDpi(326.0f);
    EXPECT_FLOAT_EQ(director->getScreenDpi(), 326.0f);
    director->setScreenDpi(0.0f); // a display that does not say
    EXPECT_FLOAT_EQ(director->getScreenDpi(), Director::kDefaultScreenDpi);
    EXPECT_FLOAT_EQ(director->getScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(director->getScaleY(), 1.5f);
}

// The 30 steps taken while stopped must neither move the node nor be made up later: after the
// restart, 30 frames of a 60-frame move give 30 points, not 60.
TEST(Director, StoppedLoopFreezesTimeAndKeepsInputForLater)
{
    Headless engine;
    Director* director = engine.director();
    Scene* scene = Scene::create();
    engine.runWithScene(scene);
    engine.step();
    Node* node = Node::create();
    scene->addChild(node);
    node->runAction(MoveBy::create(1.0f, Vec2(60, 0)));

    director->stopAnimation();
    director->backKeyClicked();
    engine.step(30);
    EXPECT_EQ(node->getPositionX(), 0.0f);
    EXPECT_FALSE(director->isAnimating());

    director->startAnimation();
    engine.step(30);
    EXPECT_NEAR(node->getPositionX(), 30.0f, 1e-3f);
}

// Layer that counts back-key presses in a counter owned by the test. It gets no presses until
// setKeypadEnabled(true) is called, which create() leaves to the test.
class BackLayer : public Layer {
public:
    static BackLayer* create(int* presses)
    {
        auto* layer = new BackLayer();
        layer->m_presses = presses;
        layer->init();
        layer->autorelease();
        return layer;
    }
    void keyBackClicked() override { ++*m_presses; }

private:
    int* m_presses = nullptr;
};

// Three layers tell the cases apart: one enabled on the top scene, one enabled on the covered
// scene, and one on the top scene that was never enabled.
TEST(Director, BackKeyReachesOnlyKeyEnabledLayersOfTheRunningScene)
{
    Headless engine;
    int below = 0, onTop = 0, disabled = 0;
    Scene* first = Scene::create();
    BackLayer* firstLayer = BackLayer::create(&below);
    firstLayer->setKeypadEnabled(true);
    first->addChild(firstLayer);
    engine.runWithScene(first);
    engine.step();

    Scene* second = Scene::create();
    BackLayer* topLayer = BackLayer::create(&onTop);
    topLayer->setKeypadEnabled(true);
    BackLayer* quiet = BackLayer::create(&disabled);
    second->addChild(topLayer);
    second->addChild(quiet);
    engine.director()->pushScene(second);
    engine.step();

    engine.backKey();
    engine.step();
    EXPECT_EQ(onTop, 1);
    EXPECT_EQ(below, 0); // the covered scene is off stage
    EXPECT_EQ(disabled, 0);

    engine.director()->popScene();
    engine.step();
    engine.backKey();
    engine.step();
    // The first layer was not enabled again after the pop, so its setting has to survive leaving
    // and re-entering the stage.
    EXPECT_EQ(below, 1);
    EXPECT_EQ(onTop, 1);
}

// Gives each layer its own colour and reads back the pixels where they overlap. The z value
// decides first and arrival order settles ties: red at -1 was added first and lies under
// everything, and green covers blue because it came later.
TEST(Director, MainLoopDrawsTheRunningSceneInZThenArrivalOrder)
{
    Headless::Options options;
    options.designSize = Size(64, 48);
    options.temporaryDataDirectory = false;
    Headless engine(options);
    engine.director()->setRenderer(SdlRenderer::createHeadless(Size(64, 48), Size(64, 48)));
    ASSERT_NE(engine.director()->getRenderer(), nullptr);

    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(255, 0, 0, 255), 32, 48), -1);  // under everything
    scene->addChild(LayerColor::create(Color4B(0, 0, 255, 255), 64, 48), 0);   // covered by the next arrival
    scene->addChild(LayerColor::create(Color4B(0, 255, 0, 255), 64, 48), 0);
    LayerColor* top = LayerColor::create(Color4B(255, 255, 0, 255), 16, 16);
    // The yellow square spans x 24 to 40 and y 16 to 32, so the pixel read at (32, 24) is its
    // middle.
    top->setPosition(24, 16);
    scene->addChild(top, 5);
    engine.runWithScene(scene);
    engine.step();

    Image frame = engine.director()->getRenderer()->readPixels();
    ASSERT_EQ(frame.getWidth(), 64);
    // Rows come top first; design y points up.
    EXPECT_EQ(frame.getPixel(5, 24), (Pixel{0, 255, 0, 255}));
    EXPECT_EQ(frame.getPixel(60, 5), (Pixel{0, 255, 0, 255}));
    EXPECT_EQ(frame.getPixel(32, 48 - 24), (Pixel{255, 255, 0, 255}));
}

// Reads the middle pixel at four moments of a 60-frame fade. The veil becomes opaque over the
// first 30 frames and clears over the rest, so at frame 15 it is half opaque and red 255 shows as
// about 128.
TEST(Director, FadeDarkensTheOldSceneToTheColourThenBrightensTheNewOne)
{
    Headless::Options options;
    options.designSize = Size(32, 32);
    options.temporaryDataDirectory = false;
    Headless engine(options);
    engine.director()->setRenderer(SdlRenderer::createHeadless(Size(32, 32), Size(32, 32)));
    auto screen = [](std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        Scene* scene = Scene::create();
        scene->addChild(LayerColor::create(Color4B(r, g, b, 255)));
        return scene;
    };
    engine.runWithScene(screen(255, 0, 0));
    engine.step();
    engine.director()->replaceScene(TransitionFade::create(1.0f, screen(0, 0, 255)));

    struct Row {
        int frame;
        Pixel expected;
    };
    const Row rows[] = {
        {15, {128, 0, 0, 255}}, // a quarter in: the red scene half hidden by the black veil
        {30, {0, 0, 0, 255}},   // half-way: only the veil
        {45, {0, 0, 128, 255}}, // the blue scene coming out of it
        {60, {0, 0, 255, 255}}, // done
    };
    int frame = 0;
    for (const Row& row : rows) {
        // The table holds frames counted from the start of the fade, so each row steps just the
        // difference, 15 here. Rows must therefore stay in rising order.
        engine.step(row.frame - frame);
        frame = row.frame;
        Pixel p = engine.director()->getRenderer()->readPixels().getPixel(16, 16);
        // The tolerance of 3 leaves room for rounding in the veil's opacity and in the blending.
        EXPECT_NEAR(p.r, row.expected.r, 3) << "frame " << row.frame;
        EXPECT_NEAR(p.g, row.expected.g, 3) << "frame " << row.frame;
        EXPECT_NEAR(p.b, row.expected.b, 3) << "frame " << row.frame;
    }
}

} // namespace
