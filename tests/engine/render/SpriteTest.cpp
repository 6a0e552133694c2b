// Sprites on screen: rotation, scale, flips, opacity and tint, checked at chosen pixels.

#include "RenderTestSupport.h"

#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"

#include <functional>

namespace {

using engine::Pixel;
using engine::Vec2;
using render_test::Probe;

// Draws sprites of a four-colour picture into a frame and compares single pixels with the colours
// the geometry predicts. The colours tell the four quadrants apart, so a wrong turn, mirror or
// shift shows as a wrong colour at a known point. One table drives the transform, flip, opacity,
// tint and anchor cases, each on a fresh sprite. Separate tests cover a child drawn over a flipped
// parent and pictures that cannot be loaded.
constexpr Pixel kRed{255, 0, 0, 255};
constexpr Pixel kGreen{0, 255, 0, 255};
constexpr Pixel kBlue{0, 0, 255, 255};
constexpr Pixel kWhite{255, 255, 255, 255};
constexpr Pixel kBlack{0, 0, 0, 255};

class SpriteTest : public render_test::RenderTest {};

struct SpriteCase {
    const char* name;
    // Runs after the sprite is placed at (100,100), and changes just what the row is about.
    std::function<void(engine::Sprite*)> setup;
    std::vector<Probe> probes;
};

// Clockwise rotation by 90 takes an offset (x, y) to (y, -x): red at (-10,5) goes to (5,10), which
// is the probe (105,110). Flips and scale act before rotation, so with flip x red starts at (10,5)
// and ends at (105,90). Rotation 270 with scale y -1 must give that same picture by another route.
TEST_F(SpriteTest, TransformsFlipsAndOpacityShowAtTheExpectedPixels)
{
    writePicture("quad.png", render_test::quadrants(40, 20));
    // The sprite is 40 x 20 at the window centre (100, 100); quadrant centres are 10 and 5 points off it.
    const std::vector<SpriteCase> cases = {
        {"plain", [](engine::Sprite*) {},
         {{{90, 105}, kRed}, {{110, 105}, kGreen}, {{90, 95}, kBlue}, {{110, 95}, kWhite}, {{100, 115}, kBlack}}},
        {"scale 2", [](engine::Sprite* s) { s->setScale(2); },
         {{{65, 115}, kRed}, {{135, 115}, kGreen}, {{65, 85}, kBlue}, {{135, 85}, kWhite}, {{100, 125}, kBlack}}},
        {"scale x -1 mirrors", [](engine::Sprite* s) { s->setScaleX(-1); },
         {{{90, 105}, kGreen}, {{110, 105}, kRed}}},
        {"rotation 90 clockwise", [](engine::Sprite* s) { s->setRotation(90); },
         {{{105, 110}, kRed}, {{105, 90}, kGreen}, {{95, 110}, kBlue}, {{95, 90}, kWhite}, {{115, 100}, kBlack}}},
        {"rotation 180", [](engine::Sprite* s) { s->setRotation(180); },
         {{{110, 95}, kRed}, {{90, 95}, kGreen}, {{110, 105}, kBlue}, {{90, 105}, kWhite}}},
        {"rotation 90 and flip x", [](engine::Sprite* s) { s->setRotation(90); s->setFlipX(true); },
         {{{105, 90}, kRed}, {{105, 110}, kGreen}, {{95, 90}, kBlue}, {{95, 110}, kWhite}}},
        {"rotation 270 and scale y -1", [](engine::Sprite* s) { s->setRotation(270); s->setScaleY(-1); },
         {{{105, 90}, kRed}, {{105, 110}, kGreen}, {{95, 90}, kBlue}, {{95, 110}, kWhite}}},
        {"flip x", [](engine::Sprite* s) { s->setFlipX(true); },
         {{{90, 105}, kGreen}, {{110, 105}, kRed}, {{90, 95}, kWhite}, {{110, 95}, kBlue}}},
        {"flip y", [](engine::Sprite* s) { s->setFlipY(true); },
         {{{90, 105}, kBlue}, {{110, 105}, kWhite}, {{90, 95}, kRed}, {{110, 95}, kGreen}}},
        {"opacity 128 over black", [](engine::Sprite* s) { s->setOpacity(128); },
         {{{90, 105}, {128, 0, 0, 255}}, {{110, 95}, {128, 128, 128, 255}}}},
        {"tint red", [](engine::Sprite* s) { s->setColor(engine::Color3B(255, 0, 0)); },
         {{{110, 95}, kRed}, {{110, 105}, kBlack}}},
        {"anchor at the bottom left", [](engine::Sprite* s) { s->setAnchorPoint(Vec2(0, 0)); },
         {{{110, 115}, kRed}, {{130, 105}, kWhite}, {{95, 95}, kBlack}}},
    };
    // A new sprite for each row keeps one row's settings out of the next.
    for (const SpriteCase& c : cases) {
        engine::Sprite* sprite = engine::Sprite::create("quad.png");
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->getContentSize(), engine::Size(40, 20));
        sprite->setPosition(100, 100);
        c.setup(sprite);
        const engine::Image frame = renderFrame(sprite);
        for (const Probe& p : c.probes) {
            // With scale 2 the probe (65,115) is 35 left and 15 up of the centre, which is 17.5
            // and 7.5 in the unscaled picture and so still red.
            const Pixel got = at(frame, p.point.x, p.point.y);
            EXPECT_TRUE(render_test::near(got, p.expected, 2))
                << c.name << " at (" << p.point.x << "," << p.point.y << "): got " << render_test::describe(got)
                << " expected " << render_test::describe(p.expected);
        }
    }
}

TEST_F(SpriteTest, ChildrenDrawOverTheirParentAndFollowItsTransform)
{
    writePicture("quad.png", render_test::quadrants(40, 20));
    engine::Image white(4, 4);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            // Yellow, which is not among the quadrant colours, so a yellow pixel can come only
            // from the child.
            white.setPixel(x, y, {255, 255, 0, 255});
        }
    }
    writePicture("dot.png", white);
    engine::Sprite* parent = engine::Sprite::create("quad.png");
    engine::Sprite* child = engine::Sprite::create("dot.png");
    parent->addChild(child);
    child->setPosition(10, 15); // over the red quadrant, in the parent's content space
    parent->setPosition(100, 100);
    // The parent's content starts at (80,90), so the child's centre is at (90,105). If the flip
    // moved children too, the child would land at (110,105), where the parent's red quadrant must
    // show instead.
    parent->setFlipX(true); // flips the parent's picture only
    const engine::Image frame = renderFrame(parent);
    EXPECT_TRUE(render_test::near(at(frame, 90, 105), Pixel{255, 255, 0, 255}, 2));
    EXPECT_TRUE(render_test::near(at(frame, 110, 105), kRed, 2));
}

TEST_F(SpriteTest, MissingOrCorruptPictureLogsOnceAndDrawsNothing)
{
    // This file exists but does not decode, while "missing.png" is never written. Both must end
    // the same way: a sprite of size zero that leaves the background black.
    writeText("broken.png", "this is not a picture");
    engine::LogCapture capture;
    for (const char* name : {"missing.png", "broken.png"}) {
        // Three tries for each name, so that a warning repeated on each load would raise the count
        // above one.
        for (int i = 0; i < 3; ++i) {
            engine::Sprite* sprite = engine::Sprite::create(name);
            ASSERT_NE(sprite, nullptr) << name;
            sprite->setPosition(100, 100);
            const engine::Image frame = renderFrame(sprite);
            EXPECT_EQ(at(frame, 100, 100), kBlack) << name;
            EXPECT_EQ(sprite->getContentSize(), engine::Size()) << name;
        }
        EXPECT_EQ(capture.countWarningsContaining(name), 1u) << name;
    }
}

} // namespace
