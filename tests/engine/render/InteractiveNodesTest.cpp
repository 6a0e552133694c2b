// Nodes seen through the director's frame loop with touches: a menu button's pressed look and priority,
// a toggle, a clipped scroll view after a drag, nested clipping, a fading motion streak, a button clipped out of
// its view, and the announcement of a pressed button.

#include "RenderTestSupport.h"

#include "engine/director/NotificationCenter.h"
#include "engine/director/Touch.h"
#include "engine/scene/ClippingRect.h"
#include "engine/scene/DrawPoints.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/MenuItemToggle.h"
#include "engine/scene/MotionStreak.h"
#include "engine/scene/Scene.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/Sprite.h"

#include <string>
#include <vector>

namespace {

using engine::Pixel;
using engine::Vec2;

// Builds node trees under a running scene, feeds touches to the director in design coordinates,
// steps its main loop by a chosen time and compares pixels read back from the renderer, or the
// nodes' own state. Time moves only through the step passed in, so fades, glides and bounces can
// be checked against worked-out values. The origin is at the bottom left, and a sprite button put
// in a menu without a position shows up centred at (100, 100).
constexpr Pixel kBlack{0, 0, 0, 255};
constexpr float kDt = 1.0f / 60.0f;

engine::Image solid(int w, int h, Pixel p)
{
    engine::Image image(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            image.setPixel(x, y, p);
        }
    }
    return image;
}

// A full-window layer below the menus that claims every touch it is offered.
class TouchRecorder : public engine::Layer {
public:
    // The creator's reference goes to the autorelease pool, so the caller does not own the layer
    // and adds it to a scene to keep it.
    static TouchRecorder* create()
    {
        auto* layer = new TouchRecorder();
        layer->init();
        layer->setTouchEnabled(true);
        layer->autorelease();
        return layer;
    }
    // Returning true claims the touch. The count rises only for touches that nothing in front has
    // swallowed.
    bool ccTouchBegan(engine::Touch*, engine::Event*) override
    {
        ++began;
        return true;
    }
    int began = 0;
};

class InteractiveNodesTest : public render_test::RenderTest {
protected:
    // Runs one pass of the main loop and reads back what it drew. Every call moves time on by dt,
    // so two calls in one expression would show two different frames; keep the image in a variable
    // to probe one frame at several points.
    engine::Image frame(float dt = kDt)
    {
        engine::Director::getInstance()->mainLoop(dt);
        return m_renderer->readPixels();
    }

    // Returns the new scene while it is still empty; tests add their nodes to it before stepping a
    // frame.
    engine::Scene* run()
    {
        engine::Scene* scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        return scene;
    }
};

TEST_F(InteractiveNodesTest, MenuButtonShowsThePressedLookAndSwallowsItsTouches)
{
    // Centred at (100, 100), a 40 x 20 button covers x 80 to 120 and y 90 to 110. That makes (101,
    // 101) a lift on the button, and (100, 150) and (20, 20) points off it.
    writePicture("button.png", solid(40, 20, {0, 200, 0, 255}));
    engine::Scene* scene = run();
    TouchRecorder* below = TouchRecorder::create();
    scene->addChild(below);
    // -1 means the callback has not run; the item's tag is 7, so the two cannot be confused.
    int pressedTag = -1;
    engine::MenuItemSprite* item = engine::MenuItemSprite::createWithPressedLook(
        "button.png", [&](engine::Ref* sender) { pressedTag = static_cast<engine::Node*>(sender)->getTag(); });
    item->setTag(7);
    scene->addChild(engine::Menu::create(item, nullptr));
    auto* director = engine::Director::getInstance();

    EXPECT_TRUE(render_test::near(at(frame(), 100, 100), {0, 200, 0, 255}, 1));
    director->touchBeganInDesign(1, Vec2(100, 100));
    // 200 of 255 over black.
    EXPECT_TRUE(render_test::near(at(frame(), 100, 100), {0, 157, 0, 255}, 2)) << render_test::describe(at(frame(), 100, 100));
    EXPECT_EQ(below->began, 0) << "the menu swallows the touches it takes";
    // Touching down only changes the look; the callback waits for the lift.
    EXPECT_EQ(pressedTag, -1);
    director->touchEndedInDesign(1, Vec2(101, 101));
    EXPECT_TRUE(render_test::near(at(frame(), 100, 100), {0, 200, 0, 255}, 1));
    EXPECT_EQ(pressedTag, 7);

    // Sliding off the button before lifting does not activate it; touches beside it go to the layer below.
    pressedTag = -1;
    director->touchBeganInDesign(2, Vec2(100, 100));
    frame();
    director->touchMovedInDesign(2, Vec2(100, 150));
    director->touchEndedInDesign(2, Vec2(100, 150));
    frame();
    EXPECT_EQ(pressedTag, -1);
    director->touchBeganInDesign(3, Vec2(20, 20));
    frame();
    // Exactly 1: the touch that slid off the button had been claimed by the menu when it began, so
    // it never reached this layer.
    EXPECT_EQ(below->began, 1);
}

TEST_F(InteractiveNodesTest, ItemOpacityReachesItsImagesAndDisabledItemsIgnoreTouches)
{
    writePicture("button.png", solid(40, 20, {0, 200, 0, 255}));
    engine::Scene* scene = run();
    int presses = 0;
    engine::MenuItemSprite* item =
        engine::MenuItemSprite::createWithPressedLook("button.png", [&](engine::Ref*) { ++presses; });
    scene->addChild(engine::Menu::create(item));
    item->setOpacity(150);
    // The green of 200 at opacity 150 over black gives 200 * 150 / 255 = 117.6, so 118.
    EXPECT_TRUE(render_test::near(at(frame(), 100, 100), {0, 118, 0, 255}, 2));
    item->setEnabled(false);
    engine::Director::getInstance()->touchBeganInDesign(1, Vec2(100, 100));
    engine::Director::getInstance()->touchEndedInDesign(1, Vec2(100, 100));
    frame();
    EXPECT_EQ(presses, 0);
}

TEST_F(InteractiveNodesTest, ToggleCyclesItsItemsAndReportsTheNewIndex)
{
    writePicture("on.png", solid(40, 20, {255, 0, 0, 255}));
    writePicture("off.png", solid(40, 20, {0, 0, 255, 255}));
    engine::Scene* scene = run();
    int reported = -1;
    // The callback reads the index from its sender, so the reported value also shows that the
    // toggle switches before it calls back.
    engine::MenuItemToggle* toggle = engine::MenuItemToggle::createWithCallback(
        [&](engine::Ref* sender) { reported = static_cast<int>(static_cast<engine::MenuItemToggle*>(sender)->getSelectedIndex()); },
        engine::MenuItemSprite::createWithPressedLook("on.png", nullptr),
        engine::MenuItemSprite::createWithPressedLook("off.png", nullptr));
    ASSERT_NE(toggle, nullptr);
    scene->addChild(engine::Menu::create(toggle));
    // Index 1 is the blue item. The tap steps past the last of the two items and wraps round to
    // index 0, the red one.
    toggle->setSelectedIndex(1);
    EXPECT_EQ(at(frame(), 100, 100), (Pixel{0, 0, 255, 255}));
    engine::Director::getInstance()->touchBeganInDesign(1, Vec2(100, 100));
    engine::Director::getInstance()->touchEndedInDesign(1, Vec2(100, 100));
    EXPECT_EQ(at(frame(), 100, 100), (Pixel{255, 0, 0, 255}));
    EXPECT_EQ(reported, 0);
    EXPECT_EQ(toggle->getSelectedIndex(), 0u);
}

TEST_F(InteractiveNodesTest, MenuAlignsItemsInARowAndAColumnWithPadding)
{
    writePicture("button.png", solid(40, 20, {0, 200, 0, 255}));
    // The menu is never added to the scene: aligning sets the items' positions at once, without a
    // frame being drawn.
    run();
    engine::MenuItemSprite* a = engine::MenuItemSprite::createWithPressedLook("button.png", nullptr);
    engine::MenuItemSprite* b = engine::MenuItemSprite::createWithPressedLook("button.png", nullptr);
    engine::MenuItemSprite* c = engine::MenuItemSprite::createWithPressedLook("button.png", nullptr);
    engine::Menu* menu = engine::Menu::create(a, b, c);
    menu->alignItemsHorizontallyWithPadding(10);
    // Three widths of 40 and two gaps of 10 make 140, centred on the menu's origin. The row starts
    // at -70, the first centre is at -70 + 20 = -50, and the next ones follow 50 apart.
    EXPECT_EQ(a->getPosition(), Vec2(-50, 0));
    EXPECT_EQ(b->getPosition(), Vec2(0, 0));
    EXPECT_EQ(c->getPosition(), Vec2(50, 0));
    menu->alignItemsVerticallyWithPadding(4);
    // Three heights of 20 and two gaps of 4 make 68, so the top edge is at 34 and the first centre
    // at 34 - 10 = 24. The first item goes on top and the others follow 24 lower each.
    EXPECT_EQ(a->getPosition(), Vec2(0, 24));
    EXPECT_EQ(b->getPosition(), Vec2(0, 0));
    EXPECT_EQ(c->getPosition(), Vec2(0, -24));
}

TEST_F(InteractiveNodesTest, ScrollViewClipsItsContentAndFollowsADragThenBouncesBack)
{
    engine::Scene* scene = run();
    engine::ScrollView* view = engine::ScrollView::create(engine::Size(100, 100));
    view->setDirection(engine::ScrollViewDirection::Vertical);
    // The view covers 50 to 150 in the window on both axes. A window height y shows content height
    // y - 50 - offset, and with 300 of content in a view of 100 the offset ranges from -200 to 0.
    view->setPosition(50, 50);
    view->setContentSize(engine::Size(100, 300));
    const engine::Color4B bands[] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}};
    for (int i = 0; i < 3; ++i) {
        engine::LayerColor* band = engine::LayerColor::create(bands[i], 100, 100);
        band->setPosition(0, 100.0f * static_cast<float>(i));
        view->addChild(band);
    }
    view->setContentOffset(Vec2(0, -200)); // the top band fills the view
    scene->addChild(view);
    auto* director = engine::Director::getInstance();

    engine::Image shot = frame();
    EXPECT_EQ(at(shot, 100, 100), (Pixel{0, 0, 255, 255}));
    // Content height 40 - 50 + 200 = 190, which is in the green band; only the clip keeps it from
    // showing.
    EXPECT_EQ(at(shot, 100, 40), kBlack) << "the middle band lies below the view and is clipped";

    director->touchBeganInDesign(1, Vec2(100, 100));
    director->touchMovedInDesign(1, Vec2(100, 150));
    shot = frame();
    // The content follows the finger one to one: -200 + 50 = -150. The border between green and
    // blue, at content height 200, now lies at window height 100, between the two probes below.
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -150));
    EXPECT_EQ(at(shot, 100, 120), (Pixel{0, 0, 255, 255}));
    EXPECT_EQ(at(shot, 100, 80), (Pixel{0, 255, 0, 255}));
    EXPECT_EQ(at(shot, 100, 45), kBlack) << "content dragged below the view stays clipped";
    EXPECT_EQ(at(shot, 100, 155), kBlack);

    // Let go while moving: the list glides past its end to the bounce limit, then eases back to offset 0.
    director->touchEndedInDesign(1, Vec2(100, 150));
    // Starts far below any offset the list can reach, so the first frame replaces it.
    float highest = -1e9f;
    // 90 frames are 1.5 seconds, time enough for both the glide and the way back.
    for (int i = 0; i < 90; ++i) {
        shot = frame();
        highest = std::max(highest, view->getContentOffset().y);
    }
    // An offset above 0 is past the end of the range, so the list did overshoot before it settled.
    EXPECT_GT(highest, 0.0f);
    EXPECT_LE(highest, 20.0f + 50.0f) << "the glide stops at the bounce inset";
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
    EXPECT_EQ(at(shot, 100, 100), (Pixel{255, 0, 0, 255}));
}

TEST_F(InteractiveNodesTest, AnimatedContentOffsetGlidesThereInPointFifteenSeconds)
{
    engine::Scene* scene = run();
    engine::ScrollView* view = engine::ScrollView::create(engine::Size(100, 100));
    view->setContentSize(engine::Size(100, 300));
    scene->addChild(view);
    frame();
    view->setContentOffset(Vec2(0, -150), true);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0)) << "an animated offset does not jump";
    // Four of the nine frames: an even glide would be near -67. The wide bounds also admit an
    // eased one, and rule out both standing still and having arrived.
    for (int i = 0; i < 4; ++i) {
        frame();
    }
    const float midway = view->getContentOffset().y;
    EXPECT_LT(midway, -10.0f);
    EXPECT_GT(midway, -140.0f);
    // Ten frames in all, one more than the nine needed, so rounding in the summed steps cannot
    // leave the glide short.
    for (int i = 0; i < 6; ++i) {
        frame();
    }
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -150)) << "0.15 s = 9 frames at 60 a second";
    // Not animated, a bounceable view takes even an offset beyond its range as it is.
    view->setContentOffset(Vec2(0, 40));
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 40));
    view->setBounceable(false);
    view->setContentOffset(Vec2(0, 40));
    // Without bouncing the offset is held to its range, here 100 - 300 = -200 up to 0, so 40
    // becomes 0.
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
}

TEST_F(InteractiveNodesTest, NestedClipsIntersectAndEndWithTheirNode)
{
    engine::Scene* scene = run();
    engine::ClippingRect* outer = engine::ClippingRect::create(engine::Size(100, 100));
    outer->setPosition(50, 50);
    engine::ClippingRect* inner = engine::ClippingRect::create(engine::Size(100, 100));
    // The position is relative to the outer clip, so the inner one covers 75 to 175 in the window.
    // The outer covers 50 to 150, which leaves 75 to 150 for both.
    inner->setPosition(25, 25);
    engine::LayerColor* fill = engine::LayerColor::create(engine::Color4B(255, 255, 255, 255), 400, 400);
    // The fill spans -125 to 275 in the window, past both clips on every side, so the edges seen
    // come from the clips alone.
    fill->setPosition(-200, -200);
    inner->addChild(fill);
    outer->addChild(inner);
    scene->addChild(outer);
    // Added after the clipped node and lying outside both clips, so it shows only if clipping
    // ended with that node. At size 6 it reaches 3 from its centre, which leaves (15, 15) black.
    scene->addChild(engine::DrawPoints::create({Vec2(10, 10)}, 6, engine::Color4B(255, 255, 0, 255)));
    const engine::Image shot = frame();
    // The first two probes lie inside both clips, (60, 60) only in the outer and (160, 160) only
    // in the inner; the last two test the yellow point.
    const struct {
        Vec2 point;
        Pixel expected;
    } probes[] = {{{80, 80}, {255, 255, 255, 255}}, {{145, 145}, {255, 255, 255, 255}}, {{60, 60}, kBlack},
                  {{160, 160}, kBlack},             {{10, 10}, {255, 255, 0, 255}},    {{15, 15}, kBlack}};
    for (const auto& p : probes) {
        EXPECT_EQ(at(shot, p.point.x, p.point.y), p.expected) << "(" << p.point.x << "," << p.point.y << ")";
    }
}

TEST_F(InteractiveNodesTest, MotionStreakFadesFromItsOldEndAndVanishes)
{
    writePicture("line.png", solid(8, 8, {255, 255, 255, 255}));
    engine::Scene* scene = run();
    // Points live for 0.5 seconds, a new one needs a distance of at least 1 from the last, and the
    // ribbon is 10 wide.
    engine::MotionStreak* streak = engine::MotionStreak::create(0.5f, 1, 10, engine::Color3B(255, 255, 255), "line.png");
    ASSERT_NE(streak, nullptr);
    scene->addChild(streak, 5, 1);
    streak->setPosition(Vec2(20, 100));
    // Ages the first point by 0.2 seconds before the second is laid down, so that the two ends
    // fade to different degrees.
    frame(0.2f);
    streak->setPosition(Vec2(180, 100));
    streak->setPosition(Vec2(180.5f, 100)); // closer than the minimum segment: no new point
    EXPECT_EQ(streak->getPointCount(), 2u);
    engine::Image shot = frame();
    const int oldEnd = at(shot, 22, 100).r;
    const int newEnd = at(shot, 178, 100).r;
    // Brightness falls evenly with age. The old end is 0.2 + 1/60 seconds old, giving about 144;
    // the new end is 1/60 old, giving about 246. The probes sit 2 in from the ends, and the
    // tolerance takes up the slight blend along the ribbon.
    EXPECT_NEAR(oldEnd, 255 * (1 - (0.2 + kDt) / 0.5), 12);
    EXPECT_NEAR(newEnd, 255 * (1 - kDt / 0.5), 12);
    EXPECT_EQ(at(shot, 100, 110), kBlack) << "the ribbon is 10 points wide";
    streak->setColor(engine::Color3B(255, 0, 0));
    shot = frame();
    // No green is left, so the new colour also applies to points laid down earlier.
    EXPECT_EQ(at(shot, 178, 100).g, 0);
    EXPECT_GT(at(shot, 178, 100).r, 180);
    frame(0.3f);
    // The older point is now about 0.53 seconds old and gone; the newer one, at about 0.33,
    // remains. A single point spans no ribbon, so nothing is drawn below.
    EXPECT_EQ(streak->getPointCount(), 1u);
    EXPECT_EQ(at(frame(), 150, 100), kBlack);
    frame(0.5f);
    EXPECT_EQ(streak->getPointCount(), 0u);
}

} // namespace

TEST_F(InteractiveNodesTest, AButtonScrolledOutOfAClippingViewCannotBePressedThere)
{
    writePicture("button.png", solid(40, 20, {0, 200, 0, 255}));
    engine::Scene* scene = run();
    int presses = 0;
    engine::MenuItemSprite* item = engine::MenuItemSprite::createWithPressedLook("button.png", [&](engine::Ref*) { ++presses; });
    engine::Menu* menu = engine::Menu::create(item);
    menu->setPosition(50, 50);
    // A 100 x 60 view at (50, 70) over a taller column: the button at content y 50 sits below the view's bottom
    // edge until the column is dragged up.
    engine::ScrollView* view = engine::ScrollView::create(engine::Size(100, 60));
    view->setDirection(engine::ScrollViewDirection::Vertical);
    view->setContentSize(engine::Size(100, 200));
    view->setPosition(50, 70);
    view->addChild(menu);
    scene->addChild(view);
    view->setContentOffset(Vec2(0, -40));
    frame();
    auto* director = engine::Director::getInstance();
    // Down and up fall in separate frames, so the scene is stepped while the finger is still on
    // the button.
    const auto tapAt = [&](Vec2 p) {
        director->touchBeganInDesign(1, p);
        frame();
        director->touchEndedInDesign(1, p);
        frame();
    };
    // On screen the button is at (100, 80) in the window, inside the view: it presses.
    tapAt(Vec2(100, 80));
    EXPECT_EQ(presses, 1);
    // Moved down to (100, 60), below the view: not drawn there, not pressed there.
    view->setContentOffset(Vec2(0, -60));
    frame();
    tapAt(Vec2(100, 62));
    EXPECT_EQ(presses, 1);
    // Without clipping it is drawn there, and pressed.
    view->setClippingToBounds(false);
    // Same point and same offset as the refused tap, so the clipping flag is the only difference.
    tapAt(Vec2(100, 62));
    EXPECT_EQ(presses, 2);
}

TEST_F(InteractiveNodesTest, AnActivatedButtonIsAnnouncedBeforeItsCallBackAndADisabledOneIsNot)
{
    writePicture("button.png", solid(40, 20, {0, 200, 0, 255}));
    engine::Scene* scene = run();
    std::vector<std::string> events;
    engine::MenuItemSprite* item =
        engine::MenuItemSprite::createWithPressedLook("button.png", [&](engine::Ref*) { events.push_back("callback"); });
    item->setTag(5);
    scene->addChild(engine::Menu::create(item));
    // The scene is the key under which the observer is registered and later removed. The lambda
    // refers to the local event list, so it must not outlive this test.
    engine::NotificationCenter::getInstance()->addObserver(
        scene,
        [&](engine::Ref* sender) {
            events.push_back("announced " + std::to_string(static_cast<engine::Node*>(sender)->getTag()));
        },
        engine::kMenuItemActivatedNotification);
    auto* director = engine::Director::getInstance();
    director->touchBeganInDesign(1, Vec2(100, 100));
    director->touchEndedInDesign(1, Vec2(100, 100));
    frame();
    // The order counts as well as the content: observers hear of the press before the item's own
    // callback runs.
    EXPECT_EQ(events, (std::vector<std::string>{"announced 5", "callback"}));
    // Slid off: neither.
    director->touchBeganInDesign(2, Vec2(100, 100));
    frame();
    director->touchMovedInDesign(2, Vec2(10, 10));
    director->touchEndedInDesign(2, Vec2(10, 10));
    frame();
    // Still the two entries from the first tap; a further announcement or callback would have
    // lengthened the list.
    EXPECT_EQ(events.size(), 2u);
    item->setEnabled(false);
    director->touchBeganInDesign(3, Vec2(100, 100));
    director->touchEndedInDesign(3, Vec2(100, 100));
    frame();
    EXPECT_EQ(events.size(), 2u);
    // Taken off by hand before the event list goes out of scope, so a later announcement cannot
    // write to it.
    engine::NotificationCenter::getInstance()->removeAllObservers(scene);
}
