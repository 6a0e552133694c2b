// Frames from a sheet in the format the content tools write: plain, trimmed with an offset, rotated clockwise.

#include "RenderTestSupport.h"

#include "engine/actions/Animate.h"
#include "engine/base/Log.h"
#include "engine/scene/Animation.h"
#include "engine/scene/Sprite.h"

namespace {

using engine::Pixel;
using render_test::Probe;

// Builds a 64 x 64 sheet picture and its plist on disk, loads them through SpriteFrameCache and
// checks what sprites made from the frames show. The sheet holds one four-colour picture three
// times, so frames stored in different ways can be held to the same expected pixels. A test calls
// writeSheet before it asks the cache for "sheet.plist", then takes frames by name. The other
// tests cover batching, dropping frames from the cache, logging for bad input, and an animation
// that swaps frames.
constexpr Pixel kRed{255, 0, 0, 255};
constexpr Pixel kGreen{0, 255, 0, 255};
constexpr Pixel kBlue{0, 0, 255, 255};
constexpr Pixel kWhite{255, 255, 255, 255};
constexpr Pixel kBlack{0, 0, 0, 255};

// The frame rectangles must match the places writeSheet paints. A rotated frame keeps its upright
// size: rotated.png says 20 x 10 although it fills 10 x 20 pixels of the sheet. The trimmed offset
// follows from its other values: the rectangle at (15,13) has its centre at (25,18), the 40 x 30
// source at (20,15), so the picture lies 5 right and 3 down, written {5,-3} because offsets count
// upwards.
const char* kSheetPlist = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
  <key>frames</key>
  <dict>
    <key>plain.png</key>
    <dict>
      <key>frame</key><string>{{0,0},{20,10}}</string>
      <key>offset</key><string>{0,0}</string>
      <key>rotated</key><false/>
      <key>sourceColorRect</key><string>{{0,0},{20,10}}</string>
      <key>sourceSize</key><string>{20,10}</string>
    </dict>
    <key>trimmed.png</key>
    <dict>
      <key>frame</key><string>{{0,20},{20,10}}</string>
      <key>offset</key><string>{5,-3}</string>
      <key>rotated</key><false/>
      <key>sourceColorRect</key><string>{{15,13},{20,10}}</string>
      <key>sourceSize</key><string>{40,30}</string>
    </dict>
    <key>rotated.png</key>
    <dict>
      <key>frame</key><string>{{30,0},{20,10}}</string>
      <key>offset</key><string>{0,0}</string>
      <key>rotated</key><true/>
      <key>sourceColorRect</key><string>{{0,0},{20,10}}</string>
      <key>sourceSize</key><string>{20,10}</string>
    </dict>
  </dict>
  <key>metadata</key>
  <dict>
    <key>format</key><integer>2</integer>
    <key>textureFileName</key><string>sheet.png</string>
    <key>realTextureFileName</key><string>sheet.png</string>
    <key>size</key><string>{64,64}</string>
  </dict>
</dict>
</plist>
)";

class SpriteSheetTest : public render_test::RenderTest {
protected:
    void writeSheet()
    {
        const engine::Image quad = render_test::quadrants(20, 10);
        engine::Image sheet(64, 64);
        // One pass paints the three copies. For the turned one, the picture's top left (0,0) lands
        // at (39,0), the top right of its region, and its bottom right (19,9) lands at (30,19).
        for (int y = 0; y < 10; ++y) {
            for (int x = 0; x < 20; ++x) {
                sheet.setPixel(x, y, quad.getPixel(x, y));
                sheet.setPixel(x, 20 + y, quad.getPixel(x, y));
                // Turned 90 degrees clockwise into a 10 x 20 region at (30, 0).
                sheet.setPixel(30 + (9 - y), x, quad.getPixel(x, y));
            }
        }
        writePicture("sheet.png", sheet);
        writeText("sheet.plist", kSheetPlist);
    }

    // Reports a mismatch without stopping, so one run lists each wrong pixel of a frame. The
    // tolerance of 2 leaves room for rounding in the renderer.
    void expectProbes(const engine::Image& frame, const std::vector<Probe>& probes, const char* name)
    {
        for (const Probe& p : probes) {
            const Pixel got = at(frame, p.point.x, p.point.y);
            EXPECT_TRUE(render_test::near(got, p.expected, 2))
                << name << " at (" << p.point.x << "," << p.point.y << "): got " << render_test::describe(got)
                << " expected " << render_test::describe(p.expected);
        }
    }
};

TEST_F(SpriteSheetTest, PlainTrimmedAndRotatedFramesShowTheirPictureUpright)
{
    writeSheet();
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("sheet.plist");
    // Stops here if the sheet did not load, as the frame lookups below depend on it.
    ASSERT_EQ(engine::SpriteFrameCache::getInstance()->count(), 3u);

    struct FrameCase {
        const char* frame;
        engine::Size contentSize;
        std::vector<Probe> probes;
    };
    // A 20 x 10 picture centred at (100,100) covers x 90 to 110 and y 95 to 105, with y counting
    // upwards. (95,102) is therefore in the top left quadrant, and (100,108) is just above the
    // picture.
    const std::vector<Probe> upright = {
        {{95, 102}, kRed}, {{105, 102}, kGreen}, {{95, 97}, kBlue}, {{105, 97}, kWhite}, {{100, 108}, kBlack}};
    const FrameCase cases[] = {
        {"plain.png", {20, 10}, upright},
        {"rotated.png", {20, 10}, upright},
        // Untrimmed box 40 x 30 centred at (100, 100); the 20 x 10 picture sits 5 right and 3 down of its centre.
        {"trimmed.png",
         {40, 30},
         {{{99, 99}, kRed}, {{111, 99}, kGreen}, {{99, 94}, kBlue}, {{111, 94}, kWhite}, {{85, 110}, kBlack},
          {{100, 103}, kBlack}}},
    };
    // The trimmed picture is centred at (105,97) and covers x 95 to 115, y 92 to 102. The probe at
    // (85,110) is inside the untrimmed box but outside the picture, so it must stay black.
    for (const FrameCase& c : cases) {
        engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(c.frame);
        ASSERT_NE(sprite, nullptr) << c.frame;
        EXPECT_EQ(sprite->getContentSize(), c.contentSize) << c.frame;
        sprite->setPosition(100, 100);
        expectProbes(renderFrame(sprite), c.probes, c.frame);
    }
}

TEST_F(SpriteSheetTest, AThousandSpritesOfOneSheetCostOneDrawCall)
{
    writeSheet();
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("sheet.plist");
    engine::Node* root = engine::Node::create();
    const char* names[] = {"plain.png", "trimmed.png", "rotated.png"};
    // Varies frame, position, rotation, opacity and flip from sprite to sprite, so none of these
    // may split the batch. For i = 999 that gives plain.png at (199,193) with opacity 199 and no
    // flip.
    for (int i = 0; i < 1000; ++i) {
        engine::Sprite* s = engine::Sprite::createWithSpriteFrameName(names[i % 3]);
        s->setPosition(static_cast<float>(i % 200), static_cast<float>((i * 7) % 200));
        s->setRotation(static_cast<float>(i));
        s->setOpacity(static_cast<std::uint8_t>(100 + i % 150));
        s->setFlipX(i % 2 == 0);
        root->addChild(s);
    }
    renderFrame(root);
    EXPECT_EQ(m_renderer->getDrawCallCount(), 1);
}

TEST_F(SpriteSheetTest, RemovingFramesAndUnusedFrames)
{
    writeSheet();
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    cache->addSpriteFramesWithFile("sheet.plist");
    // This reference is what makes plain.png count as used when the cache is swept below.
    engine::RefPtr<engine::SpriteFrame> held = cache->spriteFrameByName("plain.png");
    engine::AutoreleasePool::getInstance().clear(); // as at the end of a frame
    // The sweep must follow the pool's clear, because a reference still waiting in the pool would
    // make a frame look used.
    cache->removeUnusedSpriteFrames();
    EXPECT_EQ(cache->count(), 1u);
    EXPECT_EQ(cache->spriteFrameByName("plain.png"), held.get());
    // Removal by file takes the frame out of the cache even though it is still held here.
    cache->removeSpriteFramesFromFile("sheet.plist");
    EXPECT_EQ(cache->count(), 0u);
    // The sheet must load again in full after its frames were removed, so the cache may not treat
    // the file as already done.
    cache->addSpriteFramesWithFile("sheet.plist");
    EXPECT_EQ(cache->count(), 3u);
}

TEST_F(SpriteSheetTest, MissingOrBrokenSheetAndUnknownFrameLogOnceAndDrawNothing)
{
    writeText("broken.plist", "<plist><dict><key>frames</key>");
    // Has to exist before the first load, or the single warning per name would be missed.
    engine::LogCapture capture;
    for (int i = 0; i < 3; ++i) {
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("absent.plist");
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("broken.plist");
        engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName("nowhere.png");
        ASSERT_NE(sprite, nullptr);
        sprite->setPosition(100, 100);
        EXPECT_EQ(at(renderFrame(sprite), 100, 100), kBlack);
    }
    EXPECT_EQ(capture.countWarningsContaining("absent.plist"), 1u);
    EXPECT_EQ(capture.countWarningsContaining("nowhere.png"), 1u);
    EXPECT_GE(capture.countWarningsContaining("broken.plist"), 1u);
    EXPECT_LE(capture.countWarningsContaining("broken.plist"), 2u); // the plist reader may name it too
    EXPECT_EQ(engine::SpriteFrameCache::getInstance()->count(), 0u);
}

TEST_F(SpriteSheetTest, AnimateShowsEachFrameInTurnAndRestoresTheFirst)
{
    writeSheet();
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    cache->addSpriteFramesWithFile("sheet.plist");
    // Two frames at 0.1 s each give the 0.2 s checked below.
    engine::Animation* animation = engine::Animation::createWithSpriteFrames(
        std::vector<engine::SpriteFrame*>{cache->spriteFrameByName("plain.png"), cache->spriteFrameByName("trimmed.png")},
        0.1f);
    animation->setRestoreOriginalFrame(true);
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName("rotated.png");
    engine::Animate* animate = engine::Animate::create(animation);
    EXPECT_FLOAT_EQ(animate->getDuration(), 0.2f);
    animate->startWithTarget(sprite);
    // Each dt is added to the time already run. Plain and rotated frames have the same size, so
    // the rotated flag is what shows that the first step replaced rotated.png.
    const struct {
        float dt;
        engine::Size size;
        bool rotated;
    } steps[] = {{0.05f, {20, 10}, false}, {0.1f, {40, 30}, false}};
    for (const auto& s : steps) {
        animate->step(s.dt);
        EXPECT_EQ(sprite->getContentSize(), s.size) << "after " << s.dt;
        EXPECT_EQ(sprite->isTextureRectRotated(), s.rotated);
    }
    // With the restore flag set, stopping puts back the frame the sprite had at the start, the
    // rotated one.
    animate->stop();
    EXPECT_TRUE(sprite->isTextureRectRotated());
}

} // namespace
