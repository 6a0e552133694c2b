// What a player sees when choosing a level, checked on the three resource profiles: every topic of the table
// fits its button without touching a neighbour, cleared and uncleared buttons look different, the topic text
// is drawn, and both subject screens show their buttons.
#include "GameHarness.h"
#include "ScreenPixels.h"

#include "Fixtures.h"

#include "app/AppEntry.h"
#include "app/ScreenDirectory.h"
#include "data/Utility.h"
#include "screens/LevelSelectionScreen.h"
#include "screens/ScrollLayer.h"
#include "screens/ScrollLayerButton.h"
#include "screens/SelvaneSelectionScreen.h"
#include "screens/SubjectSelectionScreen.h"

#include "engine/director/Director.h"
#include "engine/render/Image.h"
#include "engine/scene/LabelBMFont.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using e2e::Profile;
using e2e::kProfiles;
using e2e::drawn;

std::string named(const Profile& p) { return std::to_string(p.width) + "x" + std::to_string(p.height); }

// Converts two opposite corners to world space and sorts them, so the scale of the node and its
// parents is included and a mirrored node still gives a positive width and height. Two corners are
// enough for upright nodes; one turned by 45 degrees would need all four.
engine::Rect worldBox(engine::Node* node)
{
    const engine::Size size = node->getContentSize();
    const engine::Vec2 a = node->convertToWorldSpace(engine::Vec2(0, 0));
    const engine::Vec2 b = node->convertToWorldSpace(engine::Vec2(size.width, size.height));
    return engine::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y));
}

bool inside(const engine::Rect& inner, const engine::Rect& outer)
{
    return inner.getMinX() >= outer.getMinX() && inner.getMaxX() <= outer.getMaxX() &&
           inner.getMinY() >= outer.getMinY() && inner.getMaxY() <= outer.getMaxY();
}

// The comparisons are strict, so boxes that merely share an edge do not overlap: one from 0 to 10
// and one from 10 to 20 give 10 < 10, which is false.
bool overlap(const engine::Rect& a, const engine::Rect& b)
{
    return a.getMinX() < b.getMaxX() && b.getMinX() < a.getMaxX() && a.getMinY() < b.getMaxY() &&
           b.getMinY() < a.getMaxY();
}

/// Every level of every subject in full: 20 + 20 psychology, 20 biology, 7 + 9 physical sciences levels.
void useFullDatabases(GameHarness& game)
{
    const struct {
        const char* file;
        int normal;
        int bonus;
    } databases[] = {{"db_psych.sqlite", 20, 20}, {"db_bio.sqlite", 20, 0}, {"db_physical.sqlite", 7, 9}};
    for (const auto& d : databases) {
        e2e::putFirstInSearchWith(game, d.file, [&](const std::string& path) {
            // As many level tables are written as the counts promise, 40 for psychology. With
            // fewer tables the pages would be cut short and the topics would no longer add up to
            // 76.
            e2e::writeLevelsDatabase(path, std::make_pair(d.normal, d.bonus), d.normal + d.bonus);
        });
    }
}

LevelSelectionScreen* open(GameHarness& game, const char* subject, int group)
{
    ScreenRequest request;
    request.name = "LevelSelectionScreen";
    request.subject = subject;
    request.group = group;
    std::string error;
    // EXPECT, because ASSERT needs a function that returns nothing. After a failed start the
    // result is null unless a LevelSelectionScreen happens to be running, so callers check it
    // before use.
    EXPECT_TRUE(AppEntry::startScreen(request, error)) << error;
    game.frames(3);
    return GameHarness::running<LevelSelectionScreen>();
}

bool isTopicInk(const engine::Pixel& p) { return p.r < 110 && p.g < 70 && p.b < 40; }

int inkIn(const engine::Image& image, const engine::Rect& box)
{
    int n = 0;
    for (int y = static_cast<int>(box.getMinY()); y < static_cast<int>(box.getMaxY()); ++y) {
        for (int x = static_cast<int>(box.getMinX()); x < static_cast<int>(box.getMaxX()); ++x) {
            // World y counts from the bottom and image rows from the top, hence the flip: in an
            // image 768 high, y = 0 reads row 767. The box has to lie inside the picture, as
            // nothing here clips it.
            n += isTopicInk(image.getPixel(x, image.getHeight() - 1 - y)) ? 1 : 0;
        }
    }
    return n;
}

} // namespace

TEST(LevelSelectionScreens, EveryTopicFitsItsButtonAndNoButtonTouchesAnother)
{
    const struct {
        const char* subject;
        int group;
    } groups[] = {{"psych", 1}, {"psych", 2}, {"bio", 1}, {"physical", 1}, {"physical", 2}};
    for (const Profile& profile : kProfiles) {
        GameHarness game(drawn(profile));
        useFullDatabases(game);
        int topics = 0;
        for (const auto& g : groups) {
            LevelSelectionScreen* screen = open(game, g.subject, g.group);
            ASSERT_NE(screen, nullptr);
            std::vector<engine::Rect> buttons;
            for (engine::Node* child : screen->getScrollLayer()->getChildren()) {
                auto* button = dynamic_cast<ScrollLayerButton*>(child);
                if (button == nullptr) {
                    continue;
                }
                // The level number links the two children: a button tagged 521 stands for level
                // 21, and its topic is the label tagged 222.
                const int level = button->getTag() - LevelSelectionScreen::kButtonTagBase;
                auto* label = dynamic_cast<engine::LabelBMFont*>(
                    screen->getScrollLayer()->getChildByTag(LevelSelectionScreen::kTopicTagBase + level));
                ASSERT_NE(label, nullptr);
                const std::string where = named(profile) + " " + g.subject + " level " + std::to_string(level) +
                                          " \"" + label->getString() + "\"";
                EXPECT_FALSE(label->getString().empty()) << where;
                const engine::Rect box = worldBox(button);
                EXPECT_TRUE(inside(worldBox(label), box)) << where << ": the topic fits its button";
                // A topic may be shrunk to fit its button, but not below 0.5 * 0.75 = 0.375 of the
                // general scale; fitting alone would also pass with tiny text.
                EXPECT_GE(label->getScale(), 0.5f * Utility::getScale() * 0.75f) << where << ": still readable";
                for (const engine::Rect& other : buttons) {
                    EXPECT_FALSE(overlap(box, other)) << where << ": touches a neighbour";
                }
                // Added after the comparison, so a box is not compared with itself and a pair of
                // buttons on one screen is looked at once.
                buttons.push_back(box);
                ++topics;
            }
        }
        // 20 + 20 + 20 + 7 + 9 levels. Without this count the loops above would also pass on
        // screens that show no buttons.
        EXPECT_EQ(topics, 76) << named(profile);
    }
}

TEST(LevelSelectionScreens, ClearedAndUnclearedButtonsDifferAndTheirTopicsAreDrawn)
{
    for (const Profile& profile : kProfiles) {
        GameHarness game(drawn(profile));
        useFullDatabases(game);
        Utility::setLevelClearState(true, 1);
        Utility::setLevelClearState(true, 6);
        LevelSelectionScreen* screen = open(game, "psych", 1);
        ASSERT_NE(screen, nullptr);
        // This one picture serves the checks below. They read it at positions asked from the live
        // nodes, so no frame that moves the nodes may run in between.
        const engine::Image image = game.screenshot();
        auto pixelAt = [&](int tag) {
            engine::Node* button = screen->getScrollLayer()->getChildByTag(tag);
            const engine::Rect box = worldBox(button);
            // The frame of the picture, just inside its left edge at mid height.
            return image.getPixel(static_cast<int>(box.getMinX() + 0.04f * box.size.width),
                                  image.getHeight() - 1 - static_cast<int>(box.getMidY()));
        };
        const engine::Pixel cleared = pixelAt(501);
        const engine::Pixel plain = pixelAt(502);
        // The differences in green and red are added up, so a change in either can carry the sum
        // past 40; blue is left out.
        EXPECT_GT(std::abs(cleared.g - plain.g) + std::abs(cleared.r - plain.r), 40)
            << named(profile) << ": levelGreen.png and level.png look different";
        // An exact comparison works because levels 1 and 6 are both cleared and are read at the
        // same relative point of their buttons.
        EXPECT_EQ(pixelAt(506).g, cleared.g) << named(profile);
        // Level 1 is cleared and level 2 is not, so the topic is checked on both pictures; 20 is
        // the last level of the page.
        for (int level : {1, 2, 20}) {
            engine::Node* label = screen->getScrollLayer()->getChildByTag(LevelSelectionScreen::kTopicTagBase + level);
            EXPECT_GT(inkIn(image, worldBox(label)), 60) << named(profile) << " level " << level << ": topic drawn";
        }
        if (profile.width == 1024) {
            image.savePNG("LevelSelectionScreens-levels.png");
        }
    }
}

TEST(LevelSelectionScreens, BothSubjectScreensShowTheirButtonsOnScreen)
{
    for (const Profile& profile : kProfiles) {
        for (const char* name : {"SelvaneSelectionScreen", "SubjectSelectionScreen"}) {
            GameHarness game(drawn(profile));
            ScreenRequest request;
            request.name = name;
            request.subject = "psych";
            std::string error;
            ASSERT_TRUE(AppEntry::startScreen(request, error)) << error;
            game.frames(3);
            const std::vector<int> tags =
                std::string(name) == "SelvaneSelectionScreen"
                    ? std::vector<int>{SelvaneSelectionScreen::kBack, SelvaneSelectionScreen::kBiology,
                                       SelvaneSelectionScreen::kPhysical, SelvaneSelectionScreen::kPsychology}
                    : std::vector<int>{SubjectSelectionScreen::kBack, SubjectSelectionScreen::kUpperGroup,
                                       SubjectSelectionScreen::kLowerGroup};
            // A button passes if it lies wholly within the profile's width and height; world
            // coordinates are taken as pixels here, as they are in inkIn.
            const engine::Rect window(0, 0, static_cast<float>(profile.width), static_cast<float>(profile.height));
            std::vector<engine::Rect> seen;
            for (int tag : tags) {
                engine::Node* item = GameHarness::findByTag(tag);
                ASSERT_NE(item, nullptr) << name << " " << tag;
                const engine::Rect box = worldBox(item);
                EXPECT_TRUE(inside(box, window)) << named(profile) << " " << name << " " << tag;
                for (const engine::Rect& other : seen) {
                    EXPECT_FALSE(overlap(box, other)) << named(profile) << " " << name << " " << tag;
                }
                seen.push_back(box);
            }
            // Saved for one profile, as a picture to look at; no check depends on it.
            if (profile.width == 960) {
                game.screenshot().savePNG(std::string("LevelSelectionScreens-") + name + ".png");
            }
        }
    }
}
