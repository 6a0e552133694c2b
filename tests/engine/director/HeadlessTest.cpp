// The headless harness feeds input through the director's own queue, one frame per event.
#include "engine/director/Director.h"
#include "engine/director/Headless.h"
#include "engine/director/Touch.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace engine;

// Feeds a swipe and a back key through a headless director and checks what a layer receives, then
// checks where the harness keeps its data. SwipeLayer records each touch location, the frame on
// which a touch began and the number of back presses, so the test can compare whole paths after
// the fact. The layer enables touch and keypad and joins a running scene before any input is sent.
// The second test ties the writable directory and stored settings to the lifetime of one Headless
// object.
class SwipeLayer : public Layer {
public:
    static SwipeLayer* create()
    {
        auto* layer = new SwipeLayer();
        layer->init();
        layer->autorelease();
        return layer;
    }
    bool ccTouchBegan(Touch* touch, Event*) override
    {
        frames.push_back(Director::getInstance()->getTotalFrames());
        path.push_back(touch->getLocation());
        return true;
    }
    void ccTouchMoved(Touch* touch, Event*) override { path.push_back(touch->getLocation()); }
    void ccTouchEnded(Touch* touch, Event*) override
    {
        path.push_back(touch->getLocation());
        start = touch->getStartLocation();
    }
    void keyBackClicked() override { ++backs; }

    std::vector<std::uint64_t> frames;
    std::vector<Vec2> path;
    Vec2 start;
    int backs = 0;
};

TEST(Headless, SwipeAndBackKeyArriveThroughTheDirectorsQueue)
{
    Headless engine;
    Scene* scene = Scene::create();
    SwipeLayer* layer = SwipeLayer::create();
    layer->setTouchEnabled(true);
    layer->setKeypadEnabled(true);
    scene->addChild(layer);
    engine.runWithScene(scene);
    engine.step();

    engine.swipe(Vec2(100, 100), Vec2(300, 500), 4);
    // Six points are one began, four moves and one ended. Index 2 is the second move, halfway
    // along: 100 + 200 * 2/4 = 200 and 100 + 400 * 2/4 = 300.
    ASSERT_EQ(layer->path.size(), 6u);
    EXPECT_EQ(layer->path[2], Vec2(200, 300));
    EXPECT_EQ(layer->path.back(), Vec2(300, 500));
    EXPECT_EQ(layer->start, Vec2(100, 100));
    EXPECT_EQ(layer->frames, (std::vector<std::uint64_t>{1})); // dispatched at the start of the next frame

    engine.backKey();
    // The key is only queued at this point, so the count stays 0 until the next step dispatches
    // it.
    EXPECT_EQ(layer->backs, 0);
    engine.step();
    EXPECT_EQ(layer->backs, 1);
}

TEST(Headless, GivesEachUserAFreshTemporaryDataDirectory)
{
    std::string directory;
    {
        // The inner scope destroys this engine before the directory is checked again, which is
        // what removes it.
        Headless engine;
        directory = engine.dataDirectory();
        ASSERT_FALSE(directory.empty());
        EXPECT_EQ(FileUtils::getInstance()->getWritablePath(), directory + "/");
        UserDefault::getInstance()->setBoolForKey("LicenseAgree", true);
        EXPECT_TRUE(std::filesystem::exists(directory + "/UserDefault.sqlite"));
    }
    EXPECT_FALSE(std::filesystem::exists(directory));
    Headless next;
    // The first engine stored true under this key; reading false shows that nothing carried over
    // into the second engine's store.
    EXPECT_FALSE(UserDefault::getInstance()->getBoolForKey("LicenseAgree"));
}

} // namespace
