// What a player sees of the mistakes list, checked by pixels on the three resource profiles: the header, the
// rows with the answer cut in red and the right one in green, the flags, the text wrapped left of the flags, and
// the list scrolled, clipped to its view. And the boards' new button, clear of every button of the board.
#include "GameHarness.h"
#include "ScreenPixels.h"

#include "app/AppEntry.h"
#include "app/ScreenDirectory.h"
#include "play/GameOverScreen.h"
#include "study/MistakesLayer.h"

#include "engine/director/Director.h"
#include "engine/render/Image.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/Sprite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using e2e::Profile;
using e2e::kProfiles;
using e2e::Box;
using e2e::boxOf;
using e2e::count;
using e2e::pixelsOf;

// The colour tests share no pixel: ink stops at red 119 and green 89, the cut red begins at red
// 141, the right green at green 96, and parchment lies above 200 red and 180 green. A count for
// one colour can therefore not be fed by the core of another.
bool isInk(const engine::Pixel& p) { return p.r < 120 && p.g < 90 && p.b < 60; }
/// The red of the answer cut and the green of the right one (tinted glyphs, their cores).
bool isCutRed(const engine::Pixel& p) { return p.r > 140 && p.g < 80 && p.b < 70; }
// The last term keeps out dull mixtures: at red 65 a green of 100 fails, since it must exceed 105.
bool isRightGreen(const engine::Pixel& p) { return p.g > 95 && p.r < 70 && p.b < 100 && p.g > p.r + 40; }
bool isParchment(const engine::Pixel& p) { return p.r > 200 && p.g > 180 && p.b > 130; }

// Sets the frame size and leaves drawing as the harness has it by default; the board test turns it
// on for itself.
GameHarness::Options logicOnly(const Profile& profile)
{
    GameHarness::Options options;
    options.frameWidth = profile.width;
    options.frameHeight = profile.height;
    return options;
}

/// Draws from now on: the level before is played without pictures, which is many times faster.
void startDrawing(const Profile& profile)
{
    // The harness must exist first, because the design size is read from the running director. The
    // frame is in real pixels, the window size in design units, and the renderer gets both.
    engine::Director* director = engine::Director::getInstance();
    const engine::Size frame(static_cast<float>(profile.width), static_cast<float>(profile.height));
    director->setRenderer(engine::SdlRenderer::createHeadless(frame, director->getWinSize()));
}

} // namespace

TEST(MistakesScreens, TheListReadsAtItsTopAndScrolledOnEveryProfile)
{
    for (const Profile& profile : kProfiles) {
        const std::string where = std::to_string(profile.width) + "x" + std::to_string(profile.height);
        GameHarness game(logicOnly(profile));
        // Wrong play leaves a mistake for each of the 50 questions, so that there are rows enough
        // to scroll through. The mode is set before the level starts.
        game.setAutopilot(Autopilot::Mode::Wrong);
        ASSERT_TRUE(game.startLevel("bio", 5)) << where;
        // The budget of 54,000 frames is a ceiling against a level that never ends; the run stops
        // as soon as the autopilot reports the end.
        ASSERT_TRUE(game.runUntil([&] { return game.autopilot()->levelEnded(); }, 60 * 60 * 15)) << where;
        startDrawing(profile);
        game.frames(2);
        ASSERT_TRUE(game.tapTag(GameOverScreen::kMistakes)) << where;
        game.frames(2);
        auto* list = dynamic_cast<MistakesLayer*>(GameHarness::runningScene()->getChildByTag(MistakesLayer::kTag));
        ASSERT_NE(list, nullptr) << where;
        ASSERT_EQ(list->rows().size(), 50u) << where;

        engine::ScrollView* view = list->getScrollView();
        const Box clip = boxOf(view);
        const Box board = boxOf(list->getBoard());
        // One pixel clear of the view, whose edges fall between pixel rows on some profiles.
        const Box header{clip.x0, clip.y1 + 1, clip.x1, board.y1 - 0.05f * (board.y1 - board.y0)};
        // Both strips keep off the board's own edge: y grows upward, so on a board from 0 to 600
        // the header strip stops at 570 and this one starts at 12. They lie outside the view,
        // where scrolling must change nothing.
        const Box below{clip.x0, board.y0 + 0.02f * (board.y1 - board.y0), clip.x1, clip.y0 - 1};
        // The first row's flag gives the column for the whole view height. On a board 500 pixels
        // wide the gutter runs from 10 to 2 pixels left of the flag, a strip 8 wide.
        const Box flag = boxOf(list->rows()[0].flag);
        // Between the text column and the flags: the texts wrap before it.
        const Box gutter{flag.x0 - 0.02f * (board.x1 - board.x0), clip.y0, flag.x0 - 2, clip.y1};

        engine::Image top = game.screenshot();
        EXPECT_GT(count(top, header, isInk), 300) << where << ": the header above the list";
        EXPECT_GT(count(top, clip, isInk), 2000) << where << ": stems and explanations";
        EXPECT_GT(count(top, clip, isCutRed), 60) << where << ": the answer cut, in red";
        EXPECT_GT(count(top, clip, isRightGreen), 60) << where << ": the right answer, in green";
        // A flag of 40 by 50 pixels covers 2000, and fewer than 1000 of them may still look like
        // bare page.
        const int flagArea = static_cast<int>((flag.x1 - flag.x0) * (flag.y1 - flag.y0));
        EXPECT_LT(count(top, flag, isParchment), flagArea / 2) << where << ": the flag is drawn over the page";
        EXPECT_EQ(count(top, gutter, isInk), 0) << where << ": no text runs into the flags";
        EXPECT_LE(clip.y1, board.y1) << where;
        EXPECT_GE(clip.x0, board.x0) << where;
        EXPECT_LE(clip.x1, board.x1) << where;

        // Scrolled halfway: other rows, and nothing drawn outside the view.
        const engine::Vec2 lowest = view->minContainerOffset();
        // The lowest offset is where the list shows its top and zero is its other end, so half of
        // it is the middle: -4000 gives -2000.
        view->setContentOffset(engine::Vec2(0, 0.5f * lowest.y));
        game.frames(2);
        engine::Image scrolled = game.screenshot();
        // This gives the equal strips below their meaning: had the list not moved, header and foot
        // would match for no reason.
        EXPECT_NE(pixelsOf(top, clip), pixelsOf(scrolled, clip)) << where << ": scrolling shows other rows";
        EXPECT_GT(count(scrolled, clip, isInk), 2000) << where;
        EXPECT_GT(count(scrolled, clip, isCutRed), 60) << where;
        EXPECT_EQ(pixelsOf(top, header), pixelsOf(scrolled, header)) << where << ": rows pass under the header";
        EXPECT_EQ(pixelsOf(top, below), pixelsOf(scrolled, below)) << where << ": rows end at the view's foot";
        EXPECT_EQ(count(scrolled, gutter, isInk), 0) << where;

        // A failed EXPECT still gets here and leaves its pictures to look at; a failed ASSERT
        // leaves the test before they are written.
        top.savePNG("MistakesScreens-list-" + where + ".png");
        scrolled.savePNG("MistakesScreens-scrolled-" + where + ".png");
    }
}

// The board is asked for directly, with no level played, so drawing can be on from the start. Each
// profile is tried with a won and a lost board.
TEST(MistakesScreens, TheBoardsButtonIsClearOfEveryButtonOfTheBoard)
{
    for (const Profile& profile : kProfiles) {
        for (const bool won : {true, false}) {
            const std::string where =
                std::to_string(profile.width) + "x" + std::to_string(profile.height) + (won ? " won" : " lost");
            GameHarness::Options options = logicOnly(profile);
            options.draw = true;
            GameHarness game(options);
            ScreenRequest request;
            request.name = "GameOverScreen";
            request.subject = "bio";
            request.level = 2;
            request.won = won;
            std::string error;
            ASSERT_TRUE(AppEntry::startScreen(request, error)) << error;
            game.frames(3);
            engine::Node* mistakes = GameHarness::findByTag(GameOverScreen::kMistakes);
            ASSERT_NE(mistakes, nullptr) << where;
            // Boxes are in frame pixels, which is why the right edge is held against the profile's
            // width.
            const Box button = boxOf(mistakes);
            EXPECT_GE(button.x0, 0) << where;
            EXPECT_GE(button.y0, 0) << where;
            EXPECT_LE(button.x1, static_cast<float>(profile.width)) << where;
            for (int tag : {GameOverScreen::kClose, GameOverScreen::kRetry, GameOverScreen::kMenu,
                            GameOverScreen::kNext, GameOverScreen::kFacebook, GameOverScreen::kTwitter,
                            GameOverScreen::kPinterest}) {
                engine::Node* other = GameHarness::findByTag(tag);
                ASSERT_NE(other, nullptr) << where << " tag " << tag;
                EXPECT_FALSE(button.overlaps(boxOf(other))) << where << ": clear of tag " << tag;
                // With y growing upward, a lower edge above the button's upper edge puts the other
                // button wholly above it. This is stricter than not overlapping, which two buttons
                // side by side would also satisfy.
                EXPECT_GT(boxOf(other).y0, button.y1) << where << ": below tag " << tag;
            }
            // Taken before the tap, so that the saved picture shows the board and not the list
            // opened over it.
            const engine::Image image = game.screenshot();
            // The word needs a small share of the button: at 300 by 60 pixels, more than 600 of
            // 18,000 must be cream.
            const int area = static_cast<int>((button.x1 - button.x0) * (button.y1 - button.y0));
            auto isCream = [](const engine::Pixel& p) { return p.r > 230 && p.g > 215 && p.b > 170; };
            EXPECT_GT(count(image, button, isCream), area / 30) << where << ": its word is drawn";
            game.tap(GameHarness::centreOf(mistakes));
            EXPECT_NE(GameHarness::runningScene()->getChildByTag(MistakesLayer::kTag), nullptr) << where;
            image.savePNG(std::string("MistakesScreens-board-") + (won ? "won-" : "lost-") +
                          std::to_string(profile.width) + "x" + std::to_string(profile.height) + ".png");
        }
    }
}
