// What a player sees on the front door and the set-up chain, checked by pixels on the three resource profiles:
// each picture is looked for in the drawn frame where the screen's layout puts it (its place worked out here
// from the window and the pictures' sizes), the states shown (switches, the stored look and arena, the ticks),
// the terms' heading colour and text, the quit question over the dimmed menu, and the fade through black.
#include "FrontDoorHelpers.h"
#include "ScreenPixels.h"

#include "../../host/desktop/DesktopBridgePeer.h"

#include "data/Utility.h"
#include "screens/Instructions.h"
#include "screens/LicenceAgreement.h"
#include "screens/MainMenuLayer.h"

#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/scene/LabelBMFont.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

using front_door::startScreen;

namespace {

using e2e::Profile;
using e2e::kProfiles;
using e2e::drawn;

// Used as the label on failures, for example 1024x768, so a failing check tells which turn of the
// profile loop it came from.
std::string named(const Profile& p)
{
    return std::to_string(p.width) + "x" + std::to_string(p.height);
}

/// A content picture as the profile's file lookup finds it.
engine::Image picture(const std::string& name)
{
    // The lookup goes through the shared FileUtils, so call this once the test's GameHarness is up
    // for the profile. A missing or undecodable picture is recorded as a failure without stopping
    // the test, since the ASSERT macros cannot be used in a function that returns a value.
    engine::FileUtils* files = engine::FileUtils::getInstance();
    engine::Image image;
    const std::string path = files->fullPathForFilename(name);
    EXPECT_FALSE(path.empty()) << name;
    image.initWithData(files->getFileData(path));
    EXPECT_FALSE(image.isEmpty()) << name;
    return image;
}

// Size in the picture's own pixels. The tests use it unscaled in design points, which works
// because at() takes one design point as one frame pixel. The picture is loaded and decoded again
// on each call.
engine::Size sizeOf(const std::string& name)
{
    const engine::Image image = picture(name);
    return engine::Size(static_cast<float>(image.getWidth()), static_cast<float>(image.getHeight()));
}

// The largest difference on a single colour channel, with alpha left out. For (200, 100, 50)
// against (190, 130, 50) it is 30, not the sum 40, so a tolerance bounds every channel at once.
int distance(const engine::Pixel& a, const engine::Pixel& b)
{
    return std::max({ std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b) });
}

/// The frame's pixel under a design point (y up).
engine::Pixel at(const engine::Image& frame, float x, float y)
{
    // Image rows count down from the top while design y counts up, hence the flip: in a frame 768
    // high, y 0.5 reads row 767 and y 767.5 reads row 0. floor keeps a point just below zero from
    // being rounded up into the frame.
    return frame.getPixel(static_cast<int>(std::floor(x)), frame.getHeight() - 1 - static_cast<int>(std::floor(y)));
}

/// How closely the frame shows the picture drawn centred at the point at the scale: the share of a grid of the
/// picture's solid points whose colour the frame holds there (within a pixel of the place, for rounding).
float match(const engine::Image& frame, const engine::Image& pic, const engine::Vec2& centre, float scale = 1.0f)
{
    int solid = 0;
    int matched = 0;
    const int grid = 12;
    for (int j = 0; j < grid; ++j) {
        for (int i = 0; i < grid; ++i) {
            // Samples sit at the middles of the grid cells, clear of the picture's edges: for a
            // width of 120 the first is at 5 and the last at 115.
            const int px = (2 * i + 1) * pic.getWidth() / (2 * grid);
            const int py = (2 * j + 1) * pic.getHeight() / (2 * grid);
            const engine::Pixel want = pic.getPixel(px, py);
            // A pixel that is not fully opaque is blended with whatever lies behind it, so its
            // drawn colour cannot be foretold from the picture alone and it is left out of the
            // share.
            if (want.a != 255) {
                continue;
            }
            ++solid;
            // The offset from the picture's middle is scaled, then added to the centre. With width
            // 120 and scale 0.85, px 5 lands 46.75 points left of the centre. The y line subtracts
            // the other way round because picture rows run downwards.
            const float x = centre.x + (static_cast<float>(px) - 0.5f * static_cast<float>(pic.getWidth())) * scale;
            const float y = centre.y + (0.5f * static_cast<float>(pic.getHeight()) - static_cast<float>(py)) * scale;
            bool found = false;
            for (int dy = -1; dy <= 1 && !found; ++dy) {
                for (int dx = -1; dx <= 1 && !found; ++dx) {
                    // One hit among the nine neighbouring pixels is enough, and both loops stop at
                    // it. A colour may be up to 40 off on each channel and still count.
                    found = distance(at(frame, x + static_cast<float>(dx), y + static_cast<float>(dy)), want) <= 40;
                }
            }
            matched += found ? 1 : 0;
        }
    }
    // A picture with no opaque sample gives 0 instead of dividing by zero.
    return solid > 0 ? static_cast<float>(matched) / static_cast<float>(solid) : 0.0f;
}

float match(const engine::Image& frame, const std::string& name, const engine::Vec2& centre, float scale = 1.0f)
{
    return match(frame, picture(name), centre, scale);
}

/// Which of two pictures of one place (a switch's states, a card and its selected look) the frame shows: the
/// share of the grid points where they differ at which the frame is nearer to `shown` than to `other`.
float tellApart(const engine::Image& frame, const std::string& shown, const std::string& other,
    const engine::Vec2& centre, float scale = 1.0f)
{
    // Both pictures are read at coordinates worked out from the first one's size, so the two must
    // have the same dimensions.
    const engine::Image a = picture(shown);
    const engine::Image b = picture(other);
    int differing = 0;
    int nearer = 0;
    const int grid = 24;
    for (int j = 0; j < grid; ++j) {
        for (int i = 0; i < grid; ++i) {
            const int px = (2 * i + 1) * a.getWidth() / (2 * grid);
            const int py = (2 * j + 1) * a.getHeight() / (2 * grid);
            const engine::Pixel pa = a.getPixel(px, py);
            const engine::Pixel pb = b.getPixel(px, py);
            // Points that are translucent in either picture, or less than 60 apart, say little
            // about which one is drawn, so they do not enter the count.
            if (pa.a != 255 || pb.a != 255 || distance(pa, pb) < 60) {
                continue;
            }
            ++differing;
            const float x = centre.x + (static_cast<float>(px) - 0.5f * static_cast<float>(a.getWidth())) * scale;
            const float y = centre.y + (0.5f * static_cast<float>(a.getHeight()) - static_cast<float>(py)) * scale;
            const engine::Pixel seen = at(frame, x, y);
            // A tie counts for `other`. Unlike match(), this reads the one exact pixel and sets no
            // limit on how far the colour may be from both pictures, so it tells which of the two
            // is shown but not that either is.
            nearer += distance(seen, pa) < distance(seen, pb) ? 1 : 0;
        }
    }
    EXPECT_GT(differing, 0) << shown << " and " << other << " look the same";
    return differing > 0 ? static_cast<float>(nearer) / static_cast<float>(differing) : 0.0f;
}

/// Green pixels (the tick's) in a square around the point.
int greenAround(const engine::Image& frame, const engine::Vec2& centre, float half)
{
    // Green must lead red by more than 30 and merely exceed blue: (60, 120, 40) counts, a grey
    // (120, 120, 120) does not. With half at 16 the square holds about 32 by 32 samples.
    int n = 0;
    for (float y = centre.y - half; y < centre.y + half; y += 1) {
        for (float x = centre.x - half; x < centre.x + half; x += 1) {
            const engine::Pixel p = at(frame, x, y);
            n += p.g > p.r + 30 && p.g > p.b ? 1 : 0;
        }
    }
    return n;
}

/// Centres of items lined up left to right around x0 with the padding, as a menu lines them up.
std::vector<float> rowCentres(float x0, const std::vector<float>& widths, float padding)
{
    // Starting at minus the padding cancels the gap added after the last item. Widths 40 and 40
    // with padding 10 around x0 100 give a total of 90, a left edge at 55 and centres at 75 and
    // 125. A negative padding makes the items overlap.
    float total = -padding;
    for (float w : widths) {
        total += w + padding;
    }
    std::vector<float> centres;
    float x = x0 - total / 2;
    for (float w : widths) {
        centres.push_back(x + w / 2);
        x += w + padding;
    }
    return centres;
}

// Weighted brightness from 0 to 255; the weights add up to 1, so pure white gives 255.
float luminance(const engine::Pixel& p)
{
    return 0.3f * p.r + 0.59f * p.g + 0.11f * p.b;
}

} // namespace

TEST(FrontDoorScreenshots, TheMainMenuShowsEveryButtonInItsPlaceAndTheSwitchesAsStored)
{
    for (const Profile& profile : kProfiles) {
        const std::string where = named(profile);
        GameHarness game(drawn(profile));
        // Stored before the screen starts, so that the switches are built from this value. The
        // checks below expect it to show as MusicOff.png on the right-hand switch, with Sound.png
        // still on the left.
        Utility::setShouldPlaySounds(false);
        startScreen(game, "MainMenuScene");
        game.frames(2);
        const engine::Image frame = game.screenshot();
        const float W = static_cast<float>(profile.width);
        const float H = static_cast<float>(profile.height);

        // The button's x depends on the window's height: a 1024x768 window puts it at 0.51 of the
        // width, about 522, while other heights use 0.495.
        const engine::Vec2 play((profile.height == 768 ? 0.51f : 0.495f) * W, 0.42f * H);
        EXPECT_GT(match(frame, "playButton.png", play), 0.9f) << where;
        // The corner pictures are placed half their size in from the window's edges, so their
        // outer sides touch the edges.
        const engine::Size gear = sizeOf("settingIcon.png");
        EXPECT_GT(match(frame, "settingIcon.png", engine::Vec2(W - gear.width / 2, H - gear.height / 2)), 0.9f)
            << where;
        const engine::Size board = sizeOf("google_play.png");
        EXPECT_GT(match(frame, "google_play.png", engine::Vec2(board.width / 2, H - board.height / 2)), 0.9f) << where;
        const engine::Size help = sizeOf("HelpIcon.png");
        EXPECT_GT(match(frame, "HelpIcon.png", engine::Vec2(W - help.width / 2, help.height / 2)), 0.9f) << where;

        // The switches, at 0.85 and side by side from the corner: music on, the effects off as stored.
        const engine::Size t = sizeOf("Sound.png");
        // A picture 100 wide gives a row centre of 85.47 and two switches of 85, so the row starts
        // 0.47 from the window's edge and the centres fall at 42.97 and 127.97.
        const std::vector<float> toggles = rowCentres(t.width / 1.17f, { 0.85f * t.width, 0.85f * t.width }, 0);
        const float ty = t.height * 0.85f * 0.5f;
        EXPECT_GT(match(frame, "Sound.png", engine::Vec2(toggles[0], ty), 0.85f), 0.8f) << where;
        // match() alone could pass for the wrong state where the on and off looks share most of
        // their colours, so each switch is also compared with its opposite picture.
        EXPECT_GT(tellApart(frame, "Sound.png", "SoundOff.png", engine::Vec2(toggles[0], ty), 0.85f), 0.8f) << where;
        EXPECT_GT(match(frame, "MusicOff.png", engine::Vec2(toggles[1], ty), 0.85f), 0.8f) << where;
        EXPECT_GT(tellApart(frame, "MusicOff.png", "music.png", engine::Vec2(toggles[1], ty), 0.85f), 0.8f) << where;

        // The social row, each overlapping the next by a sixth.
        const engine::Size f = sizeOf("facebook.png");
        // All four are taken to be as wide as facebook.png. With a width of 120 the padding is -20
        // and the row is 420 long, so around 512 the centres are 362, 462, 562 and 662.
        const std::vector<float> row = rowCentres(0.5f * W, { f.width, f.width, f.width, f.width }, -f.width / 6);
        const char* social[] = { "youtube.png", "facebook.png", "twitter.png", "pinterest.png" };
        for (int k = 0; k < 4; ++k) {
            // Each one's left edge lies under its left neighbour: the left part is checked on the last only.
            EXPECT_GT(match(frame, social[k], engine::Vec2(row[static_cast<std::size_t>(k)], f.height / 2)),
                k == 3 ? 0.9f : 0.75f)
                << where << " " << social[k];
        }
        // The bar is lower for the background because the buttons cover some of its sample points.
        EXPECT_GT(match(frame, "mainMenuBG.png", engine::Vec2(0.5f * W, 0.5f * H)), 0.7f) << where;
    }
}

TEST(FrontDoorScreenshots, TheTermsShowTheHeadingTheTextAndTheTickOnlyOnceAgreed)
{
    for (const Profile& profile : kProfiles) {
        const std::string where = named(profile);
        GameHarness game(drawn(profile));
        startScreen(game, "LicenceAgreement");
        game.frames(2);
        engine::Image frame = game.screenshot();
        const float W = static_cast<float>(profile.width);
        const float H = static_cast<float>(profile.height);
        // The board is centred in the window: with a height of 600 in a window 768 high its top is
        // at 684, which puts the heading at 726.
        const engine::Size board = sizeOf("AnswerBoard.png");

        // The heading, halfway between the board's top and the window's, in its gold-brown.
        const float headingY = H - (0.5f * H - 0.5f * board.height) * 0.5f;
        // Seven rows of pixels around the heading's middle line are scanned over the central half
        // of the window, counting those within 30 of the heading's colour.
        int gold = 0;
        for (float x = 0.25f * W; x < 0.75f * W; x += 1) {
            for (float dy = -6; dy <= 6; dy += 2) {
                gold += distance(at(frame, x, headingY + dy), engine::Pixel { 170, 107, 0, 255 }) <= 30 ? 1 : 0;
            }
        }
        EXPECT_GT(gold, 200) << where;
        // The board's frame around the text.
        EXPECT_GT(match(frame, "AnswerBoard.png", engine::Vec2(0.5f * W, 0.5f * H)), 0.6f) << where;
        // Dark text in the top of the view, on the parchment, from the board's left part to its right part.
        auto* terms = GameHarness::running<LicenceAgreement>();
        // Stops the whole test, remaining profiles included, since the lines below read the view
        // through this pointer.
        ASSERT_NE(terms, nullptr);
        const engine::Rect view = terms->getScrollView()->getViewRect();
        int inkLeft = 0;
        int inkRight = 0;
        // Every second pixel in the top 30 percent of the view is sampled, over the middle 90
        // percent of the board's width. A pixel darker than 80 counts as ink and goes to the
        // counter of its half.
        for (float y = view.getMaxY() - 0.3f * view.size.height; y < view.getMaxY(); y += 2) {
            for (float x = 0.5f * W - 0.45f * board.width; x < 0.5f * W + 0.45f * board.width; x += 2) {
                const bool ink = luminance(at(frame, x, y)) < 80;
                (x < 0.5f * W ? inkLeft : inkRight) += ink ? 1 : 0;
            }
        }
        EXPECT_GT(inkLeft, 300) << where;
        EXPECT_GT(inkRight, 150) << where << ": the lines run across the board";

        // Twelve swipes, each over 0.8 of the view's height, then 120 frames to settle. The box's
        // centre is read only after that, because the same point serves the picture check, the tap
        // and both green counts.
        front_door::dragTermsToTheEnd(game, terms);
        engine::Node* box = GameHarness::findByTag(LicenceAgreement::kAgree);
        ASSERT_NE(box, nullptr);
        const engine::Vec2 boxAt = GameHarness::centreOf(box);
        frame = game.screenshot();
        EXPECT_GT(match(frame, "checkBox.png", boxAt, 0.5f), 0.8f) << where;
        // The box is drawn at half scale, so half its drawn width is a quarter of the picture's:
        // 64 gives 16.
        const float half = 0.25f * sizeOf("checkBox.png").width;
        // Taken before the tap as a baseline, so that green already around the box is not mistaken
        // for the tick.
        const int before = greenAround(frame, boxAt, half);
        game.tap(boxAt);
        // Shot straight after the tap, with no further frames run: agreeing starts a fade, and a
        // later picture could have the tick darkened or gone.
        frame = game.screenshot();
        EXPECT_NE(front_door::fadingTo(), nullptr) << where << ": the fade has begun";
        EXPECT_GT(greenAround(frame, boxAt, half), before + 40) << where << ": the green tick over the box";
        EXPECT_LT(before, 20) << where << ": no tick before the tap";
    }
}

TEST(FrontDoorScreenshots, AFadeGoesThroughBlackOverItsTime)
{
    GameHarness game(drawn(kProfiles[0]));
    startScreen(game, "GenderSelectionScreen");
    const engine::Image start = game.screenshot();
    // Averages the luminance of 50 points along a diagonal from (20, 30) to about (985, 721),
    // which stays within the first profile's 1024x768 window. Points darker than 8 are counted as
    // black when the caller passes a place for the count.
    auto brightness = [](const engine::Image& frame, int* darkPoints) {
        float sum = 0;
        int dark = 0;
        for (int k = 0; k < 50; ++k) {
            const float l
                = luminance(at(frame, 20.0f + 19.7f * static_cast<float>(k), 30.0f + 14.1f * static_cast<float>(k)));
            sum += l;
            dark += l < 8 ? 1 : 0;
        }
        if (darkPoints != nullptr)
            *darkPoints = dark;
        return sum / 50;
    };
    const float from = brightness(start, nullptr);
    // The later checks are shares of this starting brightness, so the first screen has to be
    // clearly lit for them to mean anything.
    ASSERT_GT(from, 60.0f);
    // The back key's half-second fade, frame by frame.
    game.headless().backKey();
    std::vector<float> seen;
    int darkest = -1;
    int darkPoints = 0;
    // Half a second is 30 frames at 60 a second; 34 leaves a few over for the fade to finish, so
    // that the last check sees the menu itself.
    for (int frame = 0; frame < 34; ++frame) {
        game.frame();
        int dark = 0;
        seen.push_back(brightness(game.screenshot(), &dark));
        // The strict comparison keeps the first of several equally dark frames.
        if (darkest < 0 || seen.back() < seen[static_cast<std::size_t>(darkest)]) {
            darkest = frame;
            darkPoints = dark;
        }
    }
    EXPECT_EQ(darkPoints, 50) << "at its middle the window is black";
    EXPECT_NEAR(darkest, 15, 2) << "the middle comes a quarter second in";
    // Brightness may rise by at most 1 from one frame to the next on the way down, which leaves
    // room for rounding.
    for (int k = 1; k < darkest; ++k) {
        EXPECT_LE(seen[static_cast<std::size_t>(k)], seen[static_cast<std::size_t>(k - 1)] + 1)
            << "darkening, frame " << k;
    }
    // With the darkest frame at 15 this looks at frame 7, about halfway down. From a starting
    // brightness of 100 it must lie between 20 and 80, which rules out both a sudden cut to black
    // and a late drop.
    EXPECT_GT(seen[static_cast<std::size_t>(darkest / 2)], 0.2f * from) << "gradually, not at once";
    EXPECT_LT(seen[static_cast<std::size_t>(darkest / 2)], 0.8f * from);
    EXPECT_GT(match(game.screenshot(), "mainMenuBG.png", engine::Vec2(512, 384)), 0.7f) << "and ends on the menu";
}

TEST(FrontDoorScreenshots, TheGenderAndArenaScreensShowTheStoredChoiceOnTheirBoards)
{
    for (const Profile& profile : kProfiles) {
        const std::string where = named(profile);
        GameHarness game(drawn(profile));
        const float W = static_cast<float>(profile.width);
        const float H = static_cast<float>(profile.height);

        // The choice is stored before the screen starts. The value 2 is expected to show as the
        // selected female card next to the plain male one.
        Utility::setChar(2);
        startScreen(game, "GenderSelectionScreen");
        engine::Image frame = game.screenshot();
        const engine::Size board = sizeOf("genderBG.png");
        // The lower left corner of the centred board; the card and back button positions are
        // measured from it.
        const engine::Vec2 origin(0.5f * W - 0.5f * board.width, 0.5f * H - 0.5f * board.height);
        const engine::Size male = sizeOf("genMale.png");
        const engine::Size female = sizeOf("genFemale.png");
        // With the board's left edge at 112, a board width of 800 and two cards 200 wide, the row
        // is centred on 520 with a gap of 40, giving centres at 400 and 640.
        const std::vector<float> cards
            = rowCentres(origin.x + 0.51f * board.width, { male.width, female.width }, male.width / 5);
        const float cardY = origin.y + 0.45f * board.height;
        EXPECT_GT(match(frame, "genMale.png", engine::Vec2(cards[0], cardY)), 0.85f) << where;
        EXPECT_GT(match(frame, "genFemaleSelected.png", engine::Vec2(cards[1], cardY)), 0.85f) << where;
        EXPECT_GT(tellApart(frame, "genFemaleSelected.png", "genFemale.png", engine::Vec2(cards[1], cardY)), 0.9f)
            << where;
        EXPECT_GT(tellApart(frame, "genMale.png", "genMaleSelected.png", engine::Vec2(cards[0], cardY)), 0.9f) << where;
        // The button's centre lies 1/1.2 of its width in from the board's left edge and 1.35 of
        // its height below the top: 50 and 81 for a picture 60 by 60.
        const engine::Size back = sizeOf("Back.png");
        EXPECT_GT(match(frame, "Back.png",
                      engine::Vec2(origin.x + back.width / 1.2f, origin.y + board.height - 1.35f * back.height)),
            0.85f)
            << where;

        // The second screen is started in the same running game, again with its choice stored
        // first.
        Utility::setBg(3);
        startScreen(game, "ArenaSelectionScreen");
        frame = game.screenshot();
        const engine::Size arenaBoard = sizeOf("ChooseYourArena.png");
        const engine::Vec2 arenaOrigin(0.5f * W - 0.5f * arenaBoard.width, 0.5f * H - 0.5f * arenaBoard.height);
        // The gap between the arenas is an eighth of the third picture's width, whereas each
        // arena's own width goes into the row.
        const float a3 = sizeOf("Arena3.png").width;
        std::vector<float> widths;
        for (int n = 1; n <= 4; ++n) {
            widths.push_back(sizeOf("Arena" + std::to_string(n) + ".png").width);
        }
        const std::vector<float> arenas = rowCentres(arenaOrigin.x + arenaBoard.width / 1.965f, widths, a3 / 8);
        const float arenaY = arenaOrigin.y + 0.495f * arenaBoard.height;
        for (int n = 1; n <= 4; ++n) {
            const engine::Vec2 c(arenas[static_cast<std::size_t>(n - 1)], arenaY);
            const std::string plain = "Arena" + std::to_string(n) + ".png";
            const std::string chosen = "Arena" + std::to_string(n) + "Selected.png";
            // At opacity 200 of 255, a channel of 250 over a board of 50 is drawn at about 207.
            // That is 43 off, past the 40 that match() allows, so the chosen arena is judged only
            // by which of its two looks it is nearer to.
            if (n == 3) {
                // The selected picture at opacity 200 over the board.
                EXPECT_GT(tellApart(frame, chosen, plain, c), 0.8f) << where << " arena " << n;
            } else {
                EXPECT_GT(match(frame, plain, c), 0.85f) << where << " arena " << n;
                EXPECT_GT(tellApart(frame, plain, chosen, c), 0.9f) << where << " arena " << n;
            }
        }
    }
}

TEST(FrontDoorScreenshots, SettingsShowTheRowOnTheBoardAndTheCloseButtonInItsCorner)
{
    for (const Profile& profile : kProfiles) {
        const std::string where = named(profile);
        GameHarness game(drawn(profile));
        Utility::setBg(2);
        startScreen(game, "SettingScreen");
        const engine::Image frame = game.screenshot();
        const float W = static_cast<float>(profile.width);
        const float H = static_cast<float>(profile.height);
        const engine::Size t = sizeOf("Sound.png");
        // The five pictures may differ in width, so each one's own goes into the row. Facebook.png
        // and Twitter.png are capitalised here, unlike on the main menu, and a case-sensitive file
        // system treats those as different files.
        const std::vector<float> row = rowCentres(0.5f * W,
            { t.width, sizeOf("music.png").width, sizeOf("Facebook.png").width, sizeOf("Twitter.png").width,
                sizeOf("google_play.png").width },
            t.width / 10);
        const char* items[] = { "Sound.png", "music.png", "Facebook.png", "Twitter.png", "google_play.png" };
        for (int k = 0; k < 5; ++k) {
            EXPECT_GT(match(frame, items[k], engine::Vec2(row[static_cast<std::size_t>(k)], 0.48f * H)), 0.85f)
                << where << " " << items[k];
        }
        const engine::Size b = sizeOf("SettingBoard.png");
        // The close button's centre is 1.25 of its width in from the board's right edge and one
        // height below its top: 50 and 40 for a picture 40 by 40.
        const engine::Size c = sizeOf("closeButton.png");
        EXPECT_GT(match(frame, "closeButton.png",
                      engine::Vec2(0.5f * W + 0.5f * b.width - 1.25f * c.width, 0.5f * H + 0.5f * b.height - c.height)),
            0.85f)
            << where;
        // The stored arena behind the board.
        EXPECT_GT(match(frame, "bg_2.jpg", engine::Vec2(0.5f * W, 0.5f * H)), 0.3f) << where;
        // The board hides part of the background, so the share is low even for the right arena.
        // The same 0.3 serves as the floor for the stored one and the ceiling for the other.
        EXPECT_LT(match(frame, "bg_1.jpg", engine::Vec2(0.5f * W, 0.5f * H)), 0.3f) << where;
    }
}

TEST(FrontDoorScreenshots, TheInstructionPagesFillTheWindowUnderTheirArrows)
{
    for (const Profile& profile : kProfiles) {
        const std::string where = named(profile);
        GameHarness game(drawn(profile));
        const float W = static_cast<float>(profile.width);
        const float H = static_cast<float>(profile.height);
        // Both modes run in one game, mode 2 last, so the page turning after this loop starts from
        // the first page of the mode 2 screen.
        for (int mode : { 1, 2 }) {
            startScreen(game, "Instructions", mode);
            const engine::Image frame = game.screenshot();
            EXPECT_GT(match(frame, "instruction1.jpg", engine::Vec2(0.5f * W, 0.5f * H)), 0.9f) << where;
            const engine::Size next = sizeOf("next.png");
            EXPECT_GT(match(frame, "next.png", engine::Vec2(W - next.width / 2, H - next.height / 2)), 0.9f) << where;
            const engine::Size back = sizeOf("Back.png");
            // Measured at the same spot in both modes. Without the button, the page behind can
            // still hit some of its colours by chance, so mode 2 asks for less than half rather
            // than for zero.
            const float backShown = match(frame, "Back.png", engine::Vec2(back.width / 2, H - back.height / 2));
            if (mode == 1) {
                EXPECT_GT(backShown, 0.9f) << where;
            } else {
                EXPECT_LT(backShown, 0.5f) << where << ": no back button in mode 2";
            }
        }
        // Pages two and three after the arrow.
        for (int page : { 2, 3 }) {
            // The pages are reached in order, one tap each: the first turn of this loop goes from
            // page 1 to 2, the second from 2 to 3.
            ASSERT_TRUE(game.tapTag(Instructions::kNext));
            game.frames(12);
            const engine::Image frame = game.screenshot();
            EXPECT_GT(
                match(frame, "instruction" + std::to_string(page) + ".jpg", engine::Vec2(0.5f * W, 0.5f * H)), 0.9f)
                << where << " page " << page;
        }
    }
}

TEST(FrontDoorScreenshots, TheQuitQuestionShowsItsBoardOverTheDimmedMenu)
{
    for (const Profile& profile : kProfiles) {
        const std::string where = named(profile);
        GameHarness game(drawn(profile));
        DesktopBridgePeer peer;
        // The peer has to be in place before the back key is pressed, as the question is then read
        // from it through getPrompt(). No screen is started by name here; the key acts on the
        // scene the harness comes up in.
        MessageBridge::setPeer(&peer);
        game.frames(2);
        const float W = static_cast<float>(profile.width);
        const float H = static_cast<float>(profile.height);
        // Kept as the undimmed reference for the brightness comparison at the end.
        const engine::Image before = game.screenshot();
        game.headless().backKey();
        game.frames(2);
        const engine::Image frame = game.screenshot();
        EXPECT_GT(match(frame, "QuitBoard.png", engine::Vec2(0.5f * W, 0.5f * H)), 0.6f) << where;
        // These checks end the test on a null, because the positions below are taken from the two
        // buttons.
        ASSERT_NE(peer.getPrompt(), nullptr);
        engine::Node* yes = GameHarness::findByTag(QuitPrompt::kYes);
        engine::Node* no = GameHarness::findByTag(QuitPrompt::kNo);
        ASSERT_NE(yes, nullptr);
        ASSERT_NE(no, nullptr);
        EXPECT_GT(match(frame, "YesButton.png", GameHarness::centreOf(yes)), 0.85f) << where;
        EXPECT_GT(match(frame, "NoButton.png", GameHarness::centreOf(no)), 0.85f) << where;
        EXPECT_LT(GameHarness::centreOf(yes).x, GameHarness::centreOf(no).x) << where << ": yes on the left";
        const engine::Size board = sizeOf("QuitBoard.png");
        for (const engine::Vec2& p : { GameHarness::centreOf(yes), GameHarness::centreOf(no) }) {
            // Checks height only: with a board 400 high in a window of 768, each answer's centre
            // must lie between 184 and 584.
            EXPECT_LT(std::abs(p.y - 0.5f * H), 0.5f * board.height) << where << ": the answers lie on the board";
        }
        // Outside the board the menu shows, dimmed.
        const float corner = luminance(at(before, 0.5f * W, 0.95f * H));
        // The point is at the middle of the window's width, near its top. A menu brightness of 100
        // there must fall below 71; the extra 1 lets a point that was already black pass.
        EXPECT_LT(luminance(at(frame, 0.5f * W, 0.95f * H)), 0.7f * corner + 1) << where;
        // The peer is local to this turn of the loop, so the bridge has to let go of it before it
        // is destroyed and the next profile's game starts.
        MessageBridge::setPeer(nullptr);
    }
}
