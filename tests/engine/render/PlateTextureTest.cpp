// A plate texture made the way the game makes it (picture and label both flipped, drawn into a render texture)
// and mapped onto polygons by point coordinates shows its text upright, on the whole plate and on both pieces.

#include "RenderTestSupport.h"

#include "engine/render/RenderTexture.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/PolygonNode.h"
#include "engine/scene/Sprite.h"

#include <algorithm>

namespace {

using engine::Pixel;
using engine::Vec2;

constexpr Pixel kWood{120, 70, 20, 255};
constexpr Pixel kRed{255, 0, 0, 255};
constexpr Pixel kBlue{0, 0, 255, 255};

class PlateTextureTest : public render_test::RenderTest {
protected:
    // 100 x 100 wood with a red marker in the top-left corner and a blue one in the bottom-right corner.
    void writePlate()
    {
        engine::Image plate(100, 100);
        for (int y = 0; y < 100; ++y) {
            for (int x = 0; x < 100; ++x) {
                Pixel p = kWood;
                if (x < 15 && y < 15) {
                    p = kRed;
                } else if (x >= 85 && y >= 85) {
                    p = kBlue;
                }
                plate.setPixel(x, y, p);
            }
        }
        writePicture("plate.png", plate);
    }

    // The plate recipe: picture and label each flipped vertically, rendered once off-screen.
    engine::Texture2D* plateTexture(const std::string& text)
    {
        engine::Sprite* sprite = engine::Sprite::create("plate.png");
        const engine::Size size = sprite->getContentSize();
        engine::LabelTTF* label = engine::LabelTTF::create(text, "Arial", 40);
        label->setPosition(size.width * 0.5f, size.height * 0.5f);
        label->setFlipY(true);
        sprite->addChild(label);
        sprite->setFlipY(true);
        engine::RenderTexture* rt = engine::RenderTexture::create(static_cast<int>(size.width),
                                                                  static_cast<int>(size.height));
        sprite->setPosition(size.width / 2, size.height / 2);
        rt->begin();
        rt->visitNode(sprite);
        rt->end();
        return rt->getSprite()->getTexture();
    }

    // A "T" reads upright when its top rows hold far more text pixels than its bottom rows.
    static bool uprightT(const engine::Image& frame, int x0, int x1, int y0, int y1, std::string& why)
    {
        int top = -1;
        int bottom = -1;
        auto isText = [](const Pixel& p) { return p.r > 200 && p.g > 200 && p.b > 200; };
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                if (isText(at(frame, static_cast<float>(x), static_cast<float>(y)))) {
                    top = std::max(top, y);
                    bottom = bottom < 0 ? y : std::min(bottom, y);
                }
            }
        }
        if (top < 0 || top - bottom < 8) {
            why = "no text found";
            return false;
        }
        auto rowCount = [&](int y) {
            int n = 0;
            for (int x = x0; x <= x1; ++x) {
                n += isText(at(frame, static_cast<float>(x), static_cast<float>(y))) ? 1 : 0;
            }
            return n;
        };
        const int upper = rowCount(top - 1);
        const int lower = rowCount(bottom + 1);
        why = "row below the top has " + std::to_string(upper) + " text pixels, row above the bottom " +
              std::to_string(lower);
        return upper > 2 * lower;
    }
};

TEST_F(PlateTextureTest, RenderTextureRowsRunBottomUp)
{
    writePlate();
    engine::Sprite* sprite = engine::Sprite::create("plate.png");
    engine::RenderTexture* rt = engine::RenderTexture::create(100, 100);
    sprite->setPosition(50, 50);
    rt->begin();
    rt->visitNode(sprite);
    rt->end();
    const engine::Image& rows = rt->getTexture()->getImage();
    // Drawn upright, the red top-left marker lands in the last rows: row 0 is the bottom of the drawing.
    EXPECT_EQ(rows.getPixel(5, 95), kRed);
    EXPECT_EQ(rows.getPixel(95, 5), kBlue);
    // Shown through its own sprite the render texture is upright again.
    rt->setPosition(100, 100);
    const engine::Image frame = renderFrame(rt);
    EXPECT_EQ(at(frame, 55, 145), kRed);
    EXPECT_EQ(at(frame, 145, 55), kBlue);
}

// A fresh render texture starts transparent; drawing into it again keeps what the first drawing left.
TEST_F(PlateTextureTest, ASecondDrawingKeepsTheFirstAndUntouchedPixelsStayTransparent)
{
    writePlate();
    engine::RenderTexture* rt = engine::RenderTexture::create(200, 100);
    for (float x : {50.0f, 150.0f}) {
        engine::Sprite* sprite = engine::Sprite::create("plate.png");
        sprite->setScale(0.5f);
        sprite->setPosition(x, 50);
        rt->begin();
        rt->visitNode(sprite);
        rt->end();
    }
    const engine::Image& rows = rt->getTexture()->getImage();
    // Each half shows its plate's red top-left marker (rows run bottom-up); the corners stay see-through.
    EXPECT_EQ(rows.getPixel(27, 72), kRed);
    EXPECT_EQ(rows.getPixel(127, 72), kRed);
    EXPECT_EQ(rows.getPixel(2, 2).a, 0);
    EXPECT_EQ(rows.getPixel(102, 97).a, 0);
}

TEST_F(PlateTextureTest, TextIsUprightOnThePlateAndOnBothPiecesOfACut)
{
    writePlate();
    engine::Texture2D* texture = plateTexture("TT");
    ASSERT_NE(texture, nullptr);

    struct Piece {
        const char* name;
        std::vector<Vec2> points;
        int textX0;
        int textX1;
    };
    // The polygon sits at (50, 50): plate point (x, y) shows at window (50 + x, 50 + y).
    const Piece whole{"whole plate", {{0, 0}, {100, 0}, {100, 100}, {0, 100}}, 55, 145};
    const Piece left{"left piece", {{0, 0}, {50, 0}, {50, 100}, {0, 100}}, 55, 99};
    const Piece right{"right piece", {{50, 0}, {100, 0}, {100, 100}, {50, 100}}, 100, 145};

    for (const auto& pieces : {std::vector<Piece>{whole}, std::vector<Piece>{left, right}}) {
        engine::Node* root = engine::Node::create();
        for (const Piece& piece : pieces) {
            engine::PolygonNode* polygon = engine::PolygonNode::create(piece.points, texture);
            ASSERT_NE(polygon, nullptr);
            polygon->setPosition(50, 50);
            root->addChild(polygon);
        }
        const engine::Image frame = renderFrame(root);
        EXPECT_EQ(at(frame, 55, 145), kRed) << pieces.front().name << ": top-left marker";
        EXPECT_EQ(at(frame, 145, 55), kBlue) << pieces.front().name << ": bottom-right marker";
        EXPECT_EQ(at(frame, 60, 60), kWood) << pieces.front().name;
        EXPECT_EQ(at(frame, 30, 30), (Pixel{0, 0, 0, 255})) << pieces.front().name << ": outside the plate";
        for (const Piece& piece : pieces) {
            std::string why;
            EXPECT_TRUE(uprightT(frame, piece.textX0, piece.textX1, 60, 140, why)) << piece.name << ": " << why;
        }
    }
}

TEST_F(PlateTextureTest, ANewTextureReplacesTheOldOne)
{
    writePlate();
    engine::Image green(10, 10);
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) {
            green.setPixel(x, y, {0, 255, 0, 255});
        }
    }
    engine::RefPtr<engine::Texture2D> first = engine::Texture2D::createWithImage(green);
    engine::PolygonNode* polygon = engine::PolygonNode::create({{0, 0}, {100, 0}, {50, 100}}, first.get());
    const unsigned before = first->getReferenceCount();
    polygon->setTexture(plateTexture("T"));
    EXPECT_EQ(first->getReferenceCount(), before - 1);
    EXPECT_TRUE(polygon->getTexture()->isNearestFilter());
    polygon->setPosition(50, 50);
    const engine::Image frame = renderFrame(polygon);
    EXPECT_EQ(at(frame, 100, 60), kWood);
    EXPECT_EQ(at(frame, 52, 140), (Pixel{0, 0, 0, 255})) << "outside the triangle";
}

TEST_F(PlateTextureTest, CoordinatesBeyondTheTextureClampToItsEdge)
{
    engine::Image stripes(10, 10);
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) {
            stripes.setPixel(x, y, x < 5 ? Pixel{255, 0, 0, 255} : Pixel{0, 0, 255, 255});
        }
    }
    engine::Texture2D* texture = engine::Texture2D::createWithImage(stripes);
    // 40 wide over a 10 pixel texture: everything right of x = 10 repeats the last column, not the first.
    engine::PolygonNode* polygon = engine::PolygonNode::create({{0, 0}, {40, 0}, {40, 8}, {0, 8}}, texture);
    polygon->setPosition(100, 100);
    const engine::Image frame = renderFrame(polygon);
    EXPECT_EQ(at(frame, 102, 104), (Pixel{255, 0, 0, 255}));
    EXPECT_EQ(at(frame, 135, 104), (Pixel{0, 0, 255, 255}));
}

} // namespace
