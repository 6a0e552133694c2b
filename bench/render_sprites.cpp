// Frame cost of 1,000 sprites from one sheet against a frame that only clears, measured in the same run on the
// headless software renderer at 1024 x 768; also the draw calls each frame costs.

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/render/Texture2D.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

// Sprites in each of the two trees, so 2,000 are built in all.
constexpr int kSprites = 1000;
// Rounds that are kept; the loop runs 20 more ahead of them.
constexpr int kFrames = 200;

// An 8-frame sheet of 64 x 64 pictures with soft edges, like the game's art.
engine::Texture2D* makeSheet()
{
    engine::Image sheet(512, 64);
    for (int f = 0; f < 8; ++f) {
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) {
                const int dx = x - 32;
                const int dy = y - 32;
                // Squared distance from the cell's centre gives a disc without a square root:
                // opaque inside radius 30, half transparent up to 32, clear beyond. At x = 63, y =
                // 32 the distance squared is 961, so alpha is 128; at the corner x = 0, y = 0 it
                // is 2048, so alpha is 0.
                const int d2 = dx * dx + dy * dy;
                const auto a = static_cast<std::uint8_t>(d2 < 900 ? 255 : d2 < 1024 ? 128 : 0);
                // f * 64 shifts the disc into its own cell. The colour products stay within a
                // byte: at most 30 * 7 = 210 and 4 * 63 = 252.
                sheet.setPixel(f * 64 + x, y,
                               {static_cast<std::uint8_t>(30 * f), static_cast<std::uint8_t>(4 * x),
                                static_cast<std::uint8_t>(4 * y), a});
            }
        }
    }
    return engine::Texture2D::createWithImage(sheet);
}

// Needs at least one sample. For an even count it takes the upper of the two middle values: index
// 100 of 200.
double medianMs(std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

} // namespace

int main()
{
    engine::Director* director = engine::Director::getInstance();
    director->setFrameSize(1024, 768);
    director->setDesignResolutionSize(1024, 768);
    // Both sizes are equal, so the design area maps to the picture without scaling.
    auto owned = engine::SdlRenderer::createHeadless(engine::Size(1024, 768), engine::Size(1024, 768));
    if (!owned) {
        std::fprintf(stderr, "no software renderer\n");
        return 1;
    }
    // Kept for the direct calls in the loop; the director owns the renderer after the move.
    engine::Renderer* renderer = owned.get();
    director->setRenderer(std::move(owned));

    engine::Texture2D* sheet = makeSheet();
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    for (int f = 0; f < 8; ++f) {
        // Frame f covers x from 64 * f, so frame 7 spans 448 to 512, the sheet's right edge. The
        // names must match those built in the sprite loop.
        frames->addSpriteFrame(engine::SpriteFrame::createWithTexture(sheet, engine::Rect(64.0f * f, 0, 64, 64)),
                               "frame" + std::to_string(f) + ".png");
    }
    // Rotated and scaled sprites take the software renderer's triangle path; upright ones its rectangle copies.
    engine::RefPtr<engine::Node> root = engine::Node::create();
    engine::RefPtr<engine::Node> upright = engine::Node::create();
    // A fixed seed repeats the same layout from run to run, which keeps the figures comparable.
    engine::random::seed(7);
    for (int i = 0; i < kSprites; ++i) {
        // The pictures take turns, 125 sprites to each, and neighbours in drawing order differ in
        // picture while sharing the texture.
        const std::string name = "frame" + std::to_string(i % 8) + ".png";
        const engine::Vec2 at(static_cast<float>(engine::random::uniform01() * 1024),
                              static_cast<float>(engine::random::uniform01() * 768));
        engine::Sprite* s = engine::Sprite::createWithSpriteFrameName(name);
        s->setPosition(at);
        s->setRotation(static_cast<float>(engine::random::uniform01() * 360));
        // Scales run from 0.5 to 1.5; a draw of 0.25 gives 0.75.
        s->setScale(0.5f + static_cast<float>(engine::random::uniform01()));
        root->addChild(s);
        engine::Sprite* u = engine::Sprite::createWithSpriteFrameName(name);
        // Same picture and place as its rotated twin, so the two trees differ only in rotation and
        // scale.
        u->setPosition(at);
        upright->addChild(u);
    }
    // Drains what the setup left in the pool before timing starts; the two RefPtr roots keep their
    // trees alive through it.
    engine::AutoreleasePool::getInstance().clear();

    using Clock = std::chrono::steady_clock;
    std::vector<double> clearOnly;
    std::vector<double> sprites;
    std::vector<double> uprightSprites;
    int clearCalls = 0;
    int spriteCalls = 0;
    for (int i = 0; i < kFrames + 20; ++i) {
        // Alternate the two kinds so machine noise hits both alike; the first 20 rounds warm caches.
        auto t0 = Clock::now();
        renderer->beginFrame();
        renderer->endFrame();
        auto t1 = Clock::now();
        // Read after endFrame and before the next beginFrame, so the count belongs to the frame
        // just drawn.
        clearCalls = renderer->getDrawCallCount();
        renderer->beginFrame();
        // The tree is visited directly, with no scene or director frame around it, so the time
        // covers drawing alone.
        root->visit(renderer, engine::AffineTransform::identity());
        renderer->endFrame();
        auto t2 = Clock::now();
        spriteCalls = renderer->getDrawCallCount();
        renderer->beginFrame();
        upright->visit(renderer, engine::AffineTransform::identity());
        renderer->endFrame();
        auto t3 = Clock::now();
        // Rounds 0 to 19 are drawn but not recorded, leaving 200 samples in each list.
        if (i >= 20) {
            clearOnly.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
            sprites.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
            uprightSprites.push_back(std::chrono::duration<double, std::milli>(t3 - t2).count());
        }
    }
    const double clearMs = medianMs(clearOnly);
    const double spriteMs = medianMs(sprites);
    // One "figure<TAB>value<TAB>unit" line each (1024x768, software renderer, medians), for bench/run.
    std::printf("clear-only frame\t%.3f\tms\n", clearMs);
    std::printf("1000 rotated, scaled sprites of one sheet\t%.3f\tms\n", spriteMs);
    std::printf("sprite frame / clear-only frame\t%.1f\tx\n", spriteMs / clearMs);
    std::printf("1000 upright unscaled sprites\t%.3f\tms\n", medianMs(uprightSprites));
    std::printf("draw calls, clear-only frame\t%d\tcalls\n", clearCalls);
    std::printf("draw calls, 1000-sprite frame\t%d\tcalls\n", spriteCalls);

    // The trees, the frame cache and the pool let go of their objects while the director still has
    // its renderer; the director is reset last.
    root = nullptr;
    upright = nullptr;
    engine::SpriteFrameCache::reset();
    engine::AutoreleasePool::getInstance().clear();
    engine::Director::reset();
    return 0;
}
