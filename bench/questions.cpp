// Level start and plate texture costs: getQuestions on a real 50-row level and getSpriteRenderTex for a long
// answer, each as median and 99th percentile and as a ratio to one 1024x768 clear-and-read-back of the
// renderer measured in the same run (interleaved, so that machine noise hits all three alike).
#include "app/ResourceProfile.h"
#include "data/Utility.h"

#include "engine/base/Array.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/Texture2D.h"
#include "engine/render/sdl/SdlRenderer.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Summary {
    double median = 0;
    double p99 = 0;
};

// Nearest-rank figures, not interpolated. The vector is taken by value, so sorting leaves the
// caller's samples in measured order. It must hold at least one sample, since size() - 1 is
// unsigned.
Summary summarise(std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    const auto at = [&](double q) {
        // Adding 0.5 rounds to the nearest index. With 300 samples the median is 0.5 * 299 + 0.5 =
        // 150, so index 150; the 99th percentile is 296.01 + 0.5, cut to index 296.
        const std::size_t index = static_cast<std::size_t>(q * static_cast<double>(samples.size() - 1) + 0.5);
        return samples[std::min(index, samples.size() - 1)];
    };
    return {at(0.5), at(0.99)};
}

// Whatever work returns is dropped, so the callables passed in main leave their results in
// counters captured by reference.
template <typename F>
double timeMs(F&& work)
{
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

} // namespace

int main()
{
    constexpr int kWarmup = 10;
    constexpr int kRounds = 300;
    const char* const kAnswer = "Oxidative phosphorylation in the inner mitochondrial membrane";

    // The process id in the name gives runs going on at the same time separate directories.
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("slicequiz-bench-questions-" + std::to_string(::getpid()));
    std::filesystem::create_directories(data);
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setResourceRoot(SLICEQUIZ_ASSETS_DIR);
    files->setWritablePath(data.string() + "/");
    files->setSearchResolutionsOrder(ResourceProfile::choose(1024, 768).directories);
    engine::UserDefault::setStorePath((data / "UserDefault.sqlite").string());

    engine::Director* director = engine::Director::getInstance();
    director->setFrameSize(1024, 768);
    director->setDesignResolutionSize(1024, 768);
    auto owned = engine::SdlRenderer::createHeadless(engine::Size(1024, 768), engine::Size(1024, 768));
    // Tested before the move below, because the renderer is reached through a raw pointer from
    // then on.
    if (!owned) {
        std::fprintf(stderr, "bench_questions: no headless renderer\n");
        return 1;
    }
    // Ownership passes to the director on the next line; this pointer is good only while the
    // director keeps that renderer.
    engine::Renderer* renderer = owned.get();
    director->setRenderer(std::move(owned));

    // getQuestions is handed nothing but an empty array, so database and level are chosen here
    // through Utility's static state, before the first load.
    Utility::dbName = "db_bio.sqlite";
    Utility::setDefaultLevel(1);

    // Both totals run across warm-up and measured rounds: rows feeds the check after warm-up,
    // pixels the exit status.
    std::size_t rows = 0;
    std::size_t pixels = 0;
    const auto clearAndReadBack = [&] {
        renderer->beginFrame(engine::Color4B(0, 0, 0, 255));
        renderer->endFrame();
        pixels += static_cast<std::size_t>(renderer->readPixels().getWidth());
    };
    // The first call copies the database into the writable directory; a level start finds the copy there.
    const auto loadLevel = [&] { rows += Utility::getQuestions(engine::Array::create())->count(); };
    const auto plate = [&] {
        engine::Texture2D* texture = Utility::getSpriteRenderTex("iconWoodenPlate.png", kAnswer);
        // A null texture adds nothing instead of being dereferenced.
        pixels += texture ? static_cast<std::size_t>(texture->getPixelsWide()) : 0;
    };

    for (int i = 0; i < kWarmup; ++i) {
        clearAndReadBack();
        loadLevel();
        plate();
        // Emptied each round so that autoreleased objects do not pile up over the rounds.
        engine::AutoreleasePool::getInstance().clear();
    }
    // Ten warm-up loads of 50 rows must total 500. Any other total stops the run before measuring,
    // as the printed labels promise 50 rows.
    if (rows != 50u * kWarmup) {
        std::fprintf(stderr, "bench_questions: level 1 of db_bio.sqlite gave %zu rows per load, not 50\n",
                     rows / kWarmup);
        return 1;
    }

    std::vector<double> baseline, questions, plates;
    for (int i = 0; i < kRounds; ++i) {
        baseline.push_back(timeMs(clearAndReadBack));
        questions.push_back(timeMs(loadLevel));
        plates.push_back(timeMs(plate));
        // Freeing the records and textures belongs to the level's end, not to its start.
        engine::AutoreleasePool::getInstance().clear();
    }

    const Summary base = summarise(baseline);
    const Summary q = summarise(questions);
    const Summary p = summarise(plates);
    std::printf("clear + read-back 1024x768, median\t%.3f\tms\n", base.median);
    std::printf("clear + read-back 1024x768, p99\t%.3f\tms\n", base.p99);
    std::printf("getQuestions (50 rows), median\t%.3f\tms\n", q.median);
    std::printf("getQuestions (50 rows), p99\t%.3f\tms\n", q.p99);
    std::printf("getQuestions median / read-back median\t%.2f\tratio\n", q.median / base.median);
    // The tail is divided by the baseline's median, not its 99th percentile, so a noisy baseline
    // tail cannot flatter the ratio.
    std::printf("getQuestions p99 / read-back median\t%.2f\tratio\n", q.p99 / base.median);
    std::printf("getSpriteRenderTex (long answer), median\t%.3f\tms\n", p.median);
    std::printf("getSpriteRenderTex (long answer), p99\t%.3f\tms\n", p.p99);
    std::printf("getSpriteRenderTex median / read-back median\t%.2f\tratio\n", p.median / base.median);
    std::printf("getSpriteRenderTex p99 / read-back median\t%.2f\tratio\n", p.p99 / base.median);

    // Engine objects and the settings store are let go first, and the directory holding their
    // files is removed last.
    engine::Director::reset();
    engine::AutoreleasePool::getInstance().clear();
    engine::UserDefault::reset();
    std::error_code ignored;
    // The error_code overload reports a failed removal without throwing, so leftovers do not
    // change the exit status.
    std::filesystem::remove_all(data, ignored);
    return pixels > 0 ? 0 : 1;
}
