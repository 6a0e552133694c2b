// The desktop program: parses the options, opens the surface, hands it to the application and runs frames.

#include "DesktopWindow.h"
#include "HostCallbacks.h"
#include "HostOptions.h"
#include "InputMapper.h"
#include "Monkey.h"
#include "Script.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Renderer.h"

#include <SDL.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <system_error>

namespace {

/// A missing or empty content directory would open a black window that says nothing: say why instead.
bool contentIsThere(const std::string& assets)
{
    std::error_code ec;
    const bool exists = std::filesystem::is_directory(assets, ec);
    if (exists && !std::filesystem::is_empty(assets, ec)) {
        return true;
    }
    std::fprintf(stderr,
                 "slicequiz: the game's content %s %s; build it with ./scripts/play (or cmake --build build "
                 "--target assets), or give its place with --assets DIR\n",
                 assets.c_str(), exists ? "is an empty directory" : "is missing");
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    HostOptions options;
    std::string error;
    if (!HostOptions::parse(argc, argv, options, error) || options.help) {
        std::fprintf(options.help ? stdout : stderr, "%s%s%s", error.c_str(), error.empty() ? "" : "\n",
                     HostOptions::usage());
        return options.help ? 0 : 2;
    }
    engine::setLogVerbose(options.verbose);
    // A script is checked in full before anything runs.
    std::unique_ptr<ScriptRunner> script;
    if (!options.script.empty()) {
        Script steps;
        if (!Script::load(options.script, steps, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 2;
        }
        script = std::make_unique<ScriptRunner>(std::move(steps));
    }
    std::unique_ptr<Monkey> monkey;
    if (options.monkey) {
        monkey = std::make_unique<Monkey>(*options.monkey);
    }
    const std::string assets = options.assetsDir.empty() ? SLICEQUIZ_ASSETS_DIR : options.assetsDir;
    if (!contentIsThere(assets)) {
        return 1;
    }
    if (options.seed) {
        engine::random::seed(*options.seed);
    }
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setResourceRoot(assets);
    if (!options.dataDir.empty()) {
        files->setWritablePath(options.dataDir);
    }

    // The first screen's pictures decode while the window opens.
    HostCallbacks app = makeHostCallbacks(options);
    app.prepare(options.windowWidth, options.windowHeight);
    DesktopWindow window;
    if (!window.open(options, error)) {
        std::fprintf(stderr, "slicequiz: %s\n", error.c_str());
        app.shutdown();
        return 1;
    }
    engine::Director::getInstance()->setRenderer(window.takeRenderer());
    app.attachWindow(window.getNativeWindow());
    if (!app.start(window.getWidth(), window.getHeight())) {
        app.shutdown();
        return 1;
    }

    InputMapper input(app, window);
    const bool fixedStep = options.frames.has_value() || options.headless || script || monkey;
    Uint64 last = SDL_GetPerformanceCounter();
    // With --walk, the frames of the walk are not counted: --frames bounds what comes after it.
    long counted = 0;
    for (long frame = 0; !options.frames || counted < *options.frames; ++frame) {
        if (!input.pumpEvents() || app.wantsQuit()) {
            break;
        }
        // The script's steps start once the application stops driving itself (an autopilot's level).
        if (script && !app.busy() && !script->beforeFrame(app)) {
            break;
        }
        if (monkey && !app.busy()) {
            monkey->beforeFrame(app);
        }
        float dt = 1.0f / 60.0f;
        if (!fixedStep) {
            // Real time in a window, capped so a stall (window dragged, debugger) does not jump the game.
            const Uint64 now = SDL_GetPerformanceCounter();
            dt = static_cast<float>(static_cast<double>(now - last) / static_cast<double>(SDL_GetPerformanceFrequency()));
            dt = dt > 0.1f ? 0.1f : dt;
            last = now;
        }
        if (!(options.walk && app.busy())) {
            ++counted;
        }
        // Headless frames run back to back, as fast as the machine allows.
        app.frame(dt);
        if (frame == 0 && options.reportFirstFrame) {
            timespec now{};
            clock_gettime(CLOCK_MONOTONIC, &now);
            std::printf("first-frame %lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
            std::fflush(stdout);
        }
    }
    int status = script ? script->status() : (app.status ? app.status() : 0);
    if (!options.screenshot.empty()) {
        engine::Renderer* renderer = engine::Director::getInstance()->getRenderer();
        if (renderer == nullptr || !renderer->savePNG(options.screenshot)) {
            std::fprintf(stderr, "slicequiz: cannot write %s\n", options.screenshot.c_str());
            status = 1;
        }
    }
    if (monkey) {
        std::printf("%s\n", monkey->report().c_str());
    }
    app.shutdown();
    engine::AudioEngine::end();
    return status;
}
