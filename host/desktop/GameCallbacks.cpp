// The game behind the desktop loop: everything goes through the game's entry API, as on the phone,
// and the desktop bridge peer answers the game's platform messages.

#include "DesktopBridgePeer.h"
#include "HostCallbacks.h"

#include "app/AppEntry.h"
#include "app/MessageBridge.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"

#include <memory>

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
    callbacks.start = [options](int width, int height) {
        AppEntry::nativeInit(width, height);
        if (!options.subject.empty() && !AppEntry::startLevel(options.subject, options.level)) {
            return false;
        }
        return true;
    };
    callbacks.frame = [](float dt) { AppEntry::frame(dt); };
    callbacks.touchBegan = AppEntry::touchBegan;
    callbacks.touchMoved = AppEntry::touchMoved;
    callbacks.touchEnded = AppEntry::touchEnded;
    callbacks.touchCancelled = AppEntry::touchCancelled;
    callbacks.backKey = AppEntry::backKey;
    callbacks.enterBackground = AppEntry::enterBackground;
    callbacks.enterForeground = AppEntry::enterForeground;
    callbacks.wantsQuit = []() { return engine::Director::getInstance()->isEnded(); };
    callbacks.shutdown = []() {
        AppEntry::shutdown();
        MessageBridge::setPeer(nullptr);
        peer().reset();
    };
    return callbacks;
}
