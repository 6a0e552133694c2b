// The front door on bad content: a terms file missing, empty, with a gap in its keys or a value that is not a
// string, and a picture missing on each screen of the set-up chain. Each screen still works, and the log names
// the file in one line.
#include "FrontDoorHelpers.h"

#include "Fixtures.h"

#include "../../host/desktop/DesktopBridgePeer.h"

#include "screens/ArenaSelectionScreen.h"
#include "screens/GenderSelectionScreen.h"
#include "screens/Instructions.h"
#include "screens/LicenceAgreement.h"
#include "screens/MainMenuLayer.h"
#include "screens/MainMenuScene.h"
#include "screens/SettingScreen.h"

#include "engine/base/Log.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/LabelBMFont.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using front_door::fadingTo;
using front_door::startScreen;

namespace {

// Starts the set-up screens on terms files and pictures that are missing or malformed, and checks
// that the player can still get on and that the log reports the trouble once. The two table-driven
// tests build a new harness for each row, change the content, begin a LogCapture and only then
// start the screen. They count the warnings before the player acts, so the count covers the
// screen's own loading and not the screen that follows. The last test does the same for the quit
// prompt, which the back key opens.
std::vector<std::string> paragraphTexts(LicenceAgreement* terms)
{
    std::vector<std::string> texts;
    for (engine::LabelBMFont* label : terms->getParagraphs()) {
        texts.push_back(label->getString());
    }
    return texts;
}

/// The terms still let the player agree: the box is there and leads on to the gender screen.
void expectAgreeWorks(GameHarness& game, LicenceAgreement* terms, const std::string& what)
{
    // The box is pressed only after the terms have been dragged to their end, where it comes into
    // reach below the paragraphs.
    front_door::dragTermsToTheEnd(game, terms);
    ASSERT_TRUE(game.tapTag(LicenceAgreement::kAgree)) << what;
    // The default of false means that a choice never stored counts as not agreed.
    EXPECT_TRUE(engine::UserDefault::getInstance()->getBoolForKey("LicenseAgree", false)) << what;
    // Right after the tap the change of screen is still under way, so the check looks at the scene
    // being faded to, not at the running one.
    EXPECT_NE(dynamic_cast<GenderSelectionScreen*>(fadingTo()), nullptr) << what;
}

} // namespace

TEST(FrontDoorBadContent, TheRealTermsShowEveryParagraphInKeyOrder)
{
    GameHarness game;
    startScreen(game, "LicenceAgreement");
    auto* terms = GameHarness::running<LicenceAgreement>();
    ASSERT_NE(terms, nullptr);
    const std::vector<std::string> texts = paragraphTexts(terms);
    // Ten or more paragraphs make the order check meaningful: sorted as text, item10 would come
    // before item2.
    ASSERT_GE(texts.size(), 10u);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // rfind with position 0 matches only at the start of the text, so the paragraph at index 9
        // must begin with "10. ".
        EXPECT_EQ(texts[i].rfind(std::to_string(i + 1) + ". ", 0), 0u) << texts[i];
    }
}

TEST(FrontDoorBadContent, BrokenTermsFilesShowWhatTheyCanAndLogOneLine)
{
    const std::string s1 = "<key>item1</key><string>First.</string>";
    // One terms file and what must come of it: the paragraphs shown, in order, and a part of the
    // single warning, or null where no warning may appear.
    struct Case {
        const char* what;
        const char* content; // null: the file is missing
        std::vector<std::string> shown;
        const char* logged;
    };
    // Reading stops at the first missing key: without item3, item4 is not shown although it is
    // there.
    const std::string gap = s1 + "<key>item2</key><string>Second.</string><key>item4</key><string>Fourth.</string>";
    // A value of the wrong type is skipped, not taken as the end, so item3 still follows item1.
    const std::string number = s1 + "<key>item2</key><integer>7</integer><key>item3</key><string>Third.</string>";
    const std::string nested = s1 + "<key>item2</key><dict/><key>item3</key><string>Third.</string>";
    // The order within the file doesn't count, because paragraphs come in the order of their key
    // numbers.
    const std::string reversed = "<key>item2</key><string>Second.</string>" + s1;
    // The cases keep only the pointers from c_str(), so these strings need names and must outlive
    // the table.
    const std::string gapText = e2e::plistDictionary(gap);
    const std::string numberText = e2e::plistDictionary(number);
    const std::string nestedText = e2e::plistDictionary(nested);
    const std::string reversedText = e2e::plistDictionary(reversed);
    const std::string emptyDict = e2e::plistDictionary("");
    const Case cases[] = {
        { "missing", nullptr, {}, "termsPlist.plist" },
        { "an empty file", "", {}, "termsPlist.plist" },
        { "an empty dictionary", emptyDict.c_str(), {}, "holds no paragraphs" },
        { "a gap in the keys", gapText.c_str(), { "First.", "Second." }, "no item3" },
        { "a number", numberText.c_str(), { "First.", "Third." }, "item2 is an integer" },
        { "a dictionary", nestedText.c_str(), { "First.", "Third." }, "item2 is a dictionary" },
        { "keys out of order", reversedText.c_str(), { "First.", "Second." }, nullptr },
    };
    for (const Case& c : cases) {
        GameHarness game;
        // Filled only for the missing file. Declared after the harness, it is destroyed first and
        // can restore the resource root in time.
        std::unique_ptr<e2e::HiddenContent> hidden;
        if (c.content == nullptr) {
            hidden = std::make_unique<e2e::HiddenContent>(game, std::vector<std::string> { "termsPlist.plist" });
        } else {
            // An empty content still writes a file of zero bytes: the lookup finds it, but there
            // is no property list in it.
            e2e::putFirstInSearch(game, "termsPlist.plist", c.content);
        }
        engine::LogCapture log;
        startScreen(game, "LicenceAgreement");
        auto* terms = GameHarness::running<LicenceAgreement>();
        ASSERT_NE(terms, nullptr) << c.what;
        EXPECT_EQ(paragraphTexts(terms), c.shown) << c.what;
        if (c.logged != nullptr) {
            // Both counts are needed: one warning in all, and that one with the expected text.
            EXPECT_EQ(log.warnings().size(), 1u) << c.what;
            EXPECT_EQ(log.countWarningsContaining(c.logged), 1u) << c.what;
        } else {
            EXPECT_TRUE(log.warnings().empty()) << c.what;
        }
        if (c.shown.empty()) {
            // Heading, board, both labels and both boxes, the boxes right below the top margin.
            EXPECT_NE(GameHarness::findByTag(LicenceAgreement::kAgree), nullptr) << c.what;
            EXPECT_NE(GameHarness::findByTag(LicenceAgreement::kDisagree), nullptr) << c.what;
            engine::ScrollView* view = terms->getScrollView();
            // Without paragraphs the content is lower than the view, so the boxes are visible
            // without scrolling.
            EXPECT_LT(view->getContainerSize().height, view->getViewSize().height) << c.what << ": no more than fits";
        }
        // Comes last because agreeing leaves the terms screen.
        expectAgreeWorks(game, terms, c.what);
    }
}

// Each case hides one picture, opens the screen that uses it, acts as the player would and checks
// where that leads.
TEST(FrontDoorBadContent, AMissingPictureLeavesEachScreenWorkingAndIsNamedOnce)
{
    struct Case {
        const char* screen;
        int mode;
        const char* picture;
        std::function<void(GameHarness&)> act;
        std::function<bool()> worked;
    };
    // Makes an action that taps one tag. The tag is captured by value because the action runs long
    // after this call has returned.
    auto tap = [](int tag) { return [tag](GameHarness& game) { ASSERT_TRUE(game.tapTag(tag)); }; };
    auto isMenu = [] { return GameHarness::running<MainMenuScene>() != nullptr; };
    auto isArena = [] { return GameHarness::running<ArenaSelectionScreen>() != nullptr; };
    auto agree = [](GameHarness& game) {
        auto* terms = GameHarness::running<LicenceAgreement>();
        ASSERT_NE(terms, nullptr);
        front_door::dragTermsToTheEnd(game, terms);
        // Looked up after the drag, so that the centre is taken where the box has ended up.
        engine::Node* box = GameHarness::findByTag(LicenceAgreement::kAgree);
        ASSERT_NE(box, nullptr);
        // A finger is never on the exact centre: a box without a picture must still be there to press.
        game.tap(GameHarness::centreOf(box) + engine::Vec2(10, -10));
    };
    auto agreed = [] { return engine::UserDefault::getInstance()->getBoolForKey("LicenseAgree", false); };
    auto pages = [](GameHarness& game) {
        // Two steps forward and then Done; the ten frames after each tap let the page change
        // before the next button is pressed.
        for (int tag : { Instructions::kNext, Instructions::kNext, Instructions::kDone }) {
            ASSERT_TRUE(game.tapTag(tag));
            game.frames(10);
        }
    };
    // Most actions use a control other than the missing picture's own; the checkBox.png and
    // genMaleSelected.png rows press the very control that lost its picture.
    const Case cases[] = {
        { "MainMenuScene", 0, "mainMenuBG.png", tap(MainMenuLayer::kPlay),
            [] { return GameHarness::running<LicenceAgreement>() != nullptr; } },
        { "MainMenuScene", 0, "Sound.png", tap(MainMenuLayer::kSettings),
            [] { return GameHarness::running<SettingScreen>() != nullptr; } },
        { "LicenceAgreement", 0, "AnswerBoard.png", agree, agreed },
        { "LicenceAgreement", 0, "checkBox.png", agree, agreed },
        { "LicenceAgreement", 0, "bg_1.jpg", agree, agreed },
        { "GenderSelectionScreen", 0, "genderBG.png", tap(GenderSelectionScreen::kMale), isArena },
        { "GenderSelectionScreen", 0, "levelSelectionBG.jpg", tap(GenderSelectionScreen::kFemale), isArena },
        { "GenderSelectionScreen", 0, "genMaleSelected.png", tap(GenderSelectionScreen::kMale), isArena },
        { "ArenaSelectionScreen", 0, "ChooseYourArena.png", tap(ArenaSelectionScreen::kArena1),
            front_door::leftTheArena },
        { "ArenaSelectionScreen", 0, "Arena1Selected.png", tap(ArenaSelectionScreen::kBack),
            [] { return GameHarness::running<GenderSelectionScreen>() != nullptr; } },
        { "SettingScreen", 0, "SettingBoard.png", tap(SettingScreen::kClose), isMenu },
        { "SettingScreen", 0, "music.png", tap(SettingScreen::kClose), isMenu },
        { "Instructions", 1, "instruction2.jpg", pages, isMenu },
        { "Instructions", 1, "blackBg.png", pages, isMenu },
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.screen) + " without " + c.picture;
        GameHarness game;
        // The harness runs a frame on complete content first. HiddenContent then drops the loaded
        // pictures, so the screen under test has to look for its file again.
        game.frames(1);
        e2e::HiddenContent hidden(game, { c.picture });
        engine::LogCapture log;
        startScreen(game, c.screen, c.mode);
        game.frames(3);
        EXPECT_EQ(log.countWarningsContaining(c.picture), 1u) << what;
        // No second warning may follow from the missing picture; the message prints the whole list
        // if one does.
        EXPECT_EQ(log.warnings().size(), 1u) << what << ": " << ::testing::PrintToString(log.warnings());
        c.act(game);
        // Gives a fade to the next screen time to finish, since the checks look at the running
        // screen.
        game.frames(70);
        EXPECT_TRUE(c.worked()) << what;
    }
}

TEST(FrontDoorBadContent, TheQuitPromptWithoutItsBoardStillAsksAndAnswers)
{
    GameHarness game;
    DesktopBridgePeer peer;
    // The peer is a local object and must stay alive for as long as the bridge is set to it.
    MessageBridge::setPeer(&peer);
    game.frames(2);
    // Hidden before the back key, because the prompt loads its board when it opens.
    e2e::HiddenContent hidden(game, { "QuitBoard.png" });
    engine::LogCapture log;
    game.headless().backKey();
    // The key press takes effect in this frame, after which the peer has a prompt.
    game.frame();
    ASSERT_NE(peer.getPrompt(), nullptr);
    EXPECT_EQ(log.countContaining("QuitBoard.png"), 1u);
    ASSERT_TRUE(game.tapTag(QuitPrompt::kYes));
    game.frames(2);
    // Yes must end the director, which shows that the prompt passes on its answer without its
    // board.
    EXPECT_TRUE(engine::Director::getInstance()->isEnded());
    // Detaches the peer before it goes out of scope at the end of the test.
    MessageBridge::setPeer(nullptr);
}
