// What a player sees at the end of a level, checked by pixels on the three resource profiles: the review's
// text on its board at the top and scrolled down, clipped to the board, and both result boards with the score.
#include "GameHarness.h"
#include "ScreenPixels.h"

#include "app/AppEntry.h"
#include "app/ScreenDirectory.h"
#include "data/Utility.h"
#include "play/AnswersDisplayer.h"
#include "play/GameOverScreen.h"

#include "engine/director/Director.h"
#include "engine/render/Image.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/Sprite.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using e2e::Profile;
using e2e::kProfiles;
using e2e::drawn;
using e2e::Box;
using e2e::boxOf;
using e2e::count;
using e2e::pixelsOf;

/// The dark brown ink of the facts' font on the light board.
bool isInk(const engine::Pixel& p) { return p.r < 120 && p.g < 90 && p.b < 60; }
/// The gold of the board's score labels.
bool isGold(const engine::Pixel& p) { return std::abs(p.r - 170) < 40 && std::abs(p.g - 106) < 40 && p.b < 50; }

// Takes every second pixel in both directions, so a box of 100 by 50 gives 50 * 25 = 1250 entries.
// Box heights count from the bottom and image rows from the top, hence the flip: in an image 768
// high, y = 0 reads row 767. Two masks can be compared only when they come from the same box.
std::vector<bool> inkMask(const engine::Image& image, const Box& box)
{
    std::vector<bool> mask;
    for (int y = static_cast<int>(box.y0); y < static_cast<int>(box.y1); y += 2) {
        for (int x = static_cast<int>(box.x0); x < static_cast<int>(box.x1); x += 2) {
            mask.push_back(isInk(image.getPixel(x, image.getHeight() - 1 - y)));
        }
    }
    return mask;
}

// A failed assertion in here returns from this helper alone, so each test checks for itself that
// the wanted screen is running. The three frames get the screen drawn before a screenshot is
// taken.
void start(GameHarness& game, const char* name, bool won = false)
{
    ScreenRequest request;
    request.name = name;
    request.subject = "bio";
    request.level = 2;
    request.won = won;
    std::string error;
    ASSERT_TRUE(AppEntry::startScreen(request, error)) << error;
    game.frames(3);
}

} // namespace

TEST(LevelEndScreens, TheReviewsTextIsOnItsBoardAtTheTopAndScrolledDown)
{
    // The surface size is fixed when the harness is built, so each profile gets a harness of its
    // own.
    for (const Profile& profile : kProfiles) {
        const std::string where = std::to_string(profile.width) + "x" + std::to_string(profile.height);
        GameHarness game(drawn(profile));
        start(game, "AnswersDisplayer");
        auto* review = GameHarness::running<AnswersDisplayer>();
        ASSERT_NE(review, nullptr) << where;
        engine::ScrollView* view = review->getScrollView();
        const Box board = boxOf(review->getBoard());
        const Box clip = boxOf(view);
        const float Bw = board.x1 - board.x0;
        // The text column: from the view's left edge to past the middle of the board.
        const Box column{board.x0, clip.y0, board.x0 + 0.6f * Bw, clip.y1};
        // A narrow gap separates this box from the column, and it stops short of the board's right
        // edge. For a board from x = 100 to 600 the column is 100 to 400 and this box is 410 to
        // 575.
        const Box rightOfColumn{board.x0 + 0.62f * Bw, clip.y0, board.x1 - 0.05f * Bw, clip.y1};
        // The strip of board between the top of the view and the top of the board. Text that
        // escaped the clipping would appear here after scrolling.
        const Box aboveView{board.x0, clip.y1, board.x1, board.y1};
        // The top 15 % of the view: for a view from y = 100 to 500 that is 440 to 500.
        const Box headerBand{column.x0, clip.y1 - 0.15f * (clip.y1 - clip.y0), column.x1, clip.y1};

        engine::Image top = game.screenshot();
        EXPECT_GT(count(top, headerBand, isInk), 200) << where << ": the header reads at the top of the view";
        // The view reaches further right than the column, so its clipping does not hide text just
        // past the column's edge. That lets the comparison on the right say something about the
        // wrapping.
        EXPECT_GT(clip.x1, column.x1) << where;
        EXPECT_LE(clip.y1, board.y1) << where << ": the view ends inside the board";

        // Scrolled to the end: other text in the column, and nothing drawn above the view.
        view->setContentOffset(view->maxContainerOffset());
        game.frames(2);
        engine::Image bottom = game.screenshot();
        // The offset alone would not show that the picture changed. The masks differ only if ink
        // has moved or been replaced in the column.
        EXPECT_NE(inkMask(top, column), inkMask(bottom, column)) << where << ": scrolling shows other text";
        EXPECT_GT(count(bottom, column, isInk), 500) << where;
        // Compared pixel for pixel, since scrolling must leave this part of the board exactly as
        // it was.
        EXPECT_EQ(pixelsOf(top, aboveView), pixelsOf(bottom, aboveView))
            << where << ": text scrolled up is clipped to the view";
        EXPECT_EQ(pixelsOf(top, rightOfColumn), pixelsOf(bottom, rightOfColumn))
            << where << ": every fact wraps inside its column, left of the board's right part";
        // The file names carry no size, so saving for one profile keeps the others from
        // overwriting the pictures.
        if (profile.width == 1024) {
            top.savePNG("LevelEndScreens-review-top.png");
            bottom.savePNG("LevelEndScreens-review-bottom.png");
        }
    }
}

TEST(LevelEndScreens, BothBoardsShowTheScoreInGold)
{
    for (const Profile& profile : kProfiles) {
        for (const bool won : {true, false}) {
            const std::string where =
                std::to_string(profile.width) + "x" + std::to_string(profile.height) + (won ? " won" : " lost");
            GameHarness game(drawn(profile));
            // Set before the screen starts, so that the score is in place when the board is built.
            Utility::scoreCount = 38;
            start(game, "GameOverScreen", won);
            auto* board = GameHarness::running<GameOverScreen>();
            ASSERT_NE(board, nullptr) << where;
            engine::Image image = game.screenshot();
            const Box score = boxOf(board->getScoreLabel());
            // This counts gold pixels inside the label's box. It shows that the score is drawn in
            // its colour, not that the digits read 38.
            EXPECT_GT(count(image, score, isGold), 100) << where << ": the score in gold";
            ASSERT_NE(GameHarness::findByTag(GameOverScreen::kRetry), nullptr) << where;
            // The same five buttons are looked up on the won and the lost board, and each one's
            // box is held against the edges of the surface.
            for (int tag : {GameOverScreen::kRetry, GameOverScreen::kMenu, GameOverScreen::kNext, GameOverScreen::kClose,
                            GameOverScreen::kFacebook}) {
                const Box button = boxOf(GameHarness::findByTag(tag));
                EXPECT_GE(button.x0, 0) << where << " tag " << tag << ": on screen";
                EXPECT_LE(button.x1, static_cast<float>(profile.width)) << where << " tag " << tag;
                EXPECT_LE(button.y1, static_cast<float>(profile.height)) << where << " tag " << tag;
            }
            if (profile.width == 1024) {
                image.savePNG(won ? "LevelEndScreens-won.png" : "LevelEndScreens-lost.png");
            }
        }
    }
}
