// The software renderer's shortcuts draw what the plain paths draw: a textured polygon from its baked
// picture, a lone tinted quad from a tinted copy, a scaled bitmap-font label from a picture at its size.

#include "RenderTestSupport.h"

#include "engine/render/Texture2D.h"
#include "engine/scene/PolygonNode.h"
#include "engine/scene/Sprite.h"

#include <vector>

namespace {

using engine::Pixel;
using engine::Vec2;

class BakedDrawingTest : public render_test::RenderTest {};

/// A square texture whose rows run through a colour ramp, so that a row shows where it came from.
engine::Texture2D* rampTexture(int side)
{
    engine::Image image(side, side);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            image.setPixel(x, y, Pixel{static_cast<std::uint8_t>(y * 255 / (side - 1)), 40, 200, 255});
        }
    }
    return engine::Texture2D::createWithImage(image);
}

// Regression: a piece of a cut plate reaches 7 m (224 px) above its bottom, past the top of a 208 px plate
// texture. Clamping the texture coordinates per corner squeezed the whole piece, so its wood and text slid
// against the rest of the plate. Each point must take the texel of v = 1 - y / width, clamped per pixel.
TEST_F(BakedDrawingTest, APolygonReachingPastItsTextureShowsTheSameTexelsAsOneThatDoesNot)
{
    engine::Texture2D* texture = rampTexture(100);
    engine::Node* root = engine::Node::create();
    engine::PolygonNode* whole = engine::PolygonNode::create({Vec2(0, 0), Vec2(40, 0), Vec2(40, 60), Vec2(0, 60)}, texture);
    // The tall piece: its top corner at 150, far above the texture's 100 rows.
    engine::PolygonNode* tall =
        engine::PolygonNode::create({Vec2(0, 0), Vec2(40, 0), Vec2(40, 150), Vec2(0, 60)}, texture);
    tall->setPosition(100, 0);
    root->addChild(whole);
    root->addChild(tall);
    const engine::Image frame = renderFrame(root);
    for (float y : {5.0f, 20.0f, 35.0f, 55.0f}) {
        const Pixel a = at(frame, 20, y);
        const Pixel b = at(frame, 120, y);
        EXPECT_TRUE(render_test::near(a, b, 1)) << "row " << y << ": " << render_test::describe(a) << " vs "
                                                << render_test::describe(b);
    }
    // Outside the polygon nothing is drawn, inside its bounds as well.
    EXPECT_TRUE(render_test::near(at(frame, 102, 100), Pixel{0, 0, 0, 255}, 0));
    EXPECT_FALSE(render_test::near(at(frame, 138, 100), Pixel{0, 0, 0, 255}, 0));
}

TEST_F(BakedDrawingTest, ALoneTranslucentSpriteBlendsAsItsOpacitySays)
{
    engine::Image white(20, 20);
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 20; ++x) {
            white.setPixel(x, y, Pixel{255, 255, 255, 255});
        }
    }
    engine::Sprite* sprite = engine::Sprite::createWithTexture(engine::Texture2D::createWithImage(white));
    sprite->setPosition(50, 50);
    sprite->setOpacity(150);
    sprite->setColor(engine::Color3B(255, 128, 0));
    engine::Node* root = engine::Node::create();
    root->addChild(sprite);
    // Twice: the second frame draws from the tinted copy kept since the first.
    for (int frame = 0; frame < 2; ++frame) {
        const Pixel p = at(renderFrame(root), 50, 50);
        EXPECT_TRUE(render_test::near(p, Pixel{150, 75, 0, 255}, 2)) << "frame " << frame << ": " << render_test::describe(p);
    }
}

} // namespace
