// Entry API shared by the hosts.
#include "app/AppEntry.h"

#include "app/GameApplication.h"
#include "app/MessageBridge.h"
#include "app/ResourceProfile.h"
#include "armory/AdvanceScrollView.h"
#include "app/ScreenDirectory.h"
#include "data/Utility.h"
#include "play/GameLayer.h"
#include "screens/MainMenuLayer.h"
#include "study/Practice.h"
#include "study/StudyClock.h"
#include "study/StudyContent.h"
#include "study/StudyRecord.h"
#include "study/StudyRound.h"

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/director/NotificationCenter.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/ImageLoader.h"
#include "engine/render/TextureCache.h"

#include <chrono>
#include <cstdint>
#include <random>

namespace AppEntry {

namespace {
bool s_launched = false;

// Every run orders the questions anew. This happens when the library is loaded, before any host code runs,
// so a host that wants a fixed order (the desktop's --seed) simply seeds again afterwards.
[[maybe_unused]] const bool s_seeded = [] {
    const auto now = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    engine::random::seed(static_cast<std::uint32_t>(std::random_device{}() ^ now ^ (now >> 32)));
    return true;
}();
} // namespace

bool nativeInit(int width, int height)
{
    engine::Director* director = engine::Director::getInstance();
    if (!s_launched) {
        director->setFrameSize(static_cast<float>(width), static_cast<float>(height));
        GameApplication::create()->applicationDidFinishLaunching();
        s_launched = true;
        return true;
    }
    // The graphics context was lost and made again: rebuild graphics state only.
    engine::TextureCache::getInstance()->reloadAllTextures();
    engine::NotificationCenter::getInstance()->postNotification("event_come_to_foreground", nullptr);
    return false;
}

void prepareFirstScreen(int width, int height)
{
    // The directories launch will search for a surface of this size, and the front door's pictures in them.
    engine::FileUtils::getInstance()->setSearchResolutionsOrder(
        ResourceProfile::choose(static_cast<float>(width), static_cast<float>(height)).directories);
    engine::ImageLoader::getInstance()->prefetch(MainMenuLayer::picturesToLoad());
}

bool isLaunched() { return s_launched; }

void enterBackground()
{
    if (GameApplication* app = GameApplication::sharedApplication()) {
        app->applicationDidEnterBackground();
    }
}

void enterForeground()
{
    if (GameApplication* app = GameApplication::sharedApplication()) {
        app->applicationWillEnterForeground();
    }
}

void backKey() { engine::Director::getInstance()->backKeyClicked(); }
void touchBegan(int id, float x, float y) { engine::Director::getInstance()->touchesBegan(id, x, y); }
void touchMoved(int id, float x, float y) { engine::Director::getInstance()->touchesMoved(id, x, y); }
void touchEnded(int id, float x, float y) { engine::Director::getInstance()->touchesEnded(id, x, y); }
void touchCancelled(int id, float x, float y) { engine::Director::getInstance()->touchesCancelled(id, x, y); }
void mouseWheel(float x, float y, float notches) { engine::Director::getInstance()->mouseWheel(x, y, notches); }
void bridgeCall(const std::string& json) { MessageBridge::handleIncoming(json); }

void frame(float dt)
{
    MessageBridge::dispatchPending();
    engine::Director::getInstance()->mainLoop(dt);
    // Between frames is the quiet moment for the settings store's last good copy (at most once a minute).
    engine::UserDefault::getInstance()->keepGoodCopyIfDue(std::chrono::steady_clock::now());
}

bool startLevel(const std::string& subject, int level)
{
    ScreenRequest request;
    request.name = "GameScene";
    request.subject = subject;
    request.level = level;
    std::string error;
    if (!startScreen(request, error)) {
        engine::logWarning("%s", error.c_str());
        return false;
    }
    return true;
}

bool startScreen(const ScreenRequest& request, std::string& error)
{
    engine::Node* screen = ScreenDirectory::create(request, error);
    if (screen == nullptr) {
        return false;
    }
    engine::Director::getInstance()->replaceScene(screen);
    return true;
}

void shutdown()
{
    engine::Director::reset();
    // The picture workers are ours: joined before the process (or the next test) goes on.
    engine::ImageLoader::reset();
    // The study record's queued rows are written before it closes.
    StudyRecord::reset();
    StudyContent::reset();
    StudyRound::resetLast();
    Practice::reset();
    StudyClock::setToday(std::nullopt);
    GameApplication::destroy();
    MessageBridge::reset();
    Utility::resetProcessState();
    GameLayer::resetSharedValues();
    AdvanceScrollView::isJustClicked = false;
    s_launched = false;
}

} // namespace AppEntry
