// The game behind the desktop loop: everything goes through the game's entry API, as on the phone,
// and the desktop bridge peer answers the game's platform messages.

#include "DesktopBridgePeer.h"
#include "HostCallbacks.h"

#include "app/AppEntry.h"
#include "app/MessageBridge.h"
#include "app/ScreenDirectory.h"
#include "app/ScreenWalk.h"
#include "screens/SubjectChoice.h"
#include "play/Autopilot.h"
#include "study/FlagExport.h"
#include "study/Practice.h"
#include "study/StudyClock.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"

#include <cstdio>
#include <memory>
#include <optional>

namespace {

std::unique_ptr<DesktopBridgePeer>& peer()
{
    static std::unique_ptr<DesktopBridgePeer> instance;
    return instance;
}

} // namespace

HostCallbacks makeHostCallbacks(const HostOptions& options)
{
    HostCallbacks callbacks;
    peer() = std::make_unique<DesktopBridgePeer>();
    MessageBridge::setPeer(peer().get());
    callbacks.attachWindow = [](void* sdlWindow) { peer()->setWindow(sdlWindow); };
    callbacks.prepare = AppEntry::prepareFirstScreen;
    // A task that ends the program at once (the flag export) leaves its status here.
    auto finished = std::make_shared<std::optional<int>>();
    callbacks.start = [options, finished](int width, int height) {
        AppEntry::nativeInit(width, height);
        if (!options.now.empty()) {
            const std::optional<int> day = StudyClock::parseDate(options.now);
            if (!day) {
                std::fprintf(stderr, "slicequiz: --now %s is no day of the calendar\n", options.now.c_str());
                return false;
            }
            StudyClock::setToday(day);
        }
        if (!options.exportFlags.empty()) {
            const int rows = FlagExport::write(options.exportFlags);
            if (rows >= 0) {
                std::printf("export-flags rows=%d file=%s\n", rows, options.exportFlags.c_str());
            }
            *finished = rows >= 0 ? 0 : 1;
            return true;
        }
        if (!options.screen.empty()) {
            ScreenRequest request;
            request.name = options.screen;
            request.subject = options.subject;
            request.group = options.group;
            request.level = options.level;
            request.mode = options.mode;
            request.won = options.won;
            std::string error;
            if (!AppEntry::startScreen(request, error)) {
                std::fprintf(stderr, "slicequiz: %s\n", error.c_str());
                return false;
            }
        } else if (options.practice) {
            if (!selectSubject(options.subject)) {
                return false;
            }
            if (!Practice::start(options.subject)) {
                std::printf("%s\n", Practice::nothingDue(options.subject).c_str());
                *finished = 0;
            }
        } else if (!options.subject.empty() && !AppEntry::startLevel(options.subject, options.level)) {
            return false;
        }
        return true;
    };
    // With an autopilot the level plays itself through the real touch dispatch; the program reports the
    // level's end in one line and quits, or, given a script, leaves the rest to the script.
    std::shared_ptr<Autopilot> pilot;
    Autopilot::Mode mode = Autopilot::Mode::None;
    if (Autopilot::parseMode(options.autopilot, mode)) {
        pilot = std::make_shared<Autopilot>(mode);
    }
    // While the quit prompt shows, the keyboard answers it: Escape (the back key) says no, Enter yes.
    const auto hostBackKey = [] {
        if (!peer()->answerPrompt(false)) {
            AppEntry::backKey();
        }
    };
    std::shared_ptr<ScreenWalk> walk;
    if (options.walk) {
        walk = std::make_shared<ScreenWalk>(hostBackKey);
    }
    const bool practice = options.practice;
    callbacks.frame = [pilot, walk, practice](float dt) {
        AppEntry::frame(dt);
        if (walk && !walk->done()) {
            walk->afterFrame();
            if (walk->done()) {
                std::printf("%s\n", walk->report().c_str());
                std::fflush(stdout);
            }
        }
        if (pilot && !pilot->levelEnded()) {
            pilot->afterFrame();
            if (pilot->levelEnded()) {
                std::printf("%s\n", practice ? Practice::report().c_str() : pilot->report().c_str());
                std::fflush(stdout);
            }
        }
    };
    callbacks.touchBegan = AppEntry::touchBegan;
    callbacks.touchMoved = AppEntry::touchMoved;
    callbacks.touchEnded = AppEntry::touchEnded;
    callbacks.touchCancelled = AppEntry::touchCancelled;
    callbacks.mouseWheel = AppEntry::mouseWheel;
    callbacks.backKey = hostBackKey;
    callbacks.confirmKey = [] { peer()->answerPrompt(true); };
    callbacks.enterBackground = AppEntry::enterBackground;
    callbacks.enterForeground = AppEntry::enterForeground;
    const bool quitAtLevelEnd = options.script.empty();
    // After the walk, the monkey or the script goes on; else the program ends.
    const bool quitAfterWalk = options.script.empty() && !options.monkey;
    callbacks.wantsQuit = [pilot, quitAtLevelEnd, finished, walk, quitAfterWalk]() {
        return finished->has_value() || engine::Director::getInstance()->isEnded() ||
               (pilot && pilot->levelEnded() && quitAtLevelEnd) || (walk && walk->done() && quitAfterWalk);
    };
    callbacks.status = [finished]() { return finished->value_or(0); };
    callbacks.busy = [pilot, walk]() { return (pilot && !pilot->levelEnded()) || (walk && !walk->done()); };
    callbacks.shutdown = []() {
        AppEntry::shutdown();
        MessageBridge::setPeer(nullptr);
        peer().reset();
    };
    return callbacks;
}
