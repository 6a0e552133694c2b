// Pausing and resuming a node tree: every descendant stops and goes on, the node itself is left to the caller.
#include "GameTest.h"

#include "engine/actions/MoveBy.h"
#include "engine/scene/Scene.h"

#include <string>
#include <vector>

namespace {

// Puts a small tree under a running scene, gives the nodes a ten-second move and a per-frame tick,
// and compares position and tick count before a pause, during it and after the resume. The
// scheduled lambdas write the counters held in the member list and the snapshots read them, so
// that list has to outlive the frames that are run.
class TreePauseTest : public game_test::GameTest {};

struct Member {
    const char* name;
    engine::Node* node;
    int ticks = 0;
};

TEST_F(TreePauseTest, DescendantsPauseAndResumeButNotTheNodeItself)
{
    engine::Scene* scene = engine::Scene::create();
    engine::Node* root = engine::Node::create();
    engine::Node* child = engine::Node::create();
    engine::Node* grandchild = engine::Node::create();
    engine::Node* sibling = engine::Node::create();
    scene->addChild(root);
    root->addChild(child);
    child->addChild(grandchild);
    root->addChild(sibling);
    std::vector<Member> members = {{"root", root}, {"child", child}, {"grandchild", grandchild}, {"sibling", sibling}};
    for (Member& m : members) {
        m.node->runAction(engine::MoveBy::create(10.0f, engine::Vec2(100, 0)));
        // The lambda holds a reference to an element of members, so the vector must not grow or be
        // refilled once the ticks are scheduled.
        m.node->schedule([&m](float) { ++m.ticks; }, 0.0f, "tick");
    }
    engine::Director::getInstance()->runWithScene(scene);
    runFrames(2, 0.5f);

    const auto snapshot = [&] {
        std::vector<std::pair<float, int>> state;
        for (const Member& m : members) {
            state.emplace_back(m.node->getPosition().x, m.ticks);
        }
        return state;
    };
    Utility::pauseAllComponents(root);
    const auto paused = snapshot();
    runFrames(4, 0.5f);
    const auto later = snapshot();
    EXPECT_GT(later[0].first, paused[0].first) << "the root keeps moving";
    EXPECT_GT(later[0].second, paused[0].second) << "the root keeps ticking";
    // Index 0 is the root, which keeps running, so the loop starts at 1. The pairs are compared
    // exactly, since a paused node may not move at all.
    for (std::size_t i = 1; i < members.size(); ++i) {
        EXPECT_EQ(later[i], paused[i]) << members[i].name << " is paused";
    }

    Utility::resumeAllComponents(root);
    // With the two frames before the pause this makes 2 s of the 10 s move, so the grandchild ends
    // near x = 20; the four paused frames must not count.
    runFrames(2, 0.5f);
    const auto resumed = snapshot();
    for (std::size_t i = 0; i < members.size(); ++i) {
        EXPECT_GT(resumed[i].first, later[i].first) << members[i].name << " moves again";
        EXPECT_GT(resumed[i].second, later[i].second) << members[i].name << " ticks again";
    }
    // A paused action picks up where it stopped: 0.5 s of the 10 s move per frame, nothing lost or skipped.
    EXPECT_NEAR(resumed[2].first, 100.0f * (2 + 2) * 0.5f / 10.0f, 0.01f);
}

} // namespace
