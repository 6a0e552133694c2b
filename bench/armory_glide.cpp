// The armory's mask list gliding, headless at 1024x768 with drawing: the cost of each frame while the list
// moves (glide, bounce or snap) after real flicks, median and worst, against frames of the same browser at rest.
#include "app/AppEntry.h"
#include "app/ScreenDirectory.h"
#include "armory/AdvanceScrollView.h"
#include "armory/WeaponSelectionLayer.h"

#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/director/Headless.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/sdl/SdlRenderer.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
// The simulated step is fixed, so the list's motion does not depend on how long a frame really
// took; only the measured cost does.
constexpr float kDt = 1.0f / 60.0f;

double frameMs()
{
    const auto start = Clock::now();
    AppEntry::frame(kDt);
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Sorts its own copy, so the caller's samples keep their order. The index is cut down to a whole
// number: of 300 samples, 0.5 gives 149.5 and so index 149, and 1.0 gives the last, the worst
// frame.
double percentile(std::vector<double> v, double p)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(p * static_cast<double>(v.size() - 1))];
}

} // namespace

int main()
{
    engine::Headless headless;
    engine::FileUtils::getInstance()->setResourceRoot(SLICEQUIZ_ASSETS_DIR);
    // A fixed seed makes the engine's random draws repeat from one run to the next, which keeps
    // runs comparable.
    engine::random::seed(5);
    AppEntry::nativeInit(1024, 768);
    engine::Director* director = engine::Director::getInstance();
    director->setRenderer(engine::SdlRenderer::createHeadless(engine::Size(1024, 768), director->getWinSize()));
    ScreenRequest request;
    request.name = "WeaponSelectionLayer";
    request.mode = 2;
    std::string error;
    if (!AppEntry::startScreen(request, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    // These frames are thrown away, so the cost of bringing up the screen does not enter the
    // resting samples.
    for (int i = 0; i < 30; ++i) frameMs();
    auto* browser = dynamic_cast<WeaponSelectionLayer*>(director->getRunningScene());
    if (!browser) return 1;
    AdvanceScrollView* list = browser->getScrollView();

    std::vector<double> resting;
    // The baseline is taken before the first touch, while no flick has set the list moving.
    for (int i = 0; i < 300; ++i) resting.push_back(frameMs());

    // Flicks up and down the list: 6 moves of 30 points, let go, and the frames until it rests again.
    std::vector<double> moving;
    for (int flick = 0; flick < 60; ++flick) {
        // Three flicks go one way, then three the other: flicks 0 to 2 raise y from 150, flicks 3
        // to 5 lower it from 650.
        const float direction = (flick / 3) % 2 == 0 ? 1.0f : -1.0f;
        engine::Vec2 at(256, direction > 0 ? 150.0f : 650.0f);
        director->touchBeganInDesign(3, at);
        frameMs();
        for (int m = 0; m < 7; ++m) {
            // One short move of 10 points comes before the six of 30, so the finger travels 190 in
            // all: from 150 to 340, or from 650 to 460.
            at.y += direction * (m == 0 ? 10.0f : 30.0f);
            director->touchMovedInDesign(3, at);
            // Frames drawn while the finger drags count as moving too.
            moving.push_back(frameMs());
        }
        director->touchEndedInDesign(3, at);
        // The limit of 120 frames is two simulated seconds; a list that has not settled by then
        // gets the next flick while it still moves.
        for (int f = 0; f < 120; ++f) {
            const engine::Vec2 before = list->getContentOffset();
            const double ms = frameMs();
            // An unchanged offset alone is not enough: the glide must be over and the container
            // must have no running action. The frame that meets all three is left out of the
            // moving samples.
            const bool still = list->getContentOffset() == before && !list->isGliding() &&
                               list->getContainer()->numberOfRunningActions() == 0;
            if (still) break;
            moving.push_back(ms);
        }
    }
    const double median = percentile(moving, 0.5);
    std::printf("moving-list frames measured\t%zu\tframes\n", moving.size());
    std::printf("frame while the list moves, median\t%.3f\tms\n", median);
    std::printf("frame while the list moves, 99th percentile\t%.3f\tms\n", percentile(moving, 0.99));
    std::printf("frame while the list moves, worst\t%.3f\tms\n", percentile(moving, 1.0));
    std::printf("frame at rest, median\t%.3f\tms\n", percentile(resting, 0.5));
    // The tiny lower bound keeps the division defined if the resting median comes out as zero.
    std::printf("moving / resting median\t%.2f\tratio\n", median / std::max(1e-9, percentile(resting, 0.5)));
    AppEntry::shutdown();
    return 0;
}
