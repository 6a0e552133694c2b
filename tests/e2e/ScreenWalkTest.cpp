// The walk over every screen (the desktop's --walk, which the content sweep runs): every screen of the table is
// built, a played level cuts plates, pauses, visits the armory over the overlay and plays on, and the walk
// ends on the front door; its stops cover every review file, ninja look, weapon, arena, group and mode.
#include "GameHarness.h"
#include "../../host/desktop/DesktopBridgePeer.h"

#include "app/MessageBridge.h"
#include "app/ScreenDirectory.h"
#include "app/ScreenWalk.h"
#include "armory/ArmorySelection.h"
#include "data/Utility.h"
#include "play/GameLayer.h"
#include "play/PauseLayer.h"
#include "screens/LevelSelectionScreen.h"
#include "screens/MainMenuScene.h"
#include "screens/SubjectChoice.h"
#include "study/MistakesLayer.h"
#include "study/StudyRecord.h"
#include "engine/director/Director.h"
#include "engine/scene/Menu.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// Drives a ScreenWalk one frame at a time and judges it from outside. walkToTheEnd steps the game,
// then the walk, then samples the running scene and the shared Utility state into a Seen. Its
// flags latch, since a sighting may be gone again a few frames later. Two tests assert on those
// flags and on what the walk leaves behind; the middle one runs no walk and checks the table of
// stops itself.
struct Seen {
    bool cut = false;
    bool overlay = false;
    bool hubOverPause = false;
    bool playedAfterPause = false;
    bool wrongInMistakes = false;
    bool flagged = false;
    bool practiceDue = false;
    bool quitAsked = false;
};

// Searches two levels only: menus that are direct children of the scene, and their own direct
// children. The cast keeps a matching tag under some other kind of node from counting. The scene
// must not be null.
bool hasItemTagged(engine::Node* scene, int tag)
{
    for (engine::Node* child : scene->getChildren()) {
        if (dynamic_cast<engine::Menu*>(child) != nullptr && child->getChildByTag(tag) != nullptr) return true;
    }
    return false;
}

/// Runs the walk to its end (or the frame budget), noting what a player would have seen.
Seen walkToTheEnd(GameHarness& game, ScreenWalk& walk, const DesktopBridgePeer* peer = nullptr)
{
    Seen seen;
    // Running out of frames ends the loop without a failure, so the callers assert walk.done()
    // themselves.
    for (int frame = 0; frame < 40000 && !walk.done(); ++frame) {
        game.frame();
        walk.afterFrame();
        if (GameLayer* layer = game.layer()) {
            seen.cut = seen.cut || Utility::scoreCount > 0;
            const bool overlay = layer->getChildByTag(Tags::kPauseOverlay) != nullptr;
            // hubOverPause is set further down, so it counts here from a later frame on. That
            // fixes the order: overlay, hub, then play with both the overlay node and the pause
            // flag gone.
            seen.playedAfterPause = seen.playedAfterPause || (seen.hubOverPause && !overlay && !Utility::isPauseScreenOn);
            seen.overlay = seen.overlay || overlay;
        }
        if (auto* hub = GameHarness::running<ArmorySelection>()) {
            // The table also has a stop that opens the hub in mode 2 by itself; the pause flag
            // tells the visit from the overlay apart from that one.
            seen.hubOverPause = seen.hubOverPause || (hub->getMode() == 2 && Utility::isPauseScreenOn);
        }
        engine::Node* scene = engine::Director::getInstance()->getRunningScene();
        if (auto* list = scene ? dynamic_cast<MistakesLayer*>(scene->getChildByTag(MistakesLayer::kTag)) : nullptr) {
            seen.wrongInMistakes = seen.wrongInMistakes || !list->rows().empty();
            // The walk clears its flag again before it ends, so the flag has to be caught while
            // the list is up.
            for (const MistakesLayer::Row& row : list->rows()) seen.flagged = seen.flagged || row.flagged;
        }
        if (GameHarness::running<LevelSelectionScreen>() != nullptr) {
            seen.practiceDue = seen.practiceDue || hasItemTagged(scene, LevelSelectionScreen::kPracticeTag);
        }
        seen.quitAsked = seen.quitAsked || (peer != nullptr && peer->getPrompt() != nullptr);
    }
    return seen;
}

} // namespace

TEST(ScreenWalk, BuildsEveryScreenPlaysPausesAndEndsAtTheFrontDoor)
{
    GameHarness game;
    ScreenWalk walk;
    const Seen seen = walkToTheEnd(game, walk);
    ASSERT_TRUE(walk.done());
    EXPECT_TRUE(seen.cut) << "a played stop cuts right plates";
    EXPECT_TRUE(seen.overlay) << "the pause button opens the overlay";
    EXPECT_TRUE(seen.hubOverPause) << "the overlay's armory pushes the hub over the paused level";
    EXPECT_TRUE(seen.playedAfterPause) << "back from the hub, the overlay closes and play goes on";
    game.frames(2);
    EXPECT_NE(GameHarness::running<MainMenuScene>(), nullptr) << "the walk ends on the front door";

    const std::string report = walk.report();
    // The leading space matters: without it "10 not built" would match as well.
    EXPECT_NE(report.find(" 0 not built"), std::string::npos) << report;
    for (const std::string& name : ScreenDirectory::names()) {
        EXPECT_NE(report.find(" " + name), std::string::npos) << name << " is not in: " << report;
    }
}

TEST(ScreenWalk, CoversEveryReviewEveryLookAndEveryMode)
{
    GameHarness game;
    const std::vector<WalkStop> stops = ScreenDirectory::walk();
    std::set<std::string> reviews;
    std::set<std::pair<std::string, int>> modes;
    std::set<std::string> groups;
    bool won = false;
    bool lost = false;
    int played = 0;
    for (const WalkStop& stop : stops) {
        const ScreenRequest& r = stop.request;
        if (r.name == "AnswersDisplayer") reviews.insert(r.subject + " " + std::to_string(r.level));
        // Mode 0 is left out, so the comparison below covers only the stops that ask for a mode.
        if (r.mode > 0) modes.insert({r.name, r.mode});
        if (r.name == "LevelSelectionScreen") groups.insert(r.subject + " " + std::to_string(r.group));
        if (r.name == "GameOverScreen") (r.won ? won : lost) = true;
        if (stop.play) ++played;
    }
    // The subjects' own level counts: 20 + 0, 7 + 9 and 20 + 5 in this content.
    int total = 0;
    for (const char* subject : {"bio", "physical", "psych"}) {
        ASSERT_TRUE(selectSubject(subject));
        // selectSubject changes the shared totalLevels, so it is read right after each call: 20 +
        // 16 + 25 makes 61 distinct review files.
        total += Utility::totalLevels;
    }
    EXPECT_EQ(static_cast<int>(reviews.size()), total) << "every level's review file";
    EXPECT_EQ(groups.size(), 6u) << "both level groups of each subject";
    EXPECT_TRUE(won && lost) << "both result boards";
    EXPECT_EQ(played, 3) << "a few seconds of play on each subject";
    const std::set<std::pair<std::string, int>> expectedModes = {
        {"Instructions", 1},         {"Instructions", 2},         {"ArmorySelection", 1},     {"ArmorySelection", 2},
        {"WeaponSelectionLayer", 1}, {"WeaponSelectionLayer", 2}, {"WeaponSelectionLayer", 3},
    };
    // Compares whole sets, so an extra mode in the table fails just as a lost one does.
    EXPECT_EQ(modes, expectedModes);

    // Each ninja look with each in-hand weapon, as the profile holds them when the level is built.
    std::set<std::pair<int, int>> loadouts;
    std::set<int> arenas;
    for (const WalkStop& stop : stops) {
        if (stop.request.name != "GameScene" || !stop.prepare) continue;
        stop.prepare();
        // Read back at once, because the next stop's prepare() sets the shared profile anew.
        loadouts.insert({Utility::getChar(), Utility::getWeaponTypeInHand()});
        arenas.insert(Utility::getBg());
    }
    // Pairs in a set count once, so 26 means 26 different combinations, however many level stops
    // there are.
    EXPECT_EQ(loadouts.size(), 2u * 13u);
    EXPECT_EQ(arenas, (std::set<int>{1, 2, 3, 4}));
}

TEST(ScreenWalk, EndsALevelForItsMistakesListShowsPracticeDueAndAsksTheQuitQuestionOnce)
{
    GameHarness game;
    DesktopBridgePeer peer;
    MessageBridge::setPeer(&peer);
    int hostBackKeys = 0;
    // As the desktop delivers the back key: an open quit question is answered no.
    ScreenWalk walk([&] {
        ++hostBackKeys;
        // answerPrompt tells whether a question was open. The first press finds none and goes to
        // the game, which asks whether to quit; the second is used up by the answer no. Hence the
        // two presses expected below.
        if (!peer.answerPrompt(false)) game.headless().backKey();
    });
    const Seen seen = walkToTheEnd(game, walk, &peer);
    ASSERT_TRUE(walk.done());
    EXPECT_TRUE(seen.wrongInMistakes) << "the level ended early lists what it cut wrong";
    EXPECT_TRUE(seen.flagged) << "a flag is set on the list";
    EXPECT_TRUE(StudyRecord::getInstance()->flags().empty()) << "and cleared again: the walk leaves no flag";
    EXPECT_TRUE(seen.practiceDue) << "days on, the questions cut wrong are due on level selection";
    EXPECT_TRUE(seen.quitAsked) << "the front door's back key asks whether to quit";
    EXPECT_EQ(hostBackKeys, 2);
    game.frames(2);
    EXPECT_EQ(peer.getPrompt(), nullptr) << "the second back key answered no";
    EXPECT_NE(GameHarness::running<MainMenuScene>(), nullptr);
    EXPECT_FALSE(engine::Director::getInstance()->isEnded());
    MessageBridge::setPeer(nullptr);
}
