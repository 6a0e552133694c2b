// The message bridge both ways: outgoing envelopes, callback registration and groups, delivery on the next
// frame as an action on the target, and incoming text that is not a well-formed call.
#include "GameTest.h"

#include "engine/base/Dictionary.h"
#include "engine/base/String.h"
#include "engine/scene/Scene.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using nlohmann::json;
using namespace std::string_literals;
using Params = std::vector<std::pair<std::string, std::string>>;

// Keeps the raw texts in the order they arrive, so a test can check how many messages one send
// produced as well as what they say.
class CapturingPeer : public BridgePeer {
public:
    void receiveFromGame(const std::string& text) override { messages.push_back(text); }
    std::vector<std::string> messages;
};

// Wraps each value in an engine::String, the same type that record() looks for when it reads the
// parameters of an incoming call. Note the argument order of setObject: the value comes first,
// then the key.
engine::Dictionary* dictionary(const Params& params)
{
    engine::Dictionary* dict = engine::Dictionary::create();
    for (const auto& [key, value] : params) {
        dict->setObject(engine::String::create(value), key);
    }
    return dict;
}

class MessageBridgeTest : public game_test::GameTest {
protected:
    // The base fixture has to be set up first. The target is placed in a running scene because a
    // delivered call runs as an action on its node, and one frame is run so that the tests start
    // with the scene already going.
    void SetUp() override
    {
        GameTest::SetUp();
        m_scene = engine::Scene::create();
        m_target = engine::Node::create();
        m_scene->addChild(m_target);
        engine::Director::getInstance()->runWithScene(m_scene);
        runFrames(1);
    }

    /// Registers a handler that records its calls under the tag.
    void record(const std::string& group, const std::string& name, const std::string& tag,
                engine::Node* target = nullptr)
    {
        // Without an explicit target the handler is bound to m_target. The lambda copies the tag
        // because it runs in a later frame, when the string that the parameter refers to may be
        // gone. It also holds the fixture pointer, since the calls are gathered in m_calls.
        MessageBridge::addSelector(group, name, target ? target : m_target,
                                   [this, tag](engine::Node* node, engine::Dictionary* params) {
                                       Call call{tag, node, {}};
                                       for (const auto& [key, value] : *params) {
                                           // A value of another type gives a null pointer here and
                                           // is recorded as a marker text, so a wrong type shows
                                           // up as a failed comparison and not as a crash.
                                           auto* text = dynamic_cast<engine::String*>(value);
                                           call.params.emplace_back(key, text ? text->getString() : "<not a string>");
                                       }
                                       m_calls.push_back(call);
                                   });
    }

    // Writes an incoming message the way a well-behaved sender would. With nullopt the parameter
    // key is left out altogether, which is a different text from a key whose value is null. The
    // text must be valid UTF-8, as dump() throws on anything else; the test of malformed calls
    // therefore spells out its broken bytes by hand.
    static std::string call(const std::string& name, const std::optional<json>& params = std::nullopt)
    {
        json message{{"calling_method_name", name}};
        if (params) {
            message["calling_method_params"] = *params;
        }
        return message.dump();
    }

    // One run of a handler: which registration answered, the node it was given and the parameters
    // as plain strings. The parameters are copied out, so they can be compared after the frame
    // that delivered them.
    struct Call {
        std::string tag;
        engine::Node* target;
        Params params;
    };
    engine::Scene* m_scene = nullptr;
    engine::Node* m_target = nullptr;
    std::vector<Call> m_calls;
};

// Sends each case through a peer and compares parsed JSON, not text, so the order of keys and the
// style of escaping may change freely while names and values may not.
TEST_F(MessageBridgeTest, OutgoingMessagesAreEnvelopes)
{
    CapturingPeer peer;
    MessageBridge::setPeer(&peer);
    struct Case {
        const char* name;
        std::optional<Params> params;
        json expected;
    };
    // nlohmann reads a braced list as an object when each element is a pair that begins with a
    // string; that is how the expected values are built. Scores stay strings, so "120" must not
    // turn into the number 120. Quotes, a line break and multi-byte UTF-8 must survive the trip,
    // and a message sent with a null dictionary has no parameter key at all.
    const std::vector<Case> cases = {
        {"submitScore", Params{{"leaderBoardId", "CgkI_board"}, {"score", "120"}},
         {{"calling_method_name", "submitScore"},
          {"calling_method_params", {{"leaderBoardId", "CgkI_board"}, {"score", "120"}}}}},
        {"postToFacebook", Params{{"CurrentScore", "37"}},
         {{"calling_method_name", "postToFacebook"}, {"calling_method_params", {{"CurrentScore", "37"}}}}},
        {"postToTwitter", Params{{"CurrentScore", "0"}},
         {{"calling_method_name", "postToTwitter"}, {"calling_method_params", {{"CurrentScore", "0"}}}}},
        {"openThisURL", Params{{"theURL", "https://example.org/a?b=1&c=\"d\""}},
         {{"calling_method_name", "openThisURL"},
          {"calling_method_params", {{"theURL", "https://example.org/a?b=1&c=\"d\""}}}}},
        {"openThisURL", Params{{"theURL", "https://example.org/"}, {"CurrentScore", "5"}},
         {{"calling_method_name", "openThisURL"},
          {"calling_method_params", {{"theURL", "https://example.org/"}, {"CurrentScore", "5"}}}}},
        {"leaderBoardController", std::nullopt, {{"calling_method_name", "leaderBoardController"}}},
        {"quitGame", std::nullopt, {{"calling_method_name", "quitGame"}}},
        {"postToTwitter", Params{{"CurrentScore", "line\nbreak \xc3\xbc\xe2\x82\xac"}},
         {{"calling_method_name", "postToTwitter"},
          {"calling_method_params", {{"CurrentScore", "line\nbreak \xc3\xbc\xe2\x82\xac"}}}}},
    };
    for (const Case& c : cases) {
        peer.messages.clear();
        MessageBridge::sendMessage(c.name, c.params ? dictionary(*c.params) : nullptr);
        ASSERT_EQ(peer.messages.size(), 1u) << c.name;
        // With exceptions switched off, text that does not parse gives a discarded value. That
        // equals none of the expected objects, so the next check fails and prints the raw text.
        const json sent = json::parse(peer.messages[0], nullptr, false);
        EXPECT_EQ(sent, c.expected) << c.name << ": " << peer.messages[0];
    }

    // The peer lives on this test's stack and was handed over by address, so it has to be unhooked
    // before the function ends.
    MessageBridge::setPeer(nullptr);
    log().clear();
    MessageBridge::sendMessage("quitGame", nullptr);
    EXPECT_EQ(log().countContaining("quitGame"), 1u) << "without a peer the message is logged and dropped";
}

// Two groups register the same name. The earlier registration answers alone, the later one takes
// over once the first group is removed, and with both gone the call is only logged.
TEST_F(MessageBridgeTest, FirstRegistrationWithTheNameAnswersUntilItsGroupIsRemoved)
{
    record("first", "backClicListener", "first");
    record("second", "backClicListener", "second");
    record("second", "other", "other");
    ASSERT_EQ(MessageBridge::registrationCount(), 3u);

    // Each step removes a group, or nothing, and names the tag that should answer then. The
    // registrations go from 3 to 2 when "first" is removed, and to 0 when "second" is removed,
    // because that group also holds "other".
    const std::vector<std::pair<const char*, const char*>> steps = {
        {nullptr, "first"}, {"first", "second"}, {"second", nullptr}};
    for (const auto& [removed, answers] : steps) {
        if (removed) {
            MessageBridge::removeSelectorsInGroup(removed);
        }
        // Both records are emptied in each step, so the counts below belong to this one call.
        m_calls.clear();
        log().clear();
        AppEntry::bridgeCall(call("backClicListener"));
        runFrames(1);
        if (answers) {
            ASSERT_EQ(m_calls.size(), 1u) << "after removing " << (removed ? removed : "nothing");
            EXPECT_EQ(m_calls[0].tag, answers);
        } else {
            EXPECT_TRUE(m_calls.empty());
            EXPECT_EQ(log().countContaining("no callback registered for backClicListener"), 1u);
        }
    }
    EXPECT_EQ(MessageBridge::registrationCount(), 0u);
}

// Follows one call from arrival to its single run. Pausing the target tells an action on that node
// apart from a plain queue: a queue would run the handler in the next frame whatever the state of
// the node.
TEST_F(MessageBridgeTest, HandlerRunsInTheNextFrameAsAnActionOnItsTarget)
{
    record("TestSelectors", "backClicListener", "back");
    AppEntry::bridgeCall(call("backClicListener", json{{"a", "1"}, {"b", "\xc3\xbc"}}));
    EXPECT_TRUE(m_calls.empty()) << "nothing runs on the caller's thread";

    // An action of a paused target waits with it.
    m_target->pauseSchedulerAndActions();
    // Two frames are enough for the call to reach the target, so what holds it back here is the
    // pause and not a late delivery.
    runFrames(2);
    EXPECT_TRUE(m_calls.empty()) << "the call is an action on the paused target";
    m_target->resumeSchedulerAndActions();
    runFrames(1);
    ASSERT_EQ(m_calls.size(), 1u);
    EXPECT_EQ(m_calls[0].target, m_target);
    // This compares vectors, so the order counts too: "a" has to come before "b".
    EXPECT_EQ(m_calls[0].params, (Params{{"a", "1"}, {"b", "\xc3\xbc"}}));

    // More frames go by to show that the action does not repeat and that the call was not left in
    // the queue.
    runFrames(3);
    EXPECT_EQ(m_calls.size(), 1u) << "one call, one run";
}

// A handler may take away its own registration and its own node while it is running. Both calls
// arrive before any frame, so the second is already waiting when the first one removes the group,
// and it must find no callback.
TEST_F(MessageBridgeTest, HandlerMayRemoveItsGroupAndTheTarget)
{
    engine::Node* menu = engine::Node::create();
    m_scene->addChild(menu);
    int runs = 0;
    MessageBridge::addSelector("MenuSelectors", "backClicListener", menu,
                               [&runs](engine::Node* target, engine::Dictionary*) {
                                   ++runs;
                                   MessageBridge::removeSelectorsInGroup("MenuSelectors");
                                   target->removeFromParentAndCleanup(true);
                               });
    AppEntry::bridgeCall(call("backClicListener"));
    AppEntry::bridgeCall(call("backClicListener"));
    runFrames(2);
    EXPECT_EQ(runs, 1) << "the second call found the group gone";
    EXPECT_EQ(MessageBridge::registrationCount(), 0u);
    // The one child left is m_target from SetUp; the menu node is gone.
    EXPECT_EQ(m_scene->getChildrenCount(), 1u);
}

// Four threads send 50 calls each, which makes 200 runs. The counter and the flag are plain
// variables without a lock, which works only because the handler is expected to run on the main
// thread.
TEST_F(MessageBridgeTest, CallsFromOtherThreadsRunOnTheMainThreadInTheFrame)
{
    const std::thread::id mainThread = std::this_thread::get_id();
    int runs = 0;
    bool allOnMain = true;
    MessageBridge::addSelector("TestSelectors", "ping", m_target, [&](engine::Node*, engine::Dictionary*) {
        ++runs;
        // Once false, the flag stays false, so a single run on a wrong thread is enough to fail
        // the test.
        allOnMain = allOnMain && std::this_thread::get_id() == mainThread;
    });
    std::vector<std::thread> senders;
    for (int t = 0; t < 4; ++t) {
        senders.emplace_back([] {
            for (int i = 0; i < 50; ++i) {
                AppEntry::bridgeCall(call("ping"));
            }
        });
    }
    for (std::thread& sender : senders) {
        // After the joins all 200 calls have been handed over, so one frame has to deliver them
        // all, and the zero checked next shows that no sender ran the handler itself.
        sender.join();
    }
    EXPECT_EQ(runs, 0);
    runFrames(1);
    EXPECT_EQ(runs, 200);
    EXPECT_TRUE(allOnMain);
}

TEST_F(MessageBridgeTest, MalformedCallsAreLoggedAndDropped)
{
    record("TestSelectors", "backClicListener", "back");
    // This is well-formed JSON, 100000 arrays inside each other. A parser that recursed once per
    // level could run out of stack, yet the bridge has to drop the text like any other bad call.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // The cases go from broken text, over good JSON of the wrong shape, to a known name with
    // parameters that are not all strings. One wrong parameter drops the whole call: {"a": "1",
    // "b": 2} must not arrive with "a" alone. The last case needs the s suffix, since a string
    // made from a plain literal would end at the NUL and look like a good call.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"empty text", ""},
        {"not JSON", "backClicListener"},
        {"truncated", R"({"calling_method_name": "backClicListener")"},
        {"an array", R"(["backClicListener"])"},
        {"a string", R"("backClicListener")"},
        {"deeply nested arrays", deep},
        {"unclosed nesting", std::string(100000, '{')},
        {"no name", R"({"calling_method_params": {}})"},
        {"name is a number", R"({"calling_method_name": 5})"},
        {"name is null", R"({"calling_method_name": null})"},
        {"unknown name", call("nobodyListens")},
        {"name differs in case", call("BackClicListener")},
        {"parameters are an array", call("backClicListener", json::array({"a"}))},
        {"parameters are a string", call("backClicListener", json("a=1"))},
        {"parameter is a number", call("backClicListener", json{{"a", "1"}, {"b", 2}})},
        {"parameter is an object", call("backClicListener", json{{"a", json{{"b", "c"}}}})},
        {"parameter is null", call("backClicListener", json{{"a", nullptr}})},
        {"invalid UTF-8", "{\"calling_method_name\": \"back\xff\"}"},
        {"text after a NUL", "{\"calling_method_name\": \"backClicListener\"}\0{"s},
    };
    for (const auto& [name, text] : cases) {
        log().clear();
        AppEntry::bridgeCall(text);
        runFrames(1);
        EXPECT_TRUE(m_calls.empty()) << name;
        // At least one line is asked for, not exactly one, so a drop may be logged in more detail.
        EXPECT_GE(log().countContaining("bridge: "), 1u) << name << ": the drop is logged";
        // Keeps a call that wrongly got through from failing the cases after it as well.
        m_calls.clear();
    }
    // The bridge still answers a good call afterwards; absent and null parameters are the same empty set.
    AppEntry::bridgeCall(call("backClicListener"));
    AppEntry::bridgeCall(R"({"calling_method_name": "backClicListener", "calling_method_params": null})");
    runFrames(1);
    ASSERT_EQ(m_calls.size(), 2u);
    EXPECT_TRUE(m_calls[0].params.empty());
    EXPECT_TRUE(m_calls[1].params.empty());
}

} // namespace
