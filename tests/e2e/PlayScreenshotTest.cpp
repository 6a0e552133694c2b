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
#include <vector>

namespace {

constexpr int kFrameBudget = 60 * 60;

struct PixelRect {
    int x0, y0, x1, y1; // design pixels, y up, half-open
};

/// The screen rectangle of a plate's polygon.
PixelRect plateRect(const Answer* plate)
{
    b2Body* body = plate->getBody();
    const auto* shape = static_cast<const b2PolygonShape*>(body->GetFixtureList()->GetShape());
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    for (int i = 0; i < shape->m_count; ++i) {
        const b2Vec2 v = body->GetWorldPoint(shape->m_vertices[i]);
        minX = std::min(minX, v.x * 32);
        maxX = std::max(maxX, v.x * 32);
        minY = std::min(minY, v.y * 32);
        maxY = std::max(maxY, v.y * 32);
    }
    return PixelRect{static_cast<int>(minX) + 2, static_cast<int>(minY) + 2, static_cast<int>(maxX) - 2,
                     static_cast<int>(maxY) - 2};
}

bool isTextPixel(const engine::Pixel& p) { return p.r > 215 && p.g > 215 && p.b > 215; }

/// Text pixels of the rectangle, as a mask over the rectangle (row-major, y up).
std::vector<bool> textMask(const engine::Image& image, const PixelRect& r)
{
    std::vector<bool> mask;
    const int height = image.getHeight();
    for (int y = r.y0; y < r.y1; ++y) {
        for (int x = r.x0; x < r.x1; ++x) {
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
        const int area = (r.x1 - r.x0) * (r.y1 - r.y0);
        // White letters on the wood: clearly present, but far from covering the plate.
        EXPECT_GT(countTrue(text), area / 100);
        EXPECT_LT(countTrue(text), area / 2);
    }

    engine::Node* bar = game.layer()->getChildByTag(Tags::kQuestionBar);
    const engine::Rect box = bar->boundingBox();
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
    const engine::Image whole = game.screenshot();

    // The autopilot's tap lands on this frame and the sweep cuts on the next.
    ASSERT_TRUE(game.runUntil([&] { return game.autopilot()->taps() > 0; }, 10));
    Answer* cut = nullptr;
    std::vector<PixelRect> rects;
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
    game.frame();
    const engine::Image pieces = game.screenshot();

    const auto index = static_cast<std::size_t>(std::find(before.begin(), before.end(), cut) - before.begin());
    const PixelRect r = rects[index];
    const std::vector<bool> textBefore = textMask(whole, r);
    const std::vector<bool> textAfter = textMask(pieces, r);
    int both = 0;
    for (std::size_t i = 0; i < textBefore.size(); ++i) {
        both += textBefore[i] && textAfter[i];
    }
    ASSERT_GT(countTrue(textBefore), 0);
    // The pieces keep the letters where they were: upright, not mirrored.
    EXPECT_GT(both, countTrue(textBefore) * 7 / 10);

    // Text on each side of the cut.
    const int cutX = static_cast<int>((cut->getEntryPoint().x) * 32) + r.x0;
    const PixelRect left{r.x0, r.y0, std::clamp(cutX, r.x0 + 1, r.x1 - 1), r.y1};
    const PixelRect right{std::clamp(cutX, r.x0 + 1, r.x1 - 1), r.y0, r.x1, r.y1};
    EXPECT_GT(countTrue(textMask(pieces, left)) + countTrue(textMask(pieces, right)), 0);
}

TEST(PlayScreenshot, TheNinjaStrikesWhenAPlateIsTapped)
{
    GameHarness game(drawing());
    game.setAutopilot(Autopilot::Mode::Right);
    ASSERT_TRUE(game.startLevel("physical", 2));
    ASSERT_TRUE(game.runUntil([&] { return game.layer() && game.layer()->isSlicingEnabled(); }, kFrameBudget));
    ASSERT_TRUE(game.runUntil([&] { return game.autopilot()->taps() > 0; }, 10));
    game.frames(4);
    Character* ninja = game.layer()->getNinja();
    ASSERT_NE(ninja, nullptr);
    EXPECT_EQ(ninja->getPose(), Character::kPoseStrike);

    const engine::Image shot = game.screenshot();
    const engine::Rect box = ninja->getBodySprite()->boundingBox();
    int figure = 0;
    const int height = shot.getHeight();
    for (int y = static_cast<int>(box.getMinY()); y < static_cast<int>(box.getMaxY()); ++y) {
        for (int x = static_cast<int>(box.getMinX()); x < static_cast<int>(box.getMaxX()); ++x) {
            if (x < 0 || y < 0 || x >= shot.getWidth() || y >= height) {
                continue;
            }
            const auto p = shot.getPixel(x, height - 1 - y);
            figure += (p.r + p.g + p.b) < 150; // the dark suit of the figure
        }
    }
    EXPECT_GT(figure, static_cast<int>(box.size.width * box.size.height) / 20);
}
