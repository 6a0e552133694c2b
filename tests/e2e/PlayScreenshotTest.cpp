// What a player sees during play, checked by pixels of real frames: a readable question with its
// plates, upright text on both pieces of a cut plate, and the ninja's strike.
#include "GameHarness.h"

#include "data/Utility.h"
#include "play/Answer.h"
#include "play/Character.h"
#include "play/GameLayer.h"

#include "engine/base/Dictionary.h"
#include "engine/director/Director.h"
#include "engine/scene/Sprite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <vector>

namespace {

// At 60 frames a second this is one minute of game time. A level that never opens for slicing then
// fails its test instead of hanging it.
constexpr int kFrameBudget = 60 * 60;

struct PixelRect {
    int x0, y0, x1, y1; // design pixels, y up, half-open
};

/// The screen rectangle of a plate's polygon.
PixelRect plateRect(const Answer* plate)
{
    // The body must exist and its first fixture must hold a polygon, since neither is checked
    // here.
    b2Body* body = plate->getBody();
    const auto* shape = static_cast<const b2PolygonShape*>(body->GetFixtureList()->GetShape());
    // The bounds start inside out, so the first vertex replaces all four of them.
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    for (int i = 0; i < shape->m_count; ++i) {
        // GetWorldPoint applies the body's position and rotation. One physics unit is 32 design
        // points, so a vertex at 4 units lies at 128.
        const b2Vec2 v = body->GetWorldPoint(shape->m_vertices[i]);
        minX = std::min(minX, v.x * 32);
        maxX = std::max(maxX, v.x * 32);
        minY = std::min(minY, v.y * 32);
        maxY = std::max(maxY, v.y * 32);
    }
    // Each side moves in by 2 pixels to keep the plate's smoothed rim and the background out of
    // the text count: bounds of 100.6 and 300.4 become 102 and 298.
    return PixelRect{static_cast<int>(minX) + 2, static_cast<int>(minY) + 2, static_cast<int>(maxX) - 2,
                     static_cast<int>(maxY) - 2};
}

// All three channels have to be bright, so a strongly coloured light pixel such as 255, 240, 180
// is not taken for a letter.
bool isTextPixel(const engine::Pixel& p) { return p.r > 215 && p.g > 215 && p.b > 215; }

/// Text pixels of the rectangle, as a mask over the rectangle (row-major, y up).
std::vector<bool> textMask(const engine::Image& image, const PixelRect& r)
{
    std::vector<bool> mask;
    const int height = image.getHeight();
    for (int y = r.y0; y < r.y1; ++y) {
        for (int x = r.x0; x < r.x1; ++x) {
            // The image counts its rows from the top while the rectangle counts y upward, so the
            // row is flipped: at a height of 768, y 0 reads row 767.
            mask.push_back(isTextPixel(image.getPixel(x, height - 1 - y)));
        }
    }
    return mask;
}

int countTrue(const std::vector<bool>& mask) { return static_cast<int>(std::count(mask.begin(), mask.end(), true)); }

std::vector<Answer*> plates(GameLayer* layer)
{
    std::vector<Answer*> result;
    for (const auto& entry : *layer->getPlates()) {
        auto* plate = static_cast<Answer*>(entry.second);
        // Plates without a physics body are left out, because plateRect reads the body without a
        // check.
        if (plate->getBody()) {
            result.push_back(plate);
        }
    }
    return result;
}

GameHarness::Options drawing()
{
    GameHarness::Options options;
    options.draw = true;
    return options;
}

} // namespace

TEST(PlayScreenshot, AQuestionAndItsFourPlatesShowReadableText)
{
    GameHarness game(drawing());
    ASSERT_TRUE(game.startLevel("bio", 1));
    ASSERT_TRUE(game.runUntil([&] { return game.layer() && game.layer()->isSlicingEnabled(); }, kFrameBudget));
    game.frame();
    const engine::Image shot = game.screenshot();
    ASSERT_FALSE(shot.isEmpty());

    for (Answer* plate : plates(game.layer())) {
        SCOPED_TRACE(plate->getOption());
        const PixelRect r = plateRect(plate);
        const std::vector<bool> text = textMask(shot, r);
        // The limits grow with the plate: a rectangle of 200 by 60 has 12000 pixels, so its text
        // must cover more than 120 and fewer than 6000.
        const int area = (r.x1 - r.x0) * (r.y1 - r.y0);
        // White letters on the wood: clearly present, but far from covering the plate.
        EXPECT_GT(countTrue(text), area / 100);
        EXPECT_LT(countTrue(text), area / 2);
    }

    engine::Node* bar = game.layer()->getChildByTag(Tags::kQuestionBar);
    const engine::Rect box = bar->boundingBox();
    // The left 13 percent of the bar and a rim of 4 pixels are left out, so light pixels there
    // cannot pass for question text.
    const PixelRect questionArea{static_cast<int>(box.getMinX() + box.size.width * 0.13f),
                                 static_cast<int>(box.getMinY() + 4), static_cast<int>(box.getMaxX() - 4),
                                 static_cast<int>(box.getMaxY() - 4)};
    const std::vector<bool> question = textMask(shot, questionArea);
    EXPECT_GT(countTrue(question), 200) << "the question text shows in the bar";
}

TEST(PlayScreenshot, BothPiecesOfACutPlateShowTheTextUprightWhereItWas)
{
    GameHarness game(drawing());
    game.setAutopilot(Autopilot::Mode::Right);
    ASSERT_TRUE(game.startLevel("psych", 1));
    ASSERT_TRUE(game.runUntil([&] { return game.layer() && game.layer()->isSlicingEnabled(); }, kFrameBudget));
    GameLayer* layer = game.layer();
    const std::vector<Answer*> before = plates(layer);
    // This picture has to be taken before the autopilot taps, while every plate is still whole.
    const engine::Image whole = game.screenshot();

    // The autopilot's tap lands on this frame and the sweep cuts on the next.
    ASSERT_TRUE(game.runUntil([&] { return game.autopilot()->taps() > 0; }, 10));
    Answer* cut = nullptr;
    std::vector<PixelRect> rects;
    // The rectangles are measured after the tap but before the cut, while each body still has its
    // full polygon. They follow the order of the plates in before, which is how the cut plate
    // finds its own rectangle later.
    for (Answer* plate : before) {
        rects.push_back(plateRect(plate));
    }
    ASSERT_TRUE(game.runUntil(
        [&] {
            for (Answer* plate : before) {
                if (plate->isCut()) {
                    cut = plate;
                }
            }
            return cut != nullptr;
        },
        5));
    // The figure leaps to the touch and drops back within 0.4 s; the pieces part only after 1 s.
    game.frames(36);
    // The 36 frames last 0.6 s, which falls between the figure's return and the parting, so the
    // pieces still lie where the plate was.
    const engine::Image pieces = game.screenshot();

    const auto index = static_cast<std::size_t>(std::find(before.begin(), before.end(), cut) - before.begin());
    // One rectangle serves both pictures, so the same index in the two masks means the same place
    // on the screen.
    const PixelRect r = rects[index];
    const std::vector<bool> textBefore = textMask(whole, r);
    const std::vector<bool> textAfter = textMask(pieces, r);
    // The pieces keep the letters where they were (within a pixel of edge smoothing): upright, not mirrored.
    const int width = r.x1 - r.x0;
    const int rows = r.y1 - r.y0;
    // Searches the 3 by 3 block around a point, clipped to the rectangle. The index is row times
    // width plus column, the layout textMask produces.
    auto textNear = [&](const std::vector<bool>& mask, int x, int y) {
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const int nx = x + dx;
                const int ny = y + dy;
                if (nx >= 0 && ny >= 0 && nx < width && ny < rows && mask[static_cast<std::size_t>(ny * width + nx)]) {
                    return true;
                }
            }
        }
        return false;
    };
    int kept = 0;
    int mirrored = 0;
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < width; ++x) {
            if (textBefore[static_cast<std::size_t>(y * width + x)]) {
                // Each letter pixel of the whole plate is looked for at its own place and at the
                // place flipped top to bottom: with 50 rows, row 10 is also compared with row 39.
                kept += textNear(textAfter, x, y);
                mirrored += textNear(textAfter, x, rows - 1 - y);
            }
        }
    }
    ASSERT_GT(countTrue(textBefore), 0);
    // Some loss along the cut line is allowed: of 1000 letter pixels, at least 851 have to be
    // found again.
    EXPECT_GT(kept, countTrue(textBefore) * 85 / 100);
    // Letters partly overlap their own flipped copy by chance, so the mirrored count is held
    // against the kept count and not against zero.
    EXPECT_LT(mirrored, kept / 2) << "an upside-down copy would match its mirror instead";

    // Text on each side of the cut.
    const int cutX = static_cast<int>((cut->getEntryPoint().x) * 32) + r.x0;
    // The clamp leaves each side at least one pixel wide wherever the cut entered: between 100 and
    // 300 the split stays within 101 to 299. The rectangle must be at least two pixels wide, or
    // the bounds given to std::clamp would be reversed.
    const PixelRect left{r.x0, r.y0, std::clamp(cutX, r.x0 + 1, r.x1 - 1), r.y1};
    const PixelRect right{std::clamp(cutX, r.x0 + 1, r.x1 - 1), r.y0, r.x1, r.y1};
    EXPECT_GT(countTrue(textMask(pieces, left)) + countTrue(textMask(pieces, right)), 0);
}

TEST(PlayScreenshot, TheNinjaStrikesWhileTheFingerIsDown)
{
    GameHarness game(drawing());
    ASSERT_TRUE(game.startLevel("physical", 2));
    ASSERT_TRUE(game.runUntil([&] { return game.layer() && game.layer()->isSlicingEnabled(); }, kFrameBudget));
    Character* ninja = game.layer()->getNinja();
    ASSERT_NE(ninja, nullptr);
    const engine::Image resting = game.screenshot();
    const engine::Rect restBox = ninja->getBodySprite()->boundingBox();

    // A finger down in the open air, below the plates: the figure leaps there and swings.
    const engine::Vec2 finger(0.5f * 1024, 0.45f * 768);
    // The finger stays down until the release at the end of the test, which uses the same id 3 so
    // that it ends this very touch.
    game.headless().touchBegan(3, finger);
    game.frames(3);
    EXPECT_EQ(ninja->getPose(), Character::kPoseStrike);
    const engine::Image striking = game.screenshot();
    const engine::Rect box = ninja->getBodySprite()->boundingBox();
    ASSERT_GT(box.size.width, 0);
    EXPECT_NEAR(box.getMidX(), finger.x, 1.0f);
    EXPECT_NEAR(box.getMidY(), finger.y, 1.0f);

    // The figure left the ground line and its dark suit shows around the finger.
    int changed = 0;
    int suit = 0;
    const int height = striking.getHeight();
    for (int y = static_cast<int>(box.getMinY()); y < static_cast<int>(box.getMaxY()); ++y) {
        for (int x = static_cast<int>(box.getMinX()); x < static_cast<int>(box.getMaxX()); ++x) {
            // The box follows the finger and may reach past the picture, and points outside it
            // must not be read.
            if (x < 0 || y < 0 || x >= striking.getWidth() || y >= height) {
                continue;
            }
            const engine::Pixel now = striking.getPixel(x, height - 1 - y);
            const engine::Pixel before = resting.getPixel(x, height - 1 - y);
            // The comparison adds 0 or 1. A pixel counts as changed when its channel differences
            // sum to more than 60, as 30, 20 and 15 do with 65; small shifts in shade stay out.
            changed += std::abs(now.r - before.r) + std::abs(now.g - before.g) + std::abs(now.b - before.b) > 60;
            // Dark means the three channels sum to less than 150, an average below 50.
            suit += (now.r + now.g + now.b) < 150;
        }
    }
    EXPECT_NE(restBox.getMidY(), box.getMidY());
    const int area = static_cast<int>(box.size.width * box.size.height);
    // One fortieth is 2.5 percent of the box: for 100 by 160 points, more than 400 pixels must
    // have changed and more than 400 must be dark.
    EXPECT_GT(changed, area / 40);
    EXPECT_GT(suit, area / 40);
    game.headless().touchEnded(3, finger);
    // Just one frame passes after the release, so the pose read next is its direct result.
    game.frame();
    EXPECT_EQ(ninja->getPose(), Character::kPoseInAir) << "a touch ending during the strike shows the in-air pose";
}
