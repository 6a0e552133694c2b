// Timers and update callbacks: cadence for fixed steps, order, removal from callbacks, pausing subtrees.
#include "engine/actions/MoveBy.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/director/Director.h"
#include "engine/director/Headless.h"
#include "engine/director/Scheduler.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace engine;

// Steps a headless engine by fixed frame times and checks when timers, updates and actions run.
// The fixture keeps a running scene, and the tests hang nodes on it, schedule callbacks that count
// or log, then step a known number of frames and compare. Because callbacks capture test locals by
// reference, those locals have to outlive the steps that fire them. The cases cover cadence,
// ordering, removal from inside a callback, pausing and rescheduling.
class Timers : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_scene = Scene::create();
        m_engine.runWithScene(m_scene);
        // One frame runs before the test body schedules anything, so frames counted in a test
        // start after it.
        m_engine.step();
    }
    Node* addNode()
    {
        Node* node = Node::create();
        m_scene->addChild(node);
        return node;
    }
    Headless m_engine;
    Scene* m_scene = nullptr;
};

TEST_F(Timers, IntervalAndOneShotTimersFireOnTheExpectedFrames)
{
    struct Row {
        float dt;
        int frames;
        int intervalCalls;   // every 0.05 s
        int firstCallFrame;  // of the 0.05 s timer
        int onceFrame;       // scheduleOnce after 4.0 s
    };
    // At 1/60 s a 0.05 s interval is 3 frames, so 300 frames give 100 calls, and 4 s is frame 240.
    // At 1/30 s the first call comes at frame 2 (0.067 s); the 0.017 s left over is kept, so frame
    // 3 fires too, then 5 and 6, again 100 calls in 150 frames.
    const Row rows[] = {
        {1.0f / 60.0f, 300, 100, 3, 240},
        {1.0f / 30.0f, 150, 100, 2, 120}, // fires in two frames of three: the cadence holds over time
        {0.01f, 500, 100, 5, 400},
    };
    for (const Row& row : rows) {
        Node* node = addNode();
        int calls = 0;
        int firstCall = 0;
        int onceAt = 0;
        int frame = 0;
        // The frame variable is captured by reference, so the callback reads the loop's current
        // value; only the first call stores it.
        node->schedule([&](float) { if (++calls == 1) firstCall = frame; }, 0.05f, "question");
        node->scheduleOnce([&](float) { onceAt = frame; }, 4.0f, "plates");
        for (frame = 1; frame <= row.frames; ++frame) m_engine.step(1, row.dt);
        EXPECT_EQ(calls, row.intervalCalls) << "dt " << row.dt;
        EXPECT_EQ(firstCall, row.firstCallFrame) << "dt " << row.dt;
        EXPECT_EQ(onceAt, row.onceFrame) << "dt " << row.dt;
        // A one-shot timer unregisters itself once it has fired.
        EXPECT_FALSE(node->isScheduled("plates")) << "dt " << row.dt;
        // The interval timer is still active and refers to this iteration's locals, so its node
        // has to go before the next row steps the engine.
        node->removeFromParent();
    }
}

// Appends its name to a shared log on every update, which turns call order into a list that can be
// compared. The log is borrowed and must outlive the updates.
class Updater : public Node {
public:
    static Updater* create(std::vector<std::string>* log, std::string name)
    {
        auto* node = new Updater();
        node->m_log = log;
        node->m_name = std::move(name);
        node->autorelease();
        return node;
    }
    void update(float dt) override { m_log->push_back(m_name); }

private:
    std::vector<std::string>* m_log = nullptr;
    std::string m_name;
};

TEST_F(Timers, UpdatesRunByPriorityThenArrivalAndBeforeIntervalTimers)
{
    std::vector<std::string> order;
    Updater* late = Updater::create(&order, "prio1");
    Updater* normalA = Updater::create(&order, "prio0-a");
    Updater* early = Updater::create(&order, "prio-1");
    Updater* normalB = Updater::create(&order, "prio0-b");
    for (Node* n : {static_cast<Node*>(late), static_cast<Node*>(normalA), static_cast<Node*>(early),
                    static_cast<Node*>(normalB)}) {
        m_scene->addChild(n);
    }
    // An interval of 0 fires every frame. This timer is scheduled before any update yet expected
    // last, so updates go first regardless of when they were registered.
    late->schedule([&](float) { order.push_back("timer"); }, 0.0f, "t");
    late->scheduleUpdateWithPriority(1);
    normalA->scheduleUpdate();
    early->scheduleUpdateWithPriority(-1);
    normalB->scheduleUpdate();
    m_engine.step();
    EXPECT_EQ(order, (std::vector<std::string>{"prio-1", "prio0-a", "prio0-b", "prio1", "timer"}));
}

TEST_F(Timers, CallbacksMayUnscheduleThemselvesOthersAndRemoveTheirNode)
{
    Node* a = addNode();
    Node* b = addNode();
    int aCalls = 0, bCalls = 0, selfCalls = 0;
    // This timer was added before b's, so it runs first and b's never gets a turn. Unscheduling b
    // again in later frames does no harm.
    a->schedule([&](float) { ++aCalls; b->unschedule("b"); }, 0.0f, "a");
    b->schedule([&](float) { ++bCalls; }, 0.0f, "b");
    // Removing one key leaves the node's other timer running, which is why aCalls still reaches 3.
    a->schedule([&](float) { ++selfCalls; a->unschedule("self"); }, 0.0f, "self");
    m_engine.step(3);
    EXPECT_EQ(aCalls, 3);
    EXPECT_EQ(bCalls, 0); // removed before its turn in the first frame
    EXPECT_EQ(selfCalls, 1);

    Node* doomed = addNode();
    int doomedCalls = 0;
    // Cleanup drops all of the node's timers, including "after", which was due later in the same
    // frame; only one call is counted.
    doomed->schedule([&](float) { ++doomedCalls; doomed->removeFromParentAndCleanup(true); }, 0.0f, "die");
    doomed->schedule([&](float) { ++doomedCalls; }, 0.0f, "after");
    m_engine.step(3);
    EXPECT_EQ(doomedCalls, 1);
    EXPECT_EQ(Director::getInstance()->getScheduler()->isScheduled("after", doomed), false);
}

// Pausing every descendant of a layer, as the game's pause overlay does, then resuming them.
void forEachDescendant(Node* node, void (Node::*fn)())
{
    // The node passed in is not called itself, so the test pauses and resumes the layer
    // separately.
    for (Node* child : node->getChildren()) {
        forEachDescendant(child, fn);
        (child->*fn)();
    }
}

TEST_F(Timers, PausingASubtreeFreezesTimersAndActionsAndResumingContinuesWhereTheyWere)
{
    Layer* game = Layer::create();
    m_scene->addChild(game);
    Node* plate = Node::create();
    game->addChild(plate);
    Node* piece = Node::create();
    plate->addChild(piece);

    int layerSteps = 0, pieceTicks = 0;
    game->schedule([&](float) { ++layerSteps; }, 0.0f, "frame");
    piece->schedule([&](float) { ++pieceTicks; }, 1.0f, "tick");
    // 120 points in 2 s is 60 per second, so 0.5 s moves the plate by 30. The piece turns 60
    // degrees per second and reaches 30 in the same time.
    plate->runAction(MoveBy::create(2.0f, Vec2(120, 0)));
    piece->runAction(RepeatForever::create(RotateBy::create(1.0f, 60)));

    m_engine.step(30); // 0.5 s
    ASSERT_NEAR(plate->getPositionX(), 30.0f, 1e-3f);
    ASSERT_EQ(pieceTicks, 0);

    forEachDescendant(game, &Node::pauseSchedulerAndActions);
    game->pauseSchedulerAndActions();
    // Far more frames than the timer and the move need to finish, so anything still running would
    // show up in the values below.
    m_engine.step(600);
    EXPECT_EQ(layerSteps, 30);
    EXPECT_EQ(pieceTicks, 0);
    EXPECT_NEAR(plate->getPositionX(), 30.0f, 1e-3f);
    EXPECT_NEAR(piece->getRotation(), 30.0f, 1e-3f);

    // Actions and timers started on a paused node wait too.
    int lateTicks = 0;
    piece->schedule([&](float) { ++lateTicks; }, 0.0f, "late");
    m_engine.step(5);
    EXPECT_EQ(lateTicks, 0);

    forEachDescendant(game, &Node::resumeSchedulerAndActions);
    game->resumeSchedulerAndActions();
    m_engine.step(30); // the 1 s timer had 0.5 s behind it: it fires at the end of these 0.5 s
    EXPECT_EQ(pieceTicks, 1);
    EXPECT_EQ(layerSteps, 60);
    // The late timer counts only the 30 frames after resuming; the 5 paused frames are not made
    // up.
    EXPECT_EQ(lateTicks, 30);
    EXPECT_NEAR(plate->getPositionX(), 60.0f, 1e-3f);
    EXPECT_NEAR(piece->getRotation(), 60.0f, 1e-3f);
}

TEST_F(Timers, ReschedulingAKeyChangesOnlyItsInterval)
{
    Node* node = addNode();
    int calls = 0;
    node->schedule([&](float) { ++calls; }, 0.5f, "k");
    node->schedule([&](float) { calls += 100; }, 0.25f, "k");
    m_engine.step(60);
    // 60 frames are 1 s, so 4 calls match the new 0.25 s interval, where 0.5 s would give 2. The
    // second callback would have added 100 per call, so the first one was kept.
    EXPECT_EQ(calls, 4);
}

} // namespace
