// Headless launch of the real game for the playthrough tests.
#include "GameHarness.h"

#include "app/AppEntry.h"
#include "play/Answer.h"
#include "play/GameLayer.h"
#include "play/HUDLayer.h"

#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/Renderer.h"
#include "engine/render/sdl/SdlRenderer.h"

#include <filesystem>


GameHarness::GameHarness() : GameHarness(Options()) {}

// The storage paths and the resource root are set before launch(), so the game starts with them in
// place. With no directory given, Headless provides a temporary one. A given directory is created
// if it is missing and holds the profile store as well.
GameHarness::GameHarness(const Options& options) : m_options(options)
{
    engine::Headless::Options headless;
    headless.frameSize = engine::Size(static_cast<float>(options.frameWidth), static_cast<float>(options.frameHeight));
    headless.designSize = headless.frameSize;
    headless.temporaryDataDirectory = options.dataDirectory.empty();
    m_headless = std::make_unique<engine::Headless>(headless);
    if (!options.dataDirectory.empty()) {
        std::filesystem::create_directories(options.dataDirectory);
        engine::FileUtils::getInstance()->setWritablePath(options.dataDirectory + "/");
        engine::UserDefault::setStorePath(options.dataDirectory + "/UserDefault.sqlite");
    }
    engine::FileUtils::getInstance()->setResourceRoot(SLICEQUIZ_ASSETS_DIR);
    launch();
}

void GameHarness::launch()
{
    // Seeded before the game starts, so that random numbers drawn during start-up repeat too. A
    // relaunch seeds again with the same value.
    engine::random::seed(m_options.seed);
    AppEntry::nativeInit(m_options.frameWidth, m_options.frameHeight);
    if (m_options.draw) {
        engine::Director* director = engine::Director::getInstance();
        const engine::Size frame(static_cast<float>(m_options.frameWidth), static_cast<float>(m_options.frameHeight));
        // Comes after nativeInit(), because the window size is read from the director that the
        // game has set up by then.
        director->setRenderer(engine::SdlRenderer::createHeadless(frame, director->getWinSize()));
    }
}

// m_headless is kept, and with it the data directory. The autopilot is dropped, so a test that
// wants one in the next run has to set it again.
void GameHarness::relaunch()
{
    AppEntry::shutdown();
    engine::UserDefault::reset();
    m_autopilot.reset();
    launch();
}

GameHarness::~GameHarness()
{
    // The game is shut down while the headless engine still exists. The paths, which are global,
    // are reset last so that the next harness starts without them.
    AppEntry::shutdown();
    m_headless.reset();
    // A directory of the test's own stays; the engine forgets it.
    engine::UserDefault::setStorePath("");
    engine::FileUtils::reset();
}

bool GameHarness::startLevel(const std::string& subject, int level)
{
    const bool started = AppEntry::startLevel(subject, level);
    // Runs even when the level could not be started, so the clock moves on by one frame either
    // way.
    frame();
    return started;
}

void GameHarness::frame()
{
    AppEntry::frame(1.0f / 60.0f);
    // The touches come after the frame, so the game sees them in the next one.
    if (m_autopilot) {
        m_autopilot->afterFrame();
    }
}

void GameHarness::frames(int count)
{
    for (int i = 0; i < count; ++i) {
        frame();
    }
}

engine::Node* GameHarness::runningScene() { return engine::Director::getInstance()->getRunningScene(); }

namespace {

// A hidden node cuts off its whole subtree, so a visible button on a hidden panel is not found. A
// parent is matched before its children, and the first match wins when a tag occurs twice.
engine::Node* findVisible(engine::Node* node, int tag)
{
    if (node == nullptr || !node->isVisible()) {
        return nullptr;
    }
    if (node->getTag() == tag) {
        return node;
    }
    for (engine::Node* child : node->getChildren()) {
        if (engine::Node* found = findVisible(child, tag)) {
            return found;
        }
    }
    return nullptr;
}

} // namespace

engine::Node* GameHarness::findByTag(int tag) { return findVisible(runningScene(), tag); }

engine::Vec2 GameHarness::centreOf(engine::Node* node)
{
    const engine::Size size = node->getContentSize();
    return node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
}

// Both calls use finger 9, so the release belongs to the press. The frame between them lets the
// game handle the press first.
void GameHarness::tap(const engine::Vec2& at)
{
    m_headless->touchBegan(9, at);
    frame();
    m_headless->touchEnded(9, at);
    frames(2);
}

// True means only that a node was found and its centre touched, not that the node reacted:
// something lying over it may take the touch.
bool GameHarness::tapTag(int tag)
{
    engine::Node* node = findByTag(tag);
    if (node == nullptr) {
        return false;
    }
    tap(centreOf(node));
    return true;
}

GameLayer* GameHarness::layer() const { return Autopilot::runningGameLayer(); }

// Null while no level is running.
HUDLayer* GameHarness::display() const
{
    GameLayer* game = layer();
    return game ? game->getDisplay() : nullptr;
}

engine::Image GameHarness::screenshot() const
{
    engine::Renderer* renderer = engine::Director::getInstance()->getRenderer();
    return renderer ? renderer->readPixels() : engine::Image();
}
