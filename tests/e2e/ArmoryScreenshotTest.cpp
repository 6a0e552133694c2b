// What a player sees in the armory, on every resource profile, checked by pixels of real frames: the hub with
// and without its play-now button, and each browser list with its current item tinted and its name readable.
// The pictures are written to armory-screenshots/ beside the test for a person to look at.
#include "ArmoryHelpers.h"
#include "ScreenPixels.h"

#include "armory/AdvanceScrollView.h"
#include "data/Utility.h"

#include "engine/render/Image.h"
#include "engine/scene/MenuItemSprite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

using namespace armorytest;

namespace {

using e2e::Profile;
using e2e::kProfiles;
using e2e::drawn;

/// A node's drawn rectangle in design points.
engine::Rect worldBox(engine::Node* node)
{
    // Two opposite corners go through the node's transform, so scaling by its parents is included.
    // The minimum and the absolute difference keep the size positive when an axis is mirrored:
    // corners at x = 300 and x = 100 give a rectangle that starts at 100 and is 200 wide.
    const engine::Size size = node->getContentSize();
    const engine::Vec2 a = node->convertToWorldSpace(engine::Vec2(0, 0));
    const engine::Vec2 b = node->convertToWorldSpace(engine::Vec2(size.width, size.height));
    return engine::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

/// Pixels of the rectangle (design points, y up) that pass the test.
int countPixels(const engine::Image& image, const engine::Rect& r, const std::function<bool(const engine::Pixel&)>& test)
{
    int count = 0;
    // The bounds are cut to whole numbers and the upper one is left out: a rectangle from 10.7 to
    // 20.3 covers 10 to 19. One design point is read as one pixel, so the counts hold for frames
    // drawn at the design size.
    for (int y = static_cast<int>(r.getMinY()); y < static_cast<int>(r.getMaxY()); ++y) {
        for (int x = static_cast<int>(r.getMinX()); x < static_cast<int>(r.getMaxX()); ++x) {
            // Image rows run from the top down while design points run up, so y = 0 reads the last
            // row, 767 in a picture 768 high.
            count += test(image.getPixel(x, image.getHeight() - 1 - y)) ? 1 : 0;
        }
    }
    return count;
}

bool black(const engine::Pixel& p) { return std::max({p.r, p.g, p.b}) < 12; }
bool dark(const engine::Pixel& p) { return std::max({p.r, p.g, p.b}) < 60; }
bool gold(const engine::Pixel& p) { return p.r > 200 && p.g > 150 && p.b < 120; }

std::string name(const char* screen, const Profile& p)
{
    return std::string(screen) + "_" + std::to_string(p.width) + "x" + std::to_string(p.height);
}

engine::Image shoot(GameHarness& game, const std::string& file)
{
    game.frames(3);
    engine::Image image = game.screenshot();
    // The path is relative to the working directory; a directory that already exists is no error
    // here.
    std::filesystem::create_directories("armory-screenshots");
    image.savePNG("armory-screenshots/" + file + ".png");
    return image;
}

} // namespace

// Each profile opens the hub twice, mode 1 first: the button's rectangle is measured while the
// button exists, and the same rectangle is then counted in the mode 2 picture, where there is no
// button to measure. With the modes reversed the rectangle would still be empty at the first
// count.
TEST(ArmoryScreenshot, TheHubShowsItsSectionsAndPurseAndPlayNowOnlyFromTheFrontEnd)
{
    for (const Profile& p : kProfiles) {
        SCOPED_TRACE(name("hub", p));
        engine::Rect playNow;
        int playNowPixels[2] = {0, 0};
        for (int mode : {1, 2}) {
            GameHarness game(drawn(p));
            Utility::setCoinCount(1260);
            Utility::isPauseScreenOn = mode == 2;
            ArmorySelection* hub = openHub(game, mode);
            ASSERT_NE(hub, nullptr);
            if (mode == 1) {
                playNow = worldBox(findItem(hub, ArmorySelection::kPlayNow));
                EXPECT_LE(playNow.getMaxX(), p.width + 0.5f) << "play now inside the window";
            }
            const engine::Image image = shoot(game, name(mode == 1 ? "hub" : "hub_paused", p));
            // The play-now button is a sienna board with cream letters; without it the floor shows.
            playNowPixels[mode - 1] = countPixels(image, playNow, [](const engine::Pixel& px) {
                return px.r > 220 && px.g > 200 && px.b > 150; // the cream of its letters
            });
            for (int tag : {601, 602, 603}) {
                engine::Node* section = findItem(hub, tag);
                // The box gives both the limits and the area: a card of 300 by 200 points must
                // show more than 6000 dark pixels, a tenth of it.
                const engine::Rect box = worldBox(section);
                EXPECT_GE(box.getMinX(), 0.0f) << tag;
                EXPECT_LE(box.getMaxX(), static_cast<float>(p.width)) << tag;
                // Each card has its dark window and its cream title.
                EXPECT_GT(countPixels(image, box, dark), static_cast<int>(0.1f * box.size.width * box.size.height)) << tag;
            }
            engine::Node* purse = hub->getChildByTag(ArmorySelection::kPurseTag);
            ASSERT_NE(purse, nullptr);
            EXPECT_EQ(hub->getPurseLabel()->getString(), "1260");
            // The coin must be the purse node's first child; a node added ahead of it would be
            // measured in its place.
            const engine::Rect coin = worldBox(purse->getChildren().front());
            EXPECT_GT(countPixels(image, coin, gold), static_cast<int>(0.2f * coin.size.width * coin.size.height));
            EXPECT_GT(countPixels(image, worldBox(hub->getPurseLabel()), [](const engine::Pixel& px) {
                return px.r > 200 && px.g > 190;
            }), 20) << "the purse's digits are drawn";
            // The flag is static and outlives this harness, so it is put back before the next hub
            // opens.
            Utility::isPauseScreenOn = false;
        }
        EXPECT_GT(playNowPixels[0], 200) << "mode 1 draws play now";
        // The floor may hold some cream pixels of its own, so the count is compared and not
        // required to be zero: 400 in mode 1 allow at most 99 in mode 2.
        EXPECT_LT(playNowPixels[1], playNowPixels[0] / 4) << "mode 2 has no play now";
    }
}

// For each profile and list the item on display is preset, the browser opens on it, and tintedPage
// tells which sprite to measure. The picture then has to agree with the node colours, since a tint
// set on a node does not prove what was drawn.
TEST(ArmoryScreenshot, EachBrowserListShowsItsCurrentItemTintedBlackAndItsNameReadable)
{
    for (const Profile& p : kProfiles) {
        for (int mode : {1, 2, 3}) {
            SCOPED_TRACE(name(("browser" + std::to_string(mode)).c_str(), p));
            GameHarness game(drawn(p));
            Utility::setCoinCount(450);
            // A page with a neighbour above and below in the list.
            if (mode == 1) Utility::currentWeapon = 5;
            // Items count from 1 and pages from 0: mask 5 is page 4, throw 2 is page 1.
            if (mode == 2) Utility::currentMask = 5;
            if (mode == 3) Utility::currentThrowWeapon = 2;
            WeaponSelectionLayer* browser = openBrowser(game, mode);
            ASSERT_NE(browser, nullptr);
            const engine::Image image = shoot(game, name(("browser" + std::to_string(mode)).c_str(), p));
            const int page = tintedPage(browser);
            // A result of -1 stops the test here, and so does page 0, before page and page + 1 are
            // used as indexes.
            ASSERT_GE(page, 1);
            engine::Array* items = browser->getItemSprites();
            auto* current = static_cast<engine::Sprite*>(items->objectAtIndex(static_cast<std::size_t>(page)));
            auto* next = static_cast<engine::Sprite*>(items->objectAtIndex(static_cast<std::size_t>(page + 1)));
            const engine::Rect currentBox = worldBox(current);
            const engine::Rect listView = browser->getScrollView()->getViewRect();
            EXPECT_GE(currentBox.getMinY(), listView.getMinY()) << "the current item is inside the list's window";
            EXPECT_LE(currentBox.getMaxY(), listView.getMaxY());
            const int currentBlack = countPixels(image, currentBox, black);
            EXPECT_GT(currentBlack, 150) << "the current item is drawn black";
            // The 50 keeps the bar up when the neighbour has hardly any black: with 25 black
            // pixels there the bar is 150, as in the line above, and with 60 it is 290.
            EXPECT_GT(currentBlack, 4 * countPixels(image, worldBox(next), black) + 50) << "its neighbour keeps its colours";

            // The name: dark letters on the parchment of its plate, within the window.
            const engine::Rect nameBox = worldBox(browser->getNameLabel());
            EXPECT_GE(nameBox.getMinX(), 0.0f);
            EXPECT_LE(nameBox.getMaxX(), static_cast<float>(p.width));
            EXPECT_LE(nameBox.getMaxY(), static_cast<float>(p.height));
            EXPECT_GT(countPixels(image, nameBox, dark), 100) << browser->getNameLabel()->getString();

            if (mode == 3) {
                const engine::Rect countBox = worldBox(browser->getCountLabel());
                EXPECT_GT(countPixels(image, countBox, dark), 100) << "\"You Have\" is drawn";
                EXPECT_LE(countBox.getMaxX(), static_cast<float>(p.width)) << "and fits the window";
                const engine::Rect buy = worldBox(browser->getBuyItem());
                const engine::Rect choose = worldBox(findItem(browser, WeaponSelectionLayer::kChoose));
                EXPECT_FALSE(buy.intersectsRect(choose)) << "buy and choose do not overlap";
                EXPECT_FALSE(buy.intersectsRect(worldBox(browser->getPurseLabel()))) << "nor buy and the purse";
                EXPECT_GT(countPixels(image, worldBox(browser->getPurseLabel()), dark), 20) << "the purse's digits";
            }
        }
    }
}
