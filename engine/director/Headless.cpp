// The headless harness for tests and benchmarks.
#include "engine/director/Headless.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/ImageLoader.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace engine {

// Gives tests an engine they can drive by hand: construction resets the shared state, optionally
// redirects storage to a temporary directory, then sizes the director, and destruction takes it
// all down again. In between, touches and keys are handed to the director and step() runs its main
// loop to process them. Everything acts on the process-wide director, so two harnesses alive at
// once would disturb each other.
Headless::Headless() : Headless(Options()) {}

Headless::Headless(const Options& options)
{
    setUp(options);
}

void Headless::setUp(const Options& options)
{
    Director::reset();
    UserDefault::reset();
    random::reset();
    if (options.temporaryDataDirectory) {
        std::error_code ec;
        std::string pattern = (std::filesystem::temp_directory_path(ec) / "slicequiz-XXXXXX").string();
        // mkdtemp() replaces the X's inside the buffer itself, hence the writable data() pointer.
        if (char* made = mkdtemp(pattern.data())) {
            m_dataDirectory = made;
            FileUtils::getInstance()->setWritablePath(m_dataDirectory);
            UserDefault::setStorePath(m_dataDirectory + "/UserDefault.sqlite");
        } else {
            logWarning("Headless: cannot create a temporary data directory under %s", pattern.c_str());
        }
    }
    Director* d = Director::getInstance();
    // One side at zero or below discards the whole frame size: 800x0 with a 1024x768 design gives
    // 1024x768.
    Size frame = options.frameSize.width > 0 && options.frameSize.height > 0 ? options.frameSize : options.designSize;
    d->setFrameSize(frame.width, frame.height);
    d->setDesignResolutionSize(options.designSize.width, options.designSize.height);
}

Headless::~Headless()
{
    Director::reset();
    ImageLoader::reset();
    UserDefault::reset();
    // Empty when no directory was made, in which case the store path and file lookup were not
    // redirected and there is nothing to delete.
    if (!m_dataDirectory.empty()) {
        UserDefault::setStorePath("");
        FileUtils::reset();
        std::error_code ec;
        std::filesystem::remove_all(m_dataDirectory, ec);
    }
    // Cleared last so that objects autoreleased during the resets above are let go too.
    AutoreleasePool::getInstance().clear();
}

Director* Headless::director() const
{
    return Director::getInstance();
}

void Headless::runWithScene(Node* scene)
{
    director()->runWithScene(scene);
}

void Headless::step(int frames, float dt)
{
    for (int i = 0; i < frames; ++i) director()->mainLoop(dt);
}

void Headless::advance(float seconds, float dt)
{
    if (dt <= 0.0f) return;
    // Rounds to whole frames: 0.02 s at 1/60 is 1.2 frames, so one runs.
    step(static_cast<int>(std::lround(seconds / dt)), dt);
}

void Headless::touchBegan(int id, const Vec2& location)
{
    director()->touchBeganInDesign(id, location);
}

void Headless::touchMoved(int id, const Vec2& location)
{
    director()->touchMovedInDesign(id, location);
}

void Headless::touchEnded(int id, const Vec2& location)
{
    director()->touchEndedInDesign(id, location);
}

void Headless::touchCancelled(int id, const Vec2& location)
{
    director()->touchCancelledInDesign(id, location);
}

void Headless::tap(const Vec2& location, int id)
{
    touchBegan(id, location);
    step();
    touchEnded(id, location);
    step();
}

void Headless::swipe(const Vec2& from, const Vec2& to, int moves, int id)
{
    touchBegan(id, from);
    step();
    for (int i = 1; i <= moves; ++i) {
        // Each point is computed from the start, so rounding errors do not add up. With 4 moves
        // the first lands a quarter of the way; with 0 the loop, and its division, is skipped.
        touchMoved(id, from + (to - from) * (static_cast<float>(i) / static_cast<float>(moves)));
        step();
    }
    touchEnded(id, to);
    step();
}

void Headless::backKey()
{
    director()->backKeyClicked();
}

} // namespace engine
