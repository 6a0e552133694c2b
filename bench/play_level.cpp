// A whole level played by the right autopilot, headless at 1024x768: logic-only frame cost, whole frame
// against a frame that draws only the arena picture (same run), draw calls per frame and peak memory.
#include "app/AppEntry.h"
#include "play/Autopilot.h"

#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/director/Headless.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Renderer.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <numeric>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kDt = 1.0f / 60.0f;
constexpr int kFrameLimit = 60 * 60 * 10;

struct Samples {
    std::vector<double> ms;
    std::vector<int> drawCalls;
    double percentile(double p) const
    {
        if (ms.empty()) {
            return 0;
        }
        std::vector<double> sorted = ms;
        std::sort(sorted.begin(), sorted.end());
        return sorted[static_cast<std::size_t>(p * static_cast<double>(sorted.size() - 1))];
    }
    double mean() const { return ms.empty() ? 0 : std::accumulate(ms.begin(), ms.end(), 0.0) / double(ms.size()); }
};

void launch(bool draw)
{
    engine::FileUtils::getInstance()->setResourceRoot(SLICEQUIZ_ASSETS_DIR);
    engine::random::seed(11);
    AppEntry::nativeInit(1024, 768);
    if (draw) {
        engine::Director* director = engine::Director::getInstance();
        director->setRenderer(engine::SdlRenderer::createHeadless(engine::Size(1024, 768), director->getWinSize()));
    }
}

/// Plays level 1 of biology; every frame's cost and draw calls are kept.
Samples playLevel(bool draw, int& questions)
{
    engine::Headless headless;
    launch(draw);
    AppEntry::startLevel("bio", 1);
    Autopilot pilot(Autopilot::Mode::Right);
    Samples samples;
    engine::Director* director = engine::Director::getInstance();
    for (int frame = 0; frame < kFrameLimit && !pilot.levelEnded(); ++frame) {
        const auto start = Clock::now();
        AppEntry::frame(kDt);
        samples.ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        if (engine::Renderer* renderer = director->getRenderer()) {
            samples.drawCalls.push_back(renderer->getDrawCallCount());
        }
        pilot.afterFrame();
    }
    questions = pilot.levelEnded() ? 50 : 0;
    std::fprintf(stderr, "%s\n", pilot.report().c_str());
    AppEntry::shutdown();
    return samples;
}

/// Frames that draw only the arena picture.
Samples arenaOnly(int frames)
{
    engine::Headless headless;
    launch(true);
    engine::Director* director = engine::Director::getInstance();
    engine::Scene* scene = engine::Scene::create();
    engine::Sprite* arena = engine::Sprite::create("bg_1.jpg");
    arena->setPosition(512, 384);
    scene->addChild(arena);
    director->replaceScene(scene);
    Samples samples;
    for (int frame = 0; frame < frames; ++frame) {
        const auto start = Clock::now();
        AppEntry::frame(kDt);
        samples.ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        samples.drawCalls.push_back(director->getRenderer()->getDrawCallCount());
    }
    AppEntry::shutdown();
    return samples;
}

} // namespace

int main()
{
    int questions = 0;
    const Samples logic = playLevel(false, questions);
    // Arena-only frames before and after the level, pooled, so that both figures see the machine as it was
    // during the whole run.
    Samples arena = arenaOnly(3000);
    const Samples whole = playLevel(true, questions);
    const Samples after = arenaOnly(3000);
    arena.ms.insert(arena.ms.end(), after.ms.begin(), after.ms.end());

    std::vector<int> calls = whole.drawCalls;
    std::sort(calls.begin(), calls.end());
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);

    // One "figure<TAB>value<TAB>unit" line each, for bench/run's table.
    std::printf("logic-only frame, median\t%.4f\tms\n", logic.percentile(0.5));
    std::printf("logic-only frame, 99th percentile (goal < 0.3)\t%.4f\tms\n", logic.percentile(0.99));
    std::printf("arena-only frame, mean\t%.3f\tms\n", arena.mean());
    std::printf("whole frame, mean\t%.3f\tms\n", whole.mean());
    std::printf("whole frame / arena-only frame (goal < 1.5)\t%.2f\tx\n", whole.mean() / arena.mean());
    // The means carry the frames where a question changes (new plate pictures, labels); the medians show the
    // steady frame.
    std::printf("whole frame / arena-only frame, medians\t%.2f\tx\n", whole.percentile(0.5) / arena.percentile(0.5));
    std::printf("draw calls per frame, median\t%d\tcalls\n", calls.empty() ? 0 : calls[calls.size() / 2]);
    std::printf("draw calls per frame, max (goal < 40)\t%d\tcalls\n", calls.empty() ? 0 : calls.back());
    std::printf("peak resident memory (goal < 150)\t%.1f\tMB\n", static_cast<double>(usage.ru_maxrss) / 1024.0);
    std::printf("frames in the level\t%zu\tframes\n", whole.ms.size());
    return questions == 50 ? 0 : 1;
}
