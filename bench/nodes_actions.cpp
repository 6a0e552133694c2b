// Per-frame cost of the logic half of a frame: 10,000 nodes with running actions, plus a timer each,
// stepped headless (no renderer), and the cost of walking the same tree in draw order.
#include "engine/actions/MoveBy.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/FadeTo.h"
#include "engine/director/Director.h"
#include "engine/director/Headless.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Needs at least one sample, as nothing checks for an empty list. With an even count it takes the
// upper of the two middle values: index 150 of 300.
double medianOf(std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

} // namespace

int main()
{
    using namespace engine;
    constexpr int kNodes = 10000;
    constexpr int kWarmup = 30;
    constexpr int kFrames = 300;

    Headless::Options options;
    options.temporaryDataDirectory = false;
    Headless headless(options);
    Scene* scene = Scene::create();
    headless.runWithScene(scene);
    headless.step();

    // The timers hold a reference to this counter, and the exit code is taken from it at the end.
    long ticks = 0;
    for (int i = 0; i < kNodes; ++i) {
        Node* node = Node::create();
        // Lays the nodes out 100 to a row, 10 apart, with rows 7 apart: node 250 stands at (500,
        // 14).
        node->setPosition(static_cast<float>(i % 100) * 10.0f, static_cast<float>(i / 100) * 7.0f);
        // Every tenth node sits one level deeper, as pieces and labels do under their plates.
        Node* parent = (i % 10 == 0 || scene->getChildrenCount() == 0) ? static_cast<Node*>(scene)
                                                                       : scene->getChildren().back();
        parent->addChild(node, i % 7);
        // The two moves cancel each other, so each node returns to its place every second and the
        // load stays even however long the run lasts.
        node->runAction(RepeatForever::create(
            Sequence::create(MoveBy::create(0.5f, Vec2(20, 0)), MoveBy::create(0.5f, Vec2(-20, 0)))));
        node->runAction(RepeatForever::create(RotateBy::create(1.0f, 90.0f)));
        // Every fourth node makes 2,500 fades, which brings the total to the 22,500 actions
        // printed below. At 100 seconds they outlast the 5 simulated seconds that are measured.
        if (i % 4 == 0) node->runAction(FadeTo::create(100.0f, 0));
        // At 60 frames a second this interval is about three frames, so the timers do not fire in
        // every measured frame.
        node->schedule([&ticks](float) { ++ticks; }, 0.05f, "step");
    }
    headless.step(kWarmup);

    std::vector<double> frameMs;
    for (int f = 0; f < kFrames; ++f) {
        auto start = Clock::now();
        headless.director()->mainLoop(1.0f / 60.0f);
        frameMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::vector<double> walkMs;
    for (int f = 0; f < 100; ++f) {
        auto start = Clock::now();
        // With a null renderer only the walk itself is timed, not any drawing.
        scene->visit(nullptr, AffineTransform::identity());
        walkMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::printf("logic frame, %d nodes, %d actions\t%.3f\tms (median of %d)\n", kNodes, kNodes * 2 + kNodes / 4,
                medianOf(frameMs), kFrames);
    std::printf("tree walk in draw order, %d nodes\t%.3f\tms (median of 100)\n", kNodes, medianOf(walkMs));
    std::printf("ratio logic frame / 16.7 ms budget\t%.3f\t\n", medianOf(frameMs) / (1000.0 / 60.0));
    // Fails the run if no timer ever fired, since the figures would then not include the timer
    // work.
    return ticks > 0 ? 0 : 1;
}
