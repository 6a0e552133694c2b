// The front door and the set-up chain through real touches: a new player's walk from play to a question and
// the next launch, the terms agreed and refused, the gender and arena screens, settings, the main menu's
// buttons and switches, and the back key's quit question.
#include "FrontDoorHelpers.h"

#include "../../host/desktop/DesktopBridgePeer.h"

#include "data/Utility.h"
#include "play/GameScene.h"
#include "screens/ArenaSelectionScreen.h"
#include "screens/GenderSelectionScreen.h"
#include "screens/Instructions.h"
#include "screens/LevelSelectionScreen.h"
#include "screens/LicenceAgreement.h"
#include "screens/MainMenuLayer.h"
#include "screens/MainMenuScene.h"
#include "screens/ScrollLayer_Instruction.h"
#include "screens/SelvaneSelectionScreen.h"
#include "screens/SettingScreen.h"
#include "screens/SubjectSelectionScreen.h"

#include "engine/audio/AudioEngine.h"
#include "engine/director/Director.h"
#include "engine/director/TransitionScene.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/MenuItemToggle.h"
#include "engine/scene/Sprite.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

using front_door::fadingTo;
using front_door::RecordingPeer;
using front_door::startScreen;

namespace {

// Fetched anew on each call, so no test keeps a store pointer across relaunch(), which resets
// UserDefault.
engine::UserDefault* store()
{
    return engine::UserDefault::getInstance();
}

// Null whenever the running scene is something else. That includes a fade, when the running scene
// is the TransitionScene and not yet the menu, so a non-null result also shows that the change to
// the menu is complete.
MainMenuLayer* menuLayer()
{
    auto* scene = GameHarness::running<MainMenuScene>();
    return scene != nullptr ? scene->getLayer() : nullptr;
}

} // namespace

TEST(FrontDoor, ANewPlayerWalksFromPlayToAQuestionAndTheNextLaunchSkipsTheTermsAndTheInstructions)
{
    // The default options name no data directory, so the profile starts empty in a temporary one,
    // as for a new player.
    GameHarness game;
    game.frames(2);
    ASSERT_NE(menuLayer(), nullptr) << "the first scene is the front door";
    // A missing key reads as the default passed in, so this holds for a flag never written as well
    // as for one stored as false.
    EXPECT_FALSE(store()->getBoolForKey("LicenseAgree", false));

    // Play leads to the terms only while LicenseAgree is unset. The same tap after the relaunch
    // below goes straight to the gender screen.
    ASSERT_TRUE(game.tapTag(MainMenuLayer::kPlay));
    auto* terms = GameHarness::running<LicenceAgreement>();
    ASSERT_NE(terms, nullptr);
    // The text starts at its top; a drag moves it.
    engine::ScrollView* view = terms->getScrollView();
    // At the top the container hangs below the view, so the offset is negative: a view 400 high
    // over a text 1000 high starts at 400 - 1000 = -600. Reading on raises the offset.
    const float top = view->getContentOffset().y;
    EXPECT_FLOAT_EQ(top, view->getViewSize().height - view->getContainerSize().height);
    const engine::Rect rect = view->getViewRect();
    // The finger travels 200 points upward, well over the 50 points of movement asked for below.
    game.headless().swipe(
        engine::Vec2(rect.getMidX(), rect.getMidY() - 100), engine::Vec2(rect.getMidX(), rect.getMidY() + 100), 8);
    EXPECT_GT(view->getContentOffset().y, top + 50) << "the finger drags the text up";
    // The tick boxes have to be brought into reach first. tapTag() looks at the visible flag, not
    // at clipping, so it would also tap the centre of a box that is still scrolled out of the
    // view.
    front_door::dragTermsToTheEnd(game, terms);
    ASSERT_TRUE(game.tapTag(LicenceAgreement::kAgree));
    EXPECT_TRUE(terms->getAgreeTick()->isVisible());
    EXPECT_FALSE(terms->getDisagreeTick()->isVisible());
    // Stored by the tap itself: the flag is already set while the fade to the next screen is still
    // running.
    EXPECT_TRUE(store()->getBoolForKey("LicenseAgree", false));
    EXPECT_NE(dynamic_cast<GenderSelectionScreen*>(fadingTo()), nullptr) << "a fade to the gender screen";
    // The tap ran two frames after the release, so these 60 bring the total to 62 frames, just
    // past the end of a fade of 1 s.
    game.frames(60);

    auto* gender = GameHarness::running<GenderSelectionScreen>();
    ASSERT_NE(gender, nullptr);
    EXPECT_TRUE(gender->getMaleItem()->isSelected()) << "the first-run look is shown selected";
    EXPECT_FALSE(gender->getFemaleItem()->isSelected());
    // A true result only says that the item was found and touched. The stored value and the next
    // screen show that it reacted.
    ASSERT_TRUE(game.tapTag(GenderSelectionScreen::kMale));
    EXPECT_EQ(Utility::getChar(), 1);

    // running() gives null during a transition, so finding the arena screen right after the tap
    // also shows that this change has no fade.
    auto* arena = GameHarness::running<ArenaSelectionScreen>();
    ASSERT_NE(arena, nullptr);
    EXPECT_TRUE(arena->getArenaItem(1)->isSelected());
    // The arena tags are consecutive and the stored number counts from 1, so kArena1 + 2 is the
    // third arena and stores 3.
    ASSERT_TRUE(game.tapTag(ArenaSelectionScreen::kArena1 + 2));
    EXPECT_EQ(Utility::getBg(), 3);

    ASSERT_TRUE(front_door::leftTheArena());
    front_door::onToTheSubjects(game);
    ASSERT_NE(GameHarness::running<SelvaneSelectionScreen>(), nullptr);
    ASSERT_TRUE(game.tapTag(SelvaneSelectionScreen::kPsychology));
    ASSERT_NE(GameHarness::running<SubjectSelectionScreen>(), nullptr);
    ASSERT_TRUE(game.tapTag(SubjectSelectionScreen::kUpperGroup));
    ASSERT_NE(GameHarness::running<LevelSelectionScreen>(), nullptr);
    // Level tags count from the base, so base + 1 is level 1.
    ASSERT_TRUE(game.tapTag(LevelSelectionScreen::kButtonTagBase + 1));

    auto* instructions = GameHarness::running<Instructions>();
    ASSERT_NE(instructions, nullptr);
    // Coming from a level choice gives mode 2, where Done starts the game. The menu's help button
    // opens mode 1, where Done returns to the main menu.
    EXPECT_EQ(instructions->getMode(), 2);
    EXPECT_EQ(GameHarness::findByTag(Instructions::kBack), nullptr) << "no back button in mode 2";
    ASSERT_TRUE(game.tapTag(Instructions::kNext));
    // Time for the page to slide into place before the next tap. The pages count from 1, so two
    // taps on the arrow go from 1 to 2 to 3.
    game.frames(10);
    ASSERT_TRUE(game.tapTag(Instructions::kNext));
    game.frames(10);
    EXPECT_EQ(instructions->getScrollLayer()->getCurrentPage(), 3);
    ASSERT_TRUE(game.tapTag(Instructions::kDone));
    ASSERT_NE(GameHarness::running<GameScene>(), nullptr);
    game.frames(60);

    // The next run of the game on the same data directory.
    game.relaunch();
    game.frames(2);
    ASSERT_NE(menuLayer(), nullptr);
    ASSERT_TRUE(game.tapTag(MainMenuLayer::kPlay));
    ASSERT_NE(GameHarness::running<GenderSelectionScreen>(), nullptr) << "the terms were agreed to once";
    EXPECT_EQ(Utility::getBg(), 3) << "the arena chosen last time";
    // The other look than in the first run, so the 2 read back below cannot be left over from the
    // earlier choice of 1.
    ASSERT_TRUE(game.tapTag(GenderSelectionScreen::kFemale));
    EXPECT_EQ(Utility::getChar(), 2);
    ASSERT_TRUE(game.tapTag(ArenaSelectionScreen::kArena1 + 2));
    front_door::onToTheSubjects(game);
    ASSERT_TRUE(game.tapTag(SelvaneSelectionScreen::kPsychology));
    ASSERT_TRUE(game.tapTag(SubjectSelectionScreen::kUpperGroup));
    // The same subject, group and level as in the first run. Only that combination is known to
    // have shown its instructions, so another choice here could stop at the Instructions screen
    // instead.
    ASSERT_TRUE(game.tapTag(LevelSelectionScreen::kButtonTagBase + 1));
    EXPECT_NE(GameHarness::running<GameScene>(), nullptr) << "level 1 plays at once: its instructions were shown";
}

TEST(FrontDoor, DisagreeingLeavesTheFlagUnsetAndPlayOpensTheTermsAgain)
{
    GameHarness game;
    game.frames(2);
    ASSERT_TRUE(game.tapTag(MainMenuLayer::kPlay));
    auto* terms = GameHarness::running<LicenceAgreement>();
    ASSERT_NE(terms, nullptr);
    front_door::dragTermsToTheEnd(game, terms);
    ASSERT_TRUE(game.tapTag(LicenceAgreement::kDisagree));
    EXPECT_TRUE(terms->getDisagreeTick()->isVisible());
    EXPECT_FALSE(terms->getAgreeTick()->isVisible());
    EXPECT_NE(dynamic_cast<MainMenuScene*>(fadingTo()), nullptr);
    // With the two frames after the release this is frame 32, about 0.53 s. A fade of half a
    // second, like those of the back keys, would be over by now, so a transition still running
    // tells the two lengths apart.
    game.frames(30);
    EXPECT_NE(dynamic_cast<engine::TransitionScene*>(GameHarness::runningScene()), nullptr) << "a 1 s fade";
    // Now 64 frames after the release, about 1.07 s, so the fade of 1 s has ended.
    game.frames(32);
    ASSERT_NE(menuLayer(), nullptr);
    EXPECT_FALSE(store()->getBoolForKey("LicenseAgree", false));
    ASSERT_TRUE(game.tapTag(MainMenuLayer::kPlay));
    EXPECT_NE(GameHarness::running<LicenceAgreement>(), nullptr);
    // The terms take no back key.
    game.headless().backKey();
    // 40 frames are about 0.67 s. A fade of 0.5 s would have arrived elsewhere by then and a
    // longer one would still be the running scene, so either would make the next check fail.
    game.frames(40);
    EXPECT_NE(GameHarness::running<LicenceAgreement>(), nullptr);
}

TEST(FrontDoor, ASecondTapOnAgreeDuringTheFadeStoresTheFlagAgainAndTheGameEndsOnOneGenderScreen)
{
    GameHarness game;
    game.frames(2);
    ASSERT_TRUE(game.tapTag(MainMenuLayer::kPlay));
    auto* terms = GameHarness::running<LicenceAgreement>();
    ASSERT_NE(terms, nullptr);
    front_door::dragTermsToTheEnd(game, terms);
    engine::Node* box = GameHarness::findByTag(LicenceAgreement::kAgree);
    ASSERT_NE(box, nullptr);
    // The point is worked out before the first tap, because findByTag() searches the running
    // scene, and during the fade that is the transition. The second tap reuses the same point.
    const engine::Vec2 at = GameHarness::centreOf(box);
    game.tap(at);
    engine::Node* first = fadingTo();
    ASSERT_NE(dynamic_cast<GenderSelectionScreen*>(first), nullptr);
    // 22 frames after the release of the first tap, well inside the fade of 60.
    game.frames(20);
    // The player unsets the flag behind the game's back, then taps again on the screen that is leaving.
    store()->setBoolForKey("LicenseAgree", false);
    game.tap(at);
    // The flag was cleared between the two taps, so only the second one can have set it.
    EXPECT_TRUE(store()->getBoolForKey("LicenseAgree", false)) << "the second tap stores the flag again";
    // The pointers are compared, not the types: a second gender screen built by the second tap
    // would have the right type but another address.
    EXPECT_EQ(fadingTo(), first) << "the first fade goes on; no second change starts";
    game.frames(60);
    EXPECT_EQ(GameHarness::runningScene(), first);
    // One scene on the director's stack means that the terms were replaced and not left
    // underneath.
    EXPECT_EQ(engine::Director::getInstance()->getSceneCount(), 1u);
    // A further second gives a change that was merely delayed the time to show itself.
    game.frames(60);
    EXPECT_EQ(GameHarness::runningScene(), first) << "and nothing follows it";
}

TEST(FrontDoor, TheStoredLookAndArenaShowSelectedAndValuesOutsideTheirRangeSelectNothing)
{
    GameHarness game;
    struct Case {
        int stored;
        bool male;
        bool female;
    };
    // The valid looks are 1 and 2. The other values sit just outside on both sides, with -1 for a
    // negative one, and must leave both items unselected.
    for (const Case& c : { Case { 1, true, false }, Case { 2, false, true }, Case { 0, false, false },
             Case { 3, false, false }, Case { -1, false, false } }) {
        Utility::setChar(c.stored);
        // The value is stored before the screen starts, since the selection under test is the one
        // the screen opens with.
        startScreen(game, "GenderSelectionScreen");
        auto* gender = GameHarness::running<GenderSelectionScreen>();
        ASSERT_NE(gender, nullptr);
        EXPECT_EQ(gender->getMaleItem()->isSelected(), c.male) << "stored look " << c.stored;
        EXPECT_EQ(gender->getFemaleItem()->isSelected(), c.female) << "stored look " << c.stored;
    }
    for (int stored : { 1, 2, 3, 4, 0, 5, 9 }) {
        Utility::setBg(stored);
        startScreen(game, "ArenaSelectionScreen");
        auto* arena = GameHarness::running<ArenaSelectionScreen>();
        ASSERT_NE(arena, nullptr);
        for (int n = 1; n <= 4; ++n) {
            // With 3 stored only n = 3 may be selected. With 0, 5 or 9 stored the comparison is
            // false for each n from 1 to 4, so none may be.
            EXPECT_EQ(arena->getArenaItem(n)->isSelected(), n == stored)
                << "stored arena " << stored << ", arena " << n;
        }
    }
}

TEST(FrontDoor, PickingALookOrAnArenaStoresItEvenWhenAlreadyChosenAndMovesOn)
{
    GameHarness game;
    Utility::setChar(2);
    startScreen(game, "GenderSelectionScreen");
    ASSERT_NE(GameHarness::running<GenderSelectionScreen>(), nullptr);
    // Female is already selected here, so the stored 2 would read the same without a tap. Arriving
    // at the arena screen is what shows that the tap was taken.
    ASSERT_TRUE(game.tapTag(GenderSelectionScreen::kFemale));
    EXPECT_EQ(Utility::getChar(), 2);
    EXPECT_NE(GameHarness::running<ArenaSelectionScreen>(), nullptr);

    // Cleared before the arena screen is started again, so that the true value found below has to
    // come from building that screen.
    store()->setBoolForKey("com.bg3", false);
    Utility::setBg(4);
    startScreen(game, "ArenaSelectionScreen");
    EXPECT_TRUE(store()->getBoolForKey("com.bg3", false)) << "building the screen grants the arenas again";
    ASSERT_TRUE(game.tapTag(ArenaSelectionScreen::kArena4));
    EXPECT_EQ(Utility::getBg(), 4);
    EXPECT_TRUE(front_door::leftTheArena());
}

TEST(FrontDoor, BackButtonsChangeAtOnceAndBackKeysFadeForHalfASecond)
{
    struct Case {
        const char* screen;
        int backTag;
        const char* expected;
    };
    const Case cases[] = {
        { "GenderSelectionScreen", GenderSelectionScreen::kBack, "MainMenuScene" },
        { "ArenaSelectionScreen", ArenaSelectionScreen::kBack, "GenderSelectionScreen" },
        { "SettingScreen", SettingScreen::kClose, "MainMenuScene" },
        { "Instructions", Instructions::kBack, "MainMenuScene" },
    };
    // Every name other than MainMenuScene is tested as the gender screen, so a row with a third
    // destination needs a branch of its own. A null node gives false, which makes a missing fade
    // fail the check.
    auto isExpected = [](engine::Node* node, const std::string& name) {
        if (name == "MainMenuScene")
            return dynamic_cast<MainMenuScene*>(node) != nullptr;
        return dynamic_cast<GenderSelectionScreen*>(node) != nullptr;
    };
    for (const Case& c : cases) {
        // A new harness for each row, so that no stored value or scene carries over from the row
        // before.
        GameHarness game;
        // The 1 matters for Instructions: it opens in mode 1, because mode 2 has no back button to
        // tap.
        startScreen(game, c.screen, 1);
        ASSERT_TRUE(game.tapTag(c.backTag)) << c.screen;
        // Only two frames have run since the release, far too few for a fade, so the expected
        // scene can be running only if it was swapped in directly.
        EXPECT_TRUE(isExpected(GameHarness::runningScene(), c.expected)) << c.screen << ": at once, no fade";

        startScreen(game, c.screen, 1);
        game.headless().backKey();
        // This frame lets the back key take effect. With the 28 below it makes 29 frames, or 0.483
        // s, just short of the half second. Three more make 32, or 0.533 s, just past it. Changing
        // either count loosens the bounds on the fade's length.
        game.frames(1);
        EXPECT_TRUE(isExpected(fadingTo(), c.expected)) << c.screen << ": the back key fades";
        game.frames(28);
        EXPECT_NE(fadingTo(), nullptr) << c.screen << ": still fading after 29 frames";
        game.frames(3);
        EXPECT_TRUE(isExpected(GameHarness::runningScene(), c.expected)) << c.screen << ": done after 0.5 s";
    }
}

TEST(FrontDoor, TheMenuGrantsEverythingAndItsButtonsOpenTheirScreensAndPages)
{
    GameHarness game;
    RecordingPeer peer;
    game.frames(2);
    // Nothing has been tapped and the profile started empty, so these keys were written by showing
    // the menu.
    for (const char* key : { "com.bg2", "com.bg3", "com.bg4", "all_masks_weapons_purchased" }) {
        EXPECT_TRUE(store()->getBoolForKey(key, false)) << key;
    }
    // Both formats for 0 to 10 give 22 keys, from mask_no_0 to weapon_no_10.
    for (int m = 0; m <= 10; ++m) {
        for (const char* format : { "mask_no_%d", "weapon_no_%d" }) {
            // The longest key, weapon_no_10, takes 12 characters and the terminator, so 32 leaves
            // room.
            char key[32];
            std::snprintf(key, sizeof key, format, m);
            EXPECT_TRUE(store()->getBoolForKey(key, false)) << key;
        }
    }

    struct Page {
        int tag;
        const char* address;
    };
    for (const Page& page :
        { Page { MainMenuLayer::kYoutube, "youtube" }, Page { MainMenuLayer::kFacebook, "facebook" },
            Page { MainMenuLayer::kTwitter, "twitter" }, Page { MainMenuLayer::kPinterest, "pinterest" } }) {
        // Cleared before each tap, so the single message expected below belongs to this button
        // alone.
        peer.messages.clear();
        ASSERT_TRUE(game.tapTag(page.tag)) << page.address;
        const auto sent = peer.named("openThisURL");
        ASSERT_EQ(sent.size(), 1u) << page.address;
        // Only the site's name is looked for, so the rest of the address may change without
        // breaking the test.
        EXPECT_NE(sent[0]["calling_method_params"]["theURL"].get<std::string>().find(page.address), std::string::npos);
        EXPECT_EQ(sent[0]["calling_method_params"].size(), 1u) << "the menu sends the address only";
    }
    peer.messages.clear();
    ASSERT_TRUE(game.tapTag(MainMenuLayer::kLeaderboard));
    ASSERT_EQ(peer.named("leaderBoardController").size(), 1u);
    EXPECT_FALSE(peer.named("leaderBoardController")[0].contains("calling_method_params"));

    ASSERT_TRUE(game.tapTag(MainMenuLayer::kHelp));
    auto* help = GameHarness::running<Instructions>();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->getMode(), 1);
    EXPECT_NE(GameHarness::findByTag(Instructions::kBack), nullptr);

    // Help has replaced the menu, so the menu is started again to reach its settings button.
    startScreen(game, "MainMenuScene");
    ASSERT_TRUE(game.tapTag(MainMenuLayer::kSettings));
    EXPECT_NE(GameHarness::running<SettingScreen>(), nullptr);
    peer.messages.clear();
    // A score of zero must still be sent, and as text: the parameter is the string 0, not a number
    // and not left out.
    Utility::scoreCount = 0;
    ASSERT_TRUE(game.tapTag(SettingScreen::kFacebook));
    ASSERT_EQ(peer.named("openThisURL").size(), 1u);
    EXPECT_EQ(peer.named("openThisURL")[0]["calling_method_params"]["CurrentScore"], "0");
    Utility::scoreCount = 17;
    ASSERT_TRUE(game.tapTag(SettingScreen::kTwitter));
    // The messages were not cleared after the Facebook tap, so this one is the second, at index 1.
    EXPECT_EQ(peer.named("openThisURL")[1]["calling_method_params"]["CurrentScore"], "17");
    ASSERT_TRUE(game.tapTag(SettingScreen::kLeaderboard));
    EXPECT_EQ(peer.named("leaderBoardController").size(), 1u);
}

TEST(FrontDoor, WithMusicOffTheMenuShowsItAndOneTapTurnsTheMusicOnAtFullVolume)
{
    GameHarness game;
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    for (const char* screen : { "MainMenuScene", "SettingScreen" }) {
        // The flag and the volume are both switched off before the screen starts, because the
        // first check is about the state in which the toggle opens.
        Utility::setBGMusicPlaying(false);
        audio->setBackgroundMusicVolume(0.0f);
        startScreen(game, screen);
        engine::MenuItemToggle* music = nullptr;
        int tag = 0;
        // The two screens offer the toggle through different classes, so the one that is running
        // decides where the toggle and its tag come from. If neither is running, music stays null
        // and the assertion below stops the test.
        if (auto* scene = GameHarness::running<MainMenuScene>()) {
            music = scene->getLayer()->getMusicToggle();
            tag = MainMenuLayer::kMusicToggle;
        } else if (auto* settings = GameHarness::running<SettingScreen>()) {
            music = settings->getMusicToggle();
            tag = SettingScreen::kMusicToggle;
        }
        ASSERT_NE(music, nullptr) << screen;
        EXPECT_EQ(music->getSelectedIndex(), 1u) << screen << " opens showing SoundOff.png";
        ASSERT_TRUE(game.tapTag(tag)) << screen;
        // Index 0 shows the sound on and index 1 shows it off. The tap has to move the picture,
        // the stored setting and the volume together.
        EXPECT_EQ(music->getSelectedIndex(), 0u) << screen;
        EXPECT_TRUE(Utility::getBGMusicPlaying()) << screen;
        EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), 1.0f) << screen;
        ASSERT_TRUE(game.tapTag(tag)) << screen;
        EXPECT_FALSE(Utility::getBGMusicPlaying()) << screen;
        EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), 0.0f) << screen;
    }
}

TEST(FrontDoor, TwoBackKeysOnTheMenuRegisterTwiceAndTheFirstAnswerEndsTheGame)
{
    GameHarness game;
    DesktopBridgePeer peer;
    MessageBridge::setPeer(&peer);
    game.frames(2);
    ASSERT_NE(menuLayer(), nullptr);
    // Both presses come before the next frame, so the second arrives before the first has led to
    // an answer.
    game.headless().backKey();
    game.headless().backKey();
    game.frame();
    // Each press registers with the bridge, yet only one question is put up: two registrations,
    // one prompt.
    EXPECT_EQ(MessageBridge::registrationCount(), 2u);
    ASSERT_NE(peer.getPrompt(), nullptr) << "the desktop asks over the menu, once";
    // The menu under the question takes no finger.
    ASSERT_TRUE(game.tapTag(MainMenuLayer::kPlay));
    // The tap above returned true because the Play button is still there and visible. On this
    // empty profile a Play that reacted would have opened the terms, so a menu still running shows
    // that the question kept the touch.
    EXPECT_NE(menuLayer(), nullptr);
    EXPECT_FALSE(engine::Director::getInstance()->isEnded());

    // tapTag() searches the running scene's tree, so finding this button also shows that the
    // question hangs in the menu's scene.
    ASSERT_TRUE(game.tapTag(QuitPrompt::kYes));
    EXPECT_EQ(peer.getPrompt(), nullptr);
    game.frames(2);
    EXPECT_TRUE(engine::Director::getInstance()->isEnded());
    EXPECT_EQ(MessageBridge::registrationCount(), 0u) << "the first answer removes the group";
    // The bridge holds the address of a local object, so it has to let go before the peer goes out
    // of scope.
    MessageBridge::setPeer(nullptr);
}

TEST(FrontDoor, NoToTheQuitQuestionKeepsTheMenuRunning)
{
    GameHarness game;
    DesktopBridgePeer peer;
    MessageBridge::setPeer(&peer);
    game.frames(2);
    game.headless().backKey();
    game.frame();
    ASSERT_TRUE(game.tapTag(QuitPrompt::kNo));
    // Gives a quit that was wrongly started the time to end the director before the check.
    game.frames(3);
    EXPECT_FALSE(engine::Director::getInstance()->isEnded());
    EXPECT_EQ(peer.getPrompt(), nullptr);
    ASSERT_TRUE(game.tapTag(MainMenuLayer::kPlay)) << "the menu takes fingers again";
    EXPECT_NE(GameHarness::running<LicenceAgreement>(), nullptr);
    MessageBridge::setPeer(nullptr);
}

TEST(FrontDoor, TheInstructionArrowsFollowThePageAndDoneWorksOnlyOnTheLast)
{
    GameHarness game;
    // Mode 1, the help opened from the menu, so Done is expected to lead back there.
    startScreen(game, "Instructions", 1);
    auto* help = GameHarness::running<Instructions>();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->getNextItem()->isVisible());
    EXPECT_FALSE(help->getDoneItem()->isVisible());
    // Done does nothing before page 3, even when pressed where it sits.
    help->menuCallback(help->getDoneItem());
    // The callback was called directly because Done is hidden on page 1 and tapTag() finds only
    // visible nodes. These frames let a scene change take effect if one had been asked for.
    game.frames(2);
    EXPECT_EQ(GameHarness::running<Instructions>(), help);

    ASSERT_TRUE(game.tapTag(Instructions::kNext));
    game.frames(10);
    EXPECT_EQ(help->getScrollLayer()->getCurrentPage(), 2);
    ASSERT_TRUE(game.tapTag(Instructions::kNext));
    game.frames(10);
    EXPECT_EQ(help->getScrollLayer()->getCurrentPage(), 3);
    EXPECT_FALSE(help->getNextItem()->isVisible());
    EXPECT_TRUE(help->getDoneItem()->isVisible());
    // Done takes the arrow's exact place, so on the last page the same spot ends the instructions
    // instead of turning the page.
    EXPECT_EQ(help->getDoneItem()->getPosition(), help->getNextItem()->getPosition());

    // A swipe back to page 2 brings the next arrow back.
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    // The finger moves right across half the window's width, which turns back one page.
    game.headless().swipe(
        engine::Vec2(0.3f * win.width, 0.5f * win.height), engine::Vec2(0.8f * win.width, 0.5f * win.height), 8);
    game.frames(20);
    EXPECT_EQ(help->getScrollLayer()->getCurrentPage(), 2);
    EXPECT_TRUE(help->getNextItem()->isVisible());
    EXPECT_FALSE(help->getDoneItem()->isVisible());

    ASSERT_TRUE(game.tapTag(Instructions::kNext));
    game.frames(10);
    ASSERT_TRUE(game.tapTag(Instructions::kDone));
    EXPECT_NE(menuLayer(), nullptr) << "mode 1 ends on the main menu";

    // Mode 2: the back key still leads to the main menu.
    startScreen(game, "Instructions", 2);
    game.headless().backKey();
    // 35 frames are about 0.58 s, enough for the back key's half-second fade to end. Before that
    // menuLayer() would still be null.
    game.frames(35);
    EXPECT_NE(menuLayer(), nullptr);
}
