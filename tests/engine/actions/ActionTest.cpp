// Timed actions: exact landing frames for fixed steps, composite actions, tags and self-removal.
#include "engine/actions/ActionManager.h"
#include "engine/actions/Blink.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/CallFuncN.h"
#include "engine/actions/CallFuncND.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/JumpBy.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/RotateTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/director/Director.h"
#include "engine/director/Headless.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace engine;

// Drives node actions through a headless engine in fixed time steps and checks what they leave
// behind. The fixture puts a scene on stage with a node under it; a test attaches actions with
// runAction, advances m_engine, then reads the node's state or the frames recorded by callbacks. A
// step given no time lasts 1/60 s, so 30 steps make 0.5 s. Set-up has to run its one frame first,
// because frame numbers are counted from there.
class Actions : public ::testing::Test {
protected:
    // The scene is handed over and stepped once before the node is added, so the node joins a
    // scene that is already running. Neither pointer is retained here: the engine holds the scene
    // and the scene holds the node.
    void SetUp() override
    {
        m_scene = Scene::create();
        m_engine.runWithScene(m_scene);
        m_engine.step(); // the scene is on stage from here; frame counting starts after this
        m_node = Node::create();
        m_scene->addChild(m_node);
    }
    // Inside a callback: the number of the frame being run, counting the first frame after set-up as 1.
    std::uint64_t frameNow() const { return Director::getInstance()->getTotalFrames(); }

    // GoogleTest builds a new fixture for each test, so the frame count and the running actions
    // start afresh with this engine.
    Headless m_engine;
    Scene* m_scene = nullptr;
    Node* m_node = nullptr;
};

// Pins the landing frame for four step lengths. The callback times add up to 1.0, 1.8 and 3.3 s,
// so at 0.02 s a frame they fall on frames 50, 90 and 165. The last two callbacks have no delay
// between them and must share a frame.
TEST_F(Actions, SequenceOfDelaysAndCallbacksLandsOnTheExpectedFrame)
{
    struct Row {
        float dt;
        std::vector<std::uint64_t> frames; // 1.0 s, then +0.8 s, then +1.5 s, then +0 s
    };
    const Row rows[] = {
        {1.0f / 60.0f, {60, 108, 198, 198}},
        {1.0f / 30.0f, {30, 54, 99, 99}},
        {0.02f, {50, 90, 165, 165}},
        {1.0f / 120.0f, {120, 216, 396, 396}},
    };
    for (const Row& row : rows) {
        Node* node = Node::create();
        m_scene->addChild(node);
        std::vector<std::uint64_t> seen;
        std::uint64_t start = frameNow();
        // The counter moves on after a frame's callbacks, so inside the first frame it still
        // equals start; adding 1 numbers that frame 1. Start is read again for each row because
        // the counter runs on across rows.
        auto mark = [&] { seen.push_back(frameNow() + 1 - start); };
        node->runAction(Sequence::create(DelayTime::create(1.0f), CallFunc::create(mark), DelayTime::create(0.8f),
                                         CallFunc::create(mark), DelayTime::create(1.5f), CallFunc::create(mark),
                                         CallFunc::create(mark)));
        // Five frames beyond the last landing let a callback that comes late, or twice, show up in
        // the recorded list.
        m_engine.step(static_cast<int>(row.frames.back()) + 5, row.dt);
        EXPECT_EQ(seen, row.frames) << "dt " << row.dt;
        EXPECT_EQ(node->numberOfRunningActions(), 0u) << "dt " << row.dt;
        node->removeFromParent();
    }
}

// Samples each action after 30 and after 60 frames. The expected values follow from the prepared
// start: MoveTo from 20 to 100 passes 60, and the jump's apex is its height of 50 plus half of the
// 10 moved, so 55. RotateTo from 350 to 10 turns by +20 and leaves 370, not wrapped to 10.
TEST_F(Actions, IntervalActionsReachHalfwayAndEndValues)
{
    struct Row {
        const char* name;
        // Called when the row runs, so the action is handed to its node in the same frame that
        // makes it.
        std::function<FiniteTimeAction*()> make;
        std::function<void(Node*)> prepare;
        std::function<float(Node*)> read;
        float half;
        float end;
    };
    auto x = [](Node* n) { return n->getPositionX(); };
    auto y = [](Node* n) { return n->getPositionY(); };
    auto rotation = [](Node* n) { return n->getRotation(); };
    auto opacity = [](Node* n) { return static_cast<float>(n->getOpacity()); };
    auto none = [](Node*) {};
    const Row rows[] = {
        {"MoveTo", [] { return MoveTo::create(1.0f, Vec2(100, 0)); }, [](Node* n) { n->setPosition(20, 0); }, x, 60, 100},
        {"MoveBy", [] { return MoveBy::create(1.0f, Vec2(0, -40)); }, [](Node* n) { n->setPosition(0, 10); }, y, -10, -30},
        {"JumpBy apex", [] { return JumpBy::create(1.0f, Vec2(0, 10), 50, 1); }, none, y, 55, 10},
        {"ScaleTo", [] { return ScaleTo::create(1.0f, 3.0f); }, none, [](Node* n) { return n->getScaleY(); }, 2, 3},
        {"RotateTo takes the short way", [] { return RotateTo::create(1.0f, 10); },
         [](Node* n) { n->setRotation(350); }, rotation, 360, 370},
        {"RotateBy", [] { return RotateBy::create(1.0f, -90); }, none, rotation, -45, -90},
        {"FadeIn", [] { return FadeIn::create(1.0f); }, [](Node* n) { n->setOpacity(0); }, opacity, 128, 255},
        {"FadeOut", [] { return FadeOut::create(1.0f); }, none, opacity, 128, 0},
        {"FadeTo", [] { return FadeTo::create(1.0f, 200); }, [](Node* n) { n->setOpacity(100); }, opacity, 150, 200},
    };
    for (const Row& row : rows) {
        Node* node = Node::create();
        m_scene->addChild(node);
        row.prepare(node);
        node->runAction(row.make());
        m_engine.step(30);
        // Opacity is a whole number, so half of 255 has to read 128: 127 would miss by 1, more
        // than the tolerance.
        EXPECT_NEAR(row.read(node), row.half, 0.51f) << row.name << " at 0.5 s";
        m_engine.step(30);
        EXPECT_NEAR(row.read(node), row.end, 1e-3f) << row.name << " at 1.0 s";
        EXPECT_EQ(node->numberOfRunningActions(), 0u) << row.name;
        node->removeFromParent();
    }
}

// Records visibility once per frame and compares the whole second as a string, so a shift of a
// single frame shows.
TEST_F(Actions, BlinkHidesTheFirstHalfOfEachBlinkAndRestoresVisibility)
{
    m_node->runAction(Blink::create(1.0f, 5))->setTag(3030);
    std::string pattern;
    for (int frame = 1; frame <= 60; ++frame) {
        m_engine.step();
        pattern += m_node->isVisible() ? 'v' : '-';
    }
    // 12 frames per blink: hidden while the blink's phase is below one half.
    std::string expected = "-----vvvvvv";
    // Frame 1 is already 1/12 into the first blink, which leaves that one five hidden frames;
    // later blinks also show their phase-zero frame and have six. The string adds up to 11 + 4 *
    // 12 + 1 = 60 frames.
    for (int blink = 1; blink < 5; ++blink) expected += "------vvvvvv";
    expected += 'v'; // the last frame ends the action: visibility restored
    EXPECT_EQ(pattern, expected);
    EXPECT_EQ(m_node->getActionByTag(3030), nullptr);

    // Stopping a blink while the node is hidden shows it again.
    m_node->runAction(Blink::create(1.0f, 3))->setTag(3030);
    // Three blinks in a second take 20 frames each, so two frames in the phase is 0.1 and the node
    // is hidden.
    m_engine.step(2);
    ASSERT_FALSE(m_node->isVisible());
    ASSERT_NE(m_node->getActionByTag(3030), nullptr);
    m_node->stopActionByTag(3030);
    EXPECT_TRUE(m_node->isVisible());
}

// Five laps of 0.5 s must fit exactly into 150 frames. Time lost at a lap's end would add up and
// leave the fifth lap unfinished, with x short of 50. MoveBy starts each lap from where the last
// one ended, hence 5 * 10.
TEST_F(Actions, RepeatForeverCarriesOvershootAndAZeroLengthBodyRunsOncePerFrame)
{
    int laps = 0;
    m_node->runAction(RepeatForever::create(
        Sequence::create(MoveBy::create(0.5f, Vec2(10, 0)), CallFunc::create([&] { ++laps; }))));
    m_engine.step(150); // 2.5 s
    EXPECT_EQ(laps, 5);
    EXPECT_NEAR(m_node->getPositionX(), 50.0f, 1e-3f);
    EXPECT_EQ(m_node->numberOfRunningActions(), 1u);

    // "wait 0 s, then call" repeated forever is a per-frame step.
    Node* weapon = Node::create();
    m_scene->addChild(weapon);
    int steps = 0;
    // A body without length uses up no time, so time alone cannot end the frame's work; one lap
    // per frame is the rule, giving 10 calls in 10 frames.
    weapon->runAction(RepeatForever::create(Sequence::create(DelayTime::create(0.0f), CallFunc::create([&] { ++steps; }))));
    m_engine.step(10);
    EXPECT_EQ(steps, 10);
}

// A new lap starts in the frame that ends the one before: 0.25 s is 15 frames, so the calls come
// in frames 15 and 30, not 16 and 31. The third lap ends at frame 45, well inside the 60 steps.
TEST_F(Actions, RepeatRunsItsBodyTheGivenNumberOfTimes)
{
    std::vector<std::uint64_t> frames;
    m_node->runAction(Repeat::create(
        Sequence::create(CallFunc::create([&] { frames.push_back(frameNow()); }), DelayTime::create(0.25f)),
        3));
    m_engine.step(60);
    // Each lap calls back as it starts: in the first frame, then at 0.25 s and 0.5 s.
    EXPECT_EQ(frames, (std::vector<std::uint64_t>{1, 15, 30}));
    EXPECT_EQ(m_node->numberOfRunningActions(), 0u);
}

// The spawn counts as one running action. At frame 30 the fade is complete while the move is half
// done, so the spawn must stay alive until frame 60.
TEST_F(Actions, SpawnRunsSideBySideAndLastsAsLongAsTheLongest)
{
    m_node->runAction(Spawn::create(MoveBy::create(1.0f, Vec2(60, 0)), FadeOut::create(0.5f)));
    m_engine.step(30);
    EXPECT_EQ(m_node->getOpacity(), 0);
    EXPECT_NEAR(m_node->getPositionX(), 30.0f, 1e-3f);
    EXPECT_EQ(m_node->numberOfRunningActions(), 1u);
    m_engine.step(30);
    EXPECT_NEAR(m_node->getPositionX(), 60.0f, 1e-3f);
    EXPECT_EQ(m_node->numberOfRunningActions(), 0u);
}

// Node that sets the caller's flag when it is destroyed. The destructor writes through the pointer
// unchecked, so make it with create(), and keep the flag alive longer than the node.
class Tracked : public Node {
public:
    static Tracked* create(bool* destroyed)
    {
        auto* node = new Tracked();
        node->m_destroyed = destroyed;
        node->autorelease();
        return node;
    }
    ~Tracked() override { *m_destroyed = true; }

private:
    bool* m_destroyed = nullptr;
};

// The delay ends at frame 6, where the second callback removes the node whose sequence is still
// being run. The sequence must stop there, without reaching its last callback.
TEST_F(Actions, ACallbackThatRemovesItsOwnTargetEndsTheSequenceSafely)
{
    bool destroyed = false;
    bool ranAfterRemoval = false;
    void* seenData = nullptr;
    int data = 5;
    Tracked* node = Tracked::create(&destroyed);
    m_scene->addChild(node);
    node->runAction(Sequence::create(
        DelayTime::create(0.1f), CallFuncND::create([&](Node* n, void* d) { seenData = d; }, &data),
        CallFuncN::create([](Node* n) { n->removeFromParentAndCleanup(true); }),
        CallFunc::create([&] { ranAfterRemoval = true; })));
    // A second, unfinished action makes sure that removal also drops actions other than the one
    // being run; otherwise the target count would not fall to 0.
    node->runAction(MoveBy::create(2.0f, Vec2(100, 0)));
    m_engine.step(10);
    EXPECT_EQ(seenData, &data);
    EXPECT_FALSE(ranAfterRemoval);
    EXPECT_TRUE(destroyed); // nothing holds it any more once the frame is over
    EXPECT_EQ(Director::getInstance()->getActionManager()->targetCount(), 0u);
}

// Two actions share tag 2, so one stop leaves the move and the fade: three running actions become
// two.
TEST_F(Actions, TagsFindStopAndCountRunningActions)
{
    m_node->runAction(MoveBy::create(1.0f, Vec2(1, 0)))->setTag(1);
    m_node->runAction(RotateBy::create(1.0f, 10))->setTag(2);
    m_node->runAction(FadeOut::create(1.0f))->setTag(2);
    EXPECT_EQ(m_node->numberOfRunningActions(), 3u);
    EXPECT_NE(m_node->getActionByTag(2), nullptr);
    m_node->stopActionByTag(2);
    EXPECT_EQ(m_node->numberOfRunningActions(), 2u);
    EXPECT_NE(m_node->getActionByTag(2), nullptr); // only the first with the tag is stopped
    EXPECT_EQ(m_node->getActionByTag(9), nullptr);
    m_node->stopAllActions();
    EXPECT_EQ(m_node->numberOfRunningActions(), 0u);
    // No frame has run before this one, so any movement would come from an action that survived
    // stopAllActions.
    m_engine.step();
    EXPECT_EQ(m_node->getPositionX(), 0.0f);
}

// The move is added while actions are being run, and must not get a share of that frame. Its first
// frame is the next one, which moves it 60 / 60 = 1 point.
TEST_F(Actions, AnActionStartedFromACallbackFirstRunsInTheNextFrame)
{
    Node* other = Node::create();
    m_scene->addChild(other);
    m_node->runAction(CallFunc::create([&] { other->runAction(MoveBy::create(1.0f, Vec2(60, 0))); }));
    m_engine.step();
    EXPECT_EQ(other->getPositionX(), 0.0f);
    m_engine.step();
    EXPECT_NEAR(other->getPositionX(), 1.0f, 1e-4f);
}

} // namespace
