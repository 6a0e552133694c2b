// The desktop's answers to the bridge: the quit prompt, safe page opening, share pages and the local
// leaderboard file.
#include "GameTest.h"

#include "../../../host/desktop/DesktopBridgePeer.h"

#include "BuildSettings.h"

#include "engine/base/Dictionary.h"
#include "engine/base/String.h"
#include "engine/scene/Scene.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

using nlohmann::json;

// Sends messages through the real MessageBridge to a real DesktopBridgePeer whose three ways out
// are replaced: the opener, the asker and the notifier record what they get. A test sends a
// message, then looks at these records, the log or the leaderboard file. Tests of the real opener
// or the game's own prompt create a second peer, on which nothing is replaced.
class DesktopBridgePeerTest : public game_test::GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        m_peer.setOpener([this](const std::string& url) {
            m_opened.push_back(url);
            // True tells the peer that the page was opened, though nothing is started.
            return true;
        });
        // Replies at once, inside the call, with m_answer; a test therefore sets m_answer before
        // it sends quitGame.
        m_peer.setAsker([this](const std::string& question, std::function<void(bool)> reply) {
            m_questions.push_back(question);
            reply(m_answer);
        });
        m_peer.setNotifier([this](const std::string&, const std::string& text) { m_notes.push_back(text); });
        MessageBridge::setPeer(&m_peer);
    }

    static void send(const std::string& name, std::vector<std::pair<std::string, std::string>> params = {})
    {
        // Without parameters the dictionary stays null instead of empty, which is how the game
        // sends messages such as quitGame.
        engine::Dictionary* dict = nullptr;
        if (!params.empty()) {
            dict = engine::Dictionary::create();
            for (const auto& [key, value] : params) {
                dict->setObject(engine::String::create(value), key);
            }
        }
        MessageBridge::sendMessage(name, dict);
    }

    static void submit(const std::string& board, const std::string& score)
    {
        send("submitScore", {{"leaderBoardId", board}, {"score", score}});
    }

    // Reads the file itself instead of asking the peer, so the stored form is tested too. With
    // exceptions switched off, a missing or malformed file gives a discarded value, for which
    // is_object() is false.
    json leaderboardFile() const
    {
        std::ifstream in(m_peer.leaderboardPath());
        return json::parse(in, nullptr, false);
    }

    DesktopBridgePeer m_peer;
    std::vector<std::string> m_opened;
    std::vector<std::string> m_questions;
    std::vector<std::string> m_notes;
    bool m_answer = true;
};

TEST_F(DesktopBridgePeerTest, OnlyWebPagesAreOpened)
{
    struct Case {
        std::string url;
        bool opened;
    };
    // The scheme is matched without regard to case and must be http or https with something after
    // it. Blanks and control characters are refused wherever they stand. The length 27 is needed
    // for the entry with a NUL: 20 characters of address, the NUL and 6 more, which a plain
    // literal would cut off at 20.
    const std::vector<Case> cases = {
        {"https://www.facebook.com/slicequiz", true},
        {"http://example.org/a?b=1&c=2#top", true},
        {"HTTPS://EXAMPLE.ORG/", true},
        {"https://example.org/$(touch pwned)", false},       // a blank
        {"https://example.org/$(touch${IFS}pwned)", true},   // harmless without a shell
        {"https://example.org/;rm -rf ~", false},
        {"https://example.org/\nsecond line", false},
        {"https://example.org/\ttab", false},
        {std::string("https://example.org/\0hidden", 27), false},
        {"https://example.org/\x7f", false},
        {" https://example.org/", false},
        {"https://", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.org/", false},
        {"--help", false},
        {"-https://example.org/", false},
        {"httpx://example.org/", false},
        {"", false},
    };
    for (const Case& c : cases) {
        m_opened.clear();
        log().clear();
        // The score goes along as an extra parameter and must not influence the decision, which
        // rests on theURL alone.
        send("openThisURL", {{"theURL", c.url}, {"CurrentScore", "3"}});
        if (c.opened) {
            ASSERT_EQ(m_opened.size(), 1u) << c.url;
            EXPECT_EQ(m_opened[0], c.url);
        } else {
            EXPECT_TRUE(m_opened.empty()) << c.url;
            // Each refusal is logged exactly once, the empty address included; the log is cleared
            // per case so that the count belongs to this one.
            EXPECT_EQ(log().countContaining("refused"), 1u) << c.url;
        }
    }
    m_opened.clear();
    send("openThisURL");
    EXPECT_TRUE(m_opened.empty()) << "no address, nothing opened";
}

TEST_F(DesktopBridgePeerTest, SharePagesCarryTheEncodedScore)
{
    send("postToFacebook", {{"CurrentScore", "42"}});
    send("postToTwitter", {{"CurrentScore", "42"}});
    send("postToTwitter", {{"CurrentScore", "42&text=spam"}});
    send("postToFacebook");
    // Four requests, two pages: the score with &text=spam and the missing score are both turned
    // down, so neither can add parameters to the share address.
    ASSERT_EQ(m_opened.size(), 2u) << "a score that is not a number shares nothing";

    const std::string store = BuildSettings::kStoreUrl;
    // The score joins the store address with ? or, if that already has a query, with &.
    const std::string withScore = store + (store.find('?') == std::string::npos ? "?" : "&") + "score=42";
    // The whole store address is one parameter value of the share page. Its own ?, & and = must be
    // encoded, or the share page would take them as its own separators.
    EXPECT_EQ(m_opened[0], BuildSettings::kFacebookShareUrl + DesktopBridgePeer::urlEncode(withScore));
    EXPECT_EQ(m_opened[1], BuildSettings::kTwitterShareUrl +
                               DesktopBridgePeer::urlEncode("I scored 42 in Slice Quiz! " + store));
    for (const std::string& url : m_opened) {
        EXPECT_TRUE(DesktopBridgePeer::isWebAddress(url)) << url;
    }
}

TEST_F(DesktopBridgePeerTest, UrlEncodingKeepsOnlyUnreservedCharacters)
{
    // Encoding works byte by byte on the UTF-8 text, so one umlaut gives two escapes, %C3%BC.
    // Small values keep their leading zero: a newline is %0A.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"abcXYZ019-_.~", "abcXYZ019-_.~"},
        {"a b", "a%20b"},
        {"https://x.org/?a=1&b=2", "https%3A%2F%2Fx.org%2F%3Fa%3D1%26b%3D2"},
        {"100%", "100%25"},
        {"\xc3\xbc", "%C3%BC"},
        {"#+\n", "%23%2B%0A"},
        {"", ""},
    };
    for (const auto& [text, encoded] : cases) {
        EXPECT_EQ(DesktopBridgePeer::urlEncode(text), encoded) << text;
    }
}

TEST_F(DesktopBridgePeerTest, LeaderboardKeepsTheBestTotalPerBoard)
{
    struct Step {
        const char* board;
        const char* score;
        long long best;
    };
    // The third value is the best total expected after the step. Board CgkI_total goes 10, stays
    // 10 on 7, rises to 12 and then keeps 12 through a negative score, text, an empty score and a
    // number too large for long long. The 3 for CgkI_other touches only its own entry.
    const std::vector<Step> steps = {
        {"CgkI_total", "10", 10}, {"CgkI_total", "7", 10}, {"CgkI_total", "12", 12},
        {"CgkI_other", "3", 3},   {"CgkI_total", "-5", 12}, {"CgkI_total", "12abc", 12},
        {"CgkI_total", "", 12},   {"CgkI_total", "99999999999999999999999", 12},
    };
    for (const Step& step : steps) {
        submit(step.board, step.score);
        const json stored = leaderboardFile();
        ASSERT_TRUE(stored.is_object()) << "after " << step.board << " " << step.score;
        // The default -1 makes a missing board fail, as no step expects it.
        EXPECT_EQ(stored.value(step.board, -1LL), step.best) << "after " << step.board << " " << step.score;
    }
    EXPECT_EQ(m_peer.readLeaderboard().at("CgkI_total"), 12);
    EXPECT_EQ(m_peer.readLeaderboard().at("CgkI_other"), 3);
    submit("", "50");
    EXPECT_EQ(m_peer.readLeaderboard().size(), 2u) << "a submission without a board is dropped";
    EXPECT_EQ(m_peer.leaderboardPath(), (writable() / "leaderboard.json").string());
    // A helper file used while writing must be gone afterwards: whatever starts with leaderboard
    // has to be the file itself.
    for (const auto& entry : std::filesystem::directory_iterator(writable())) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name.rfind("leaderboard", 0) != 0 || name == "leaderboard.json") << name << " was left behind";
    }

    // Ids are keys of the file, never paths.
    submit("../../escape", "5");
    EXPECT_EQ(m_peer.readLeaderboard().at("../../escape"), 5);
    EXPECT_FALSE(std::filesystem::exists(writable() / ".." / ".." / "escape"));
}

TEST_F(DesktopBridgePeerTest, CorruptLeaderboardFileStartsAfresh)
{
    // The temporary stream is closed at the end of this statement, so the broken text is on disk
    // before submit reads it.
    std::ofstream(m_peer.leaderboardPath()) << "{ not json";
    submit(BuildSettings::kLeaderboardId, "8");
    EXPECT_EQ(m_peer.readLeaderboard().at(BuildSettings::kLeaderboardId), 8);
    // At least one, because each read of the broken file may log.
    EXPECT_GE(log().countContaining("not a leaderboard file"), 1u);
}

TEST_F(DesktopBridgePeerTest, UnwritableLeaderboardIsLoggedNotFatal)
{
    // A missing parent directory makes writing fail even for a user whom file permissions would
    // not stop.
    m_peer.setLeaderboardPath((scratch() / "no-such-dir" / "leaderboard.json").string());
    submit(BuildSettings::kLeaderboardId, "8");
    EXPECT_TRUE(m_peer.readLeaderboard().empty());
    EXPECT_GE(log().countContaining("cannot write"), 1u);
}

TEST_F(DesktopBridgePeerTest, LeaderboardIsShownInADialogOrTheLog)
{
    send("leaderBoardController");
    EXPECT_EQ(log().countContaining("leaderboard: No score yet"), 1u) << "headless: a log line";
    submit(BuildSettings::kLeaderboardId, "77");
    log().clear();
    send("leaderBoardController");
    EXPECT_EQ(log().countContaining("leaderboard: Your best total: 77"), 1u);
    EXPECT_TRUE(m_notes.empty());

    int window = 0; // any non-null handle: the dialogs are replaced
    m_peer.setWindow(&window);
    // With a window set, the same request goes to the notifier instead of the log.
    send("leaderBoardController");
    ASSERT_EQ(m_notes.size(), 1u);
    EXPECT_NE(m_notes[0].find("77"), std::string::npos) << m_notes[0];
}

TEST_F(DesktopBridgePeerTest, QuitPromptAnswersWithTheBackCallback)
{
    engine::Scene* scene = engine::Scene::create();
    engine::Node* menu = engine::Node::create();
    scene->addChild(menu);
    engine::Director* director = engine::Director::getInstance();
    director->runWithScene(scene);
    runFrames(1);
    // What the main menu registers when the back key is pressed: end the application, then drop the group.
    const auto registerBack = [&] {
        // The handler removes its own group while it is running, so the bridge has to cope with
        // registrations changing during delivery.
        MessageBridge::addSelector("TestMenuSelectors", "backClicListener", menu,
                                   [](engine::Node*, engine::Dictionary*) {
                                       engine::Director::getInstance()->end();
                                       MessageBridge::removeSelectorsInGroup("TestMenuSelectors");
                                   });
    };

    // The player says no: no answer comes back and the game goes on.
    m_answer = false;
    registerBack();
    send("quitGame");
    // Yes would arrive with the next frame, so frames must pass before the absence of an answer
    // means anything.
    runFrames(2);
    ASSERT_EQ(m_questions.size(), 1u);
    EXPECT_EQ(m_questions[0], DesktopBridgePeer::kQuitQuestion);
    EXPECT_FALSE(director->isEnded());

    // Yes.
    m_answer = true;
    // No new registration is needed: the refusal left the first one in place, and this answer uses
    // it.
    send("quitGame");
    EXPECT_FALSE(director->isEnded()) << "the answer arrives with the next frame";
    runFrames(1);
    EXPECT_EQ(m_questions.size(), 2u);
    EXPECT_TRUE(director->isEnded());
    EXPECT_EQ(MessageBridge::registrationCount(), 0u);
}

TEST_F(DesktopBridgePeerTest, TheGamesOwnPromptIsLaidOverTheSceneAndAnsweredOnce)
{
    // Without an asker set, the peer shows its QuitPrompt node in the running scene, and
    // answerPrompt plays the part of the player's tap.
    DesktopBridgePeer peer; // its own prompt, headless as in the tests and the tester's scripts
    MessageBridge::setPeer(&peer);
    engine::Scene* scene = engine::Scene::create();
    engine::Node* menu = engine::Node::create();
    scene->addChild(menu);
    engine::Director::getInstance()->runWithScene(scene);
    runFrames(1);
    int answers = 0;
    MessageBridge::addSelector("TestMenuSelectors", "backClicListener", menu,
                               [&](engine::Node*, engine::Dictionary*) { ++answers; });
    EXPECT_FALSE(peer.answerPrompt(true)) << "no prompt yet";

    send("quitGame");
    ASSERT_NE(peer.getPrompt(), nullptr);
    EXPECT_EQ(peer.getPrompt()->getParent(), scene);
    send("quitGame");
    // The two children are the menu and the one prompt.
    EXPECT_EQ(scene->getChildren().size(), 2u) << "a second request while it shows adds no second prompt";

    // No: the prompt goes, nothing is answered.
    EXPECT_TRUE(peer.answerPrompt(false));
    EXPECT_EQ(peer.getPrompt(), nullptr);
    EXPECT_EQ(scene->getChildByTag(QuitPrompt::kPromptTag), nullptr);
    runFrames(2);
    EXPECT_EQ(answers, 0);

    // Asked again, yes.
    send("quitGame");
    ASSERT_NE(peer.getPrompt(), nullptr);
    EXPECT_TRUE(peer.answerPrompt(true));
    // The first answer removed the prompt, so this one finds nothing to answer and the handler is
    // not called twice.
    EXPECT_FALSE(peer.answerPrompt(true)) << "answered once";
    runFrames(1);
    EXPECT_EQ(answers, 1);
    // The local peer ends with this test, so the bridge is pointed back at the fixture's peer.
    MessageBridge::setPeer(&m_peer);
}

TEST_F(DesktopBridgePeerTest, SystemBrowserGetsTheAddressAsOneArgumentWithoutAShell)
{
    // A stand-in xdg-open early on PATH writes the arguments it was given, one per line.
    const std::filesystem::path bin = scratch() / "bin";
    std::filesystem::create_directories(bin);
    const std::filesystem::path record = scratch() / "argv.txt";
    {
        // The inner block closes the file before it is run; a script still open for writing could
        // not be executed.
        std::ofstream script(bin / "xdg-open");
        script << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << record.string() << "'\n";
    }
    std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
    // Copied into a string because setenv may invalidate the pointer getenv returned.
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", (bin.string() + ":" + oldPath).c_str(), 1);

    DesktopBridgePeer peer; // the real opener
    // Holds what a shell would act on: command substitution in both forms, a semicolon, a pipe and
    // an ampersand. If a shell saw the address, touch would create the file pwned.
    const std::string url = "https://example.org/?q=$(touch${IFS}pwned)&r=`id`;x|y";
    const bool started = peer.openInSystemBrowser(url);
    // The opener is a separate process. Waiting for it makes sure its record is complete before it
    // is read.
    peer.waitForChildren();
    ::setenv("PATH", oldPath.c_str(), 1);

    ASSERT_TRUE(started);
    std::ifstream in(record);
    std::stringstream recorded;
    recorded << in.rdbuf();
    // The script writes one line per argument, so exactly one line equal to the address proves
    // that it was neither split nor expanded.
    EXPECT_EQ(recorded.str(), url + "\n");
    EXPECT_FALSE(std::filesystem::exists("pwned"));
    EXPECT_FALSE(std::filesystem::exists(scratch() / "pwned"));
}

} // namespace
