// Headless, pictures drawn at their own size on whole pixels skip SDL: the renderer's row code copies solid
// runs, skips see-through ones and blends the rest. Every frame here is drawn both ways and must match, except
// that mirrored pictures are held against the unmirrored one turned over: SDL's triangles sample a mirrored
// picture one texel off (its leftmost pixel shows the last column but one).

#include "RenderTestSupport.h"

#include "engine/render/PixelSpans.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/ClippingRect.h"
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using engine::Pixel;

class DirectCopyTest : public render_test::RenderTest {};

/// K = the shortest run. Columns: K see-through, a two-pixel solid speck, K see-through, a ramp of alpha over 24,
/// solid to the end; 128 x 32, so that texture coordinates of whole texels are exact in floating point (SDL
/// truncates them, and 12 / 74 * 74 falls just short of 12). The colour changes by row and column so that a
/// mirrored or shifted copy shows.
constexpr int kRun = engine::PixelSpans::kShortestRun;
constexpr int kRampStart = 2 * kRun + 2;
constexpr int kSolidStart = kRampStart + 24;
constexpr int kPictureWidth = 128;
constexpr int kPictureHeight = 32;
static_assert(kSolidStart + kRun <= kPictureWidth);

engine::Image rampPicture(bool premultiplied)
{
    engine::Image image(kPictureWidth, kPictureHeight);
    for (int y = 0; y < kPictureHeight; ++y) {
        for (int x = 0; x < kPictureWidth; ++x) {
            int alpha = x < kRampStart ? 0 : x < kSolidStart ? (x - kRampStart) * 255 / 24 : 255;
            if (x == kRun || x == kRun + 1) {
                alpha = 255;
            }
            Pixel p{static_cast<std::uint8_t>(x * 2), static_cast<std::uint8_t>(y * 7), 200,
                    static_cast<std::uint8_t>(alpha)};
            if (premultiplied) {
                p.r = static_cast<std::uint8_t>((p.r * alpha + 127) / 255);
                p.g = static_cast<std::uint8_t>((p.g * alpha + 127) / 255);
                p.b = static_cast<std::uint8_t>((p.b * alpha + 127) / 255);
            }
            image.setPixel(x, y, p);
        }
    }
    return image;
}

enum class Mirror { None, X, XY };

engine::Node* placed(engine::Sprite* sprite, float x, float y)
{
    sprite->setPosition(x, y);
    return sprite;
}

/// A full-frame background of stripes, and a bar that is solid inside a blended border.
engine::Texture2D* backdrop()
{
    engine::Image image(200, 200);
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 200; ++x) {
            image.setPixel(x, y, Pixel{static_cast<std::uint8_t>((x / 10) * 12), static_cast<std::uint8_t>(y), 90, 255});
        }
    }
    return engine::Texture2D::createWithImage(image);
}

engine::Texture2D* bar()
{
    engine::Image image(120, 40);
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 120; ++x) {
            const int edge = std::min({x, y, 119 - x, 39 - y});
            image.setPixel(x, y, Pixel{220, 180, 40, static_cast<std::uint8_t>(edge >= 6 ? 255 : edge * 40)});
        }
    }
    return engine::Texture2D::createWithImage(image);
}

/// The background, the bar over it (maybe clipped) and a turned picture (which SDL draws) over both.
engine::Node* layered(engine::Texture2D* picture, bool clipBar, bool turnedFirst)
{
    engine::Node* root = engine::Node::create();
    root->addChild(placed(engine::Sprite::createWithTexture(backdrop()), 100, 100));
    engine::Sprite* turned = engine::Sprite::createWithTexture(picture);
    turned->setRotation(30);
    if (turnedFirst) {
        root->addChild(placed(turned, 90, 80));
    }
    engine::Sprite* solid = engine::Sprite::createWithTexture(bar());
    if (clipBar) {
        engine::ClippingRect* clip = engine::ClippingRect::create(engine::Size(70, 200));
        clip->addChild(placed(solid, 100, 80));
        root->addChild(clip);
    } else {
        root->addChild(placed(solid, 100, 80));
    }
    if (!turnedFirst) {
        root->addChild(placed(turned, 90, 80));
    }
    return root;
}

struct Stage {
    const char* name;
    std::function<engine::Node*(engine::Texture2D* straight, engine::Texture2D* premultiplied)> build;
    /// Mirrored stages centre the picture in the frame and are compared with the plain picture's frame turned.
    Mirror mirror = Mirror::None;
    /// Per channel. SDL blends with 8-bit shortcuts (a batch of several quads even leaves an opaque background
    /// less than opaque), so layered translucency drifts further than one layer; and its shrinking filter weighs
    /// texels a little differently where the alpha ramp runs.
    int tolerance = 3;
};

engine::Image turned(const engine::Image& frame, Mirror mirror)
{
    engine::Image out(frame.getWidth(), frame.getHeight());
    for (int y = 0; y < frame.getHeight(); ++y) {
        for (int x = 0; x < frame.getWidth(); ++x) {
            const int fromY = mirror == Mirror::XY ? frame.getHeight() - 1 - y : y;
            out.setPixel(x, y, frame.getPixel(frame.getWidth() - 1 - x, fromY));
        }
    }
    return out;
}

TEST_F(DirectCopyTest, FramesMatchWhatSdlDrawsAndTheShortcutIsTaken)
{
    engine::Texture2D* straight = engine::Texture2D::createWithImage(rampPicture(false));
    engine::Texture2D* premultiplied = engine::Texture2D::createWithImage(rampPicture(true), true);
    ASSERT_NE(straight, nullptr);
    ASSERT_NE(premultiplied, nullptr);
    engine::RefPtr<engine::Texture2D> keepStraight(straight);
    engine::RefPtr<engine::Texture2D> keepPremultiplied(premultiplied);
    using engine::Sprite;
    const std::vector<Stage> stages = {
        {"at a whole pixel", [](auto* t, auto*) { return placed(Sprite::createWithTexture(t), 100, 100); }},
        {"at a fractional position", [](auto* t, auto*) { return placed(Sprite::createWithTexture(t), 100.4f, 99.6f); }},
        {"mirrored both ways",
         [](auto* t, auto*) {
             Sprite* s = Sprite::createWithTexture(t);
             s->setFlipX(true);
             s->setFlipY(true);
             return placed(s, 100, 100);
         },
         Mirror::XY},
        {"scale x -1",
         [](auto* t, auto*) {
             Sprite* s = Sprite::createWithTexture(t);
             s->setScaleX(-1);
             return placed(s, 100, 100);
         },
         Mirror::X},
        {"premultiplied pixels", [](auto*, auto* p) { return placed(Sprite::createWithTexture(p), 100, 100); }},
        {"a frame of a sheet",
         [](auto* t, auto*) { return placed(Sprite::createWithTexture(t, engine::Rect(kRun - 4, 5, 40, 20)), 100, 100); }},
        {"past the bottom left corner", [](auto* t, auto*) { return placed(Sprite::createWithTexture(t), 5, 5); }},
        {"past the top right corner", [](auto* t, auto*) { return placed(Sprite::createWithTexture(t), 195, 190); }},
        {"clipped",
         [](auto* t, auto*) {
             engine::ClippingRect* clip = engine::ClippingRect::create(engine::Size(30, 16));
             clip->setPosition(90, 90);
             clip->addChild(placed(Sprite::createWithTexture(t), 12, 8));
             return static_cast<engine::Node*>(clip);
         }},
        {"translucent and tinted",
         [](auto* t, auto*) {
             Sprite* s = Sprite::createWithTexture(t);
             s->setOpacity(100);
             s->setColor(engine::Color3B(255, 128, 0));
             return placed(s, 100, 100);
         }},
        {"stretched to 0.7",
         [](auto* t, auto*) {
             Sprite* s = Sprite::createWithTexture(t);
             s->setScale(0.7f);
             return placed(s, 100, 100);
         },
         Mirror::None, 5},
        {"stretched to 2 and translucent",
         [](auto* t, auto*) {
             Sprite* s = Sprite::createWithTexture(t);
             s->setScale(2.0f);
             s->setOpacity(120);
             return placed(s, 100, 100);
         },
         Mirror::None, 3},
        {"a background under a solid bar under a turned picture",
         [](auto* t, auto*) { return layered(t, false, false); }},
        {"a background under a clipped solid bar", [](auto* t, auto*) { return layered(t, true, false); }},
        {"a background under a turned picture under a solid bar",
         [](auto* t, auto*) { return layered(t, false, true); }},
        {"two of one picture in one batch, overlapping",
         [](auto* t, auto*) {
             engine::Node* root = engine::Node::create();
             root->addChild(placed(Sprite::createWithTexture(t), 70, 100));
             root->addChild(placed(Sprite::createWithTexture(t), 85, 110));
             return root;
         },
         Mirror::None, 5},
    };
    const engine::Color4B clear(30, 60, 90, 255);
    for (const Stage& stage : stages) {
        engine::Node* root = stage.build(straight, premultiplied);
        m_renderer->setDirectCopies(false);
        engine::Image viaSdl = renderFrame(root, clear);
        EXPECT_EQ(m_renderer->getDirectCopyCount(), 0) << stage.name;
        if (stage.mirror != Mirror::None) {
            viaSdl = turned(renderFrame(placed(engine::Sprite::createWithTexture(straight), 100, 100), clear),
                            stage.mirror);
        }
        // Twice: a stretched picture is resampled only when its size holds for a second frame.
        m_renderer->setDirectCopies(true);
        renderFrame(root, clear);
        const engine::Image direct = renderFrame(root, clear);
        EXPECT_GT(m_renderer->getDirectCopyCount(), 0) << stage.name;
        int differing = 0;
        std::string first;
        for (int y = 0; y < direct.getHeight(); ++y) {
            for (int x = 0; x < direct.getWidth(); ++x) {
                const Pixel a = direct.getPixel(x, y);
                const Pixel b = viaSdl.getPixel(x, y);
                if (!render_test::near(a, b, stage.tolerance)) {
                    if (differing++ == 0) {
                        first = "(" + std::to_string(x) + "," + std::to_string(y) + "): " + render_test::describe(a) +
                                " vs " + render_test::describe(b);
                    }
                }
            }
        }
        EXPECT_EQ(differing, 0) << stage.name << ", first at " << first;
    }
}

// A picture at a new size is drawn by SDL; one that keeps its size is resampled once and copied from then on.
TEST_F(DirectCopyTest, OnlyAStretchedPictureThatKeepsItsSizeIsResampled)
{
    engine::RefPtr<engine::Texture2D> texture(engine::Texture2D::createWithImage(rampPicture(false)));
    engine::Sprite* sprite = engine::Sprite::createWithTexture(texture.get());
    sprite->setPosition(100, 100);
    for (int frame = 0; frame < 5; ++frame) {
        sprite->setScale(1.2f + 0.1f * static_cast<float>(frame));
        renderFrame(sprite);
        EXPECT_EQ(m_renderer->getDirectCopyCount(), 0) << "growing, frame " << frame;
    }
    // The size of the last growing frame holds: from the next frame on, the picture is copied.
    for (int frame = 0; frame < 3; ++frame) {
        renderFrame(sprite);
        EXPECT_EQ(m_renderer->getDirectCopyCount(), 1) << "steady, frame " << frame;
    }
}

// The runs cover every row exactly; short solid or see-through stretches fold into blending, which is exact for
// them too (a = 255 gives the source, a = 0 the destination).
TEST_F(DirectCopyTest, RunsCoverEachRowAndBlendingIsExactAtTheEnds)
{
    const engine::Image picture = rampPicture(false);
    const engine::PixelSpans spans(picture, false);
    for (int y = 0; y < picture.getHeight(); ++y) {
        int x = 0;
        for (const engine::PixelSpans::Run& run : spans.row(y)) {
            EXPECT_EQ(run.x, x);
            EXPECT_TRUE(run.kind == engine::PixelSpans::Kind::Blend || run.length >= engine::PixelSpans::kShortestRun);
            x += run.length;
        }
        EXPECT_EQ(x, picture.getWidth());
    }
    // The two-pixel speck is blended between two skipped stretches; the ramp is blended, the solid end copied.
    const auto runs = spans.row(0);
    ASSERT_EQ(runs.size(), 5u);
    EXPECT_EQ(runs[0].kind, engine::PixelSpans::Kind::Skip);
    EXPECT_EQ(runs[1].kind, engine::PixelSpans::Kind::Blend);
    EXPECT_EQ(runs[1].x, kRun);
    EXPECT_EQ(runs[1].length, 2);
    EXPECT_EQ(runs[2].kind, engine::PixelSpans::Kind::Skip);
    EXPECT_EQ(runs[3].kind, engine::PixelSpans::Kind::Blend);
    EXPECT_EQ(runs[4].kind, engine::PixelSpans::Kind::Copy);
    EXPECT_EQ(runs[4].x, kSolidStart);
    EXPECT_TRUE(spans.row(-1).empty());
    EXPECT_TRUE(spans.row(picture.getHeight()).empty());

    // Thirteen pixels: eight at a time where the processor can, then four, then one.
    for (bool premultipliedSource : {false, true}) {
        std::vector<std::uint8_t> src;
        std::vector<std::uint8_t> dst;
        for (int i = 0; i < 13; ++i) {
            const std::uint8_t alpha = i % 3 == 0 ? 0 : i % 3 == 1 ? 255 : 77;
            const std::uint8_t colour = premultipliedSource ? static_cast<std::uint8_t>(alpha * 200 / 255) : 200;
            src.insert(src.end(), {colour, colour, colour, alpha});
            dst.insert(dst.end(), {10, 120, 250, 255});
        }
        engine::blendPixels(dst.data(), src.data(), 13, premultipliedSource);
        for (int i = 0; i < 13; ++i) {
            const std::uint8_t* d = dst.data() + i * 4;
            const char* what = premultipliedSource ? "premultiplied" : "straight";
            if (i % 3 == 0) {
                EXPECT_EQ(d[0], 10) << what << " " << i;
                EXPECT_EQ(d[2], 250) << what << " " << i;
            } else if (i % 3 == 1) {
                EXPECT_EQ(d[0], 200) << what << " " << i;
                EXPECT_EQ(d[2], 200) << what << " " << i;
            } else {
                // 200 * 77 / 255 + 10 * 178 / 255 = 60.4 + 6.98
                EXPECT_NEAR(d[0], 67, 1) << what << " " << i;
            }
            EXPECT_EQ(d[3], 255) << what << " " << i;
        }
    }
}

} // namespace
