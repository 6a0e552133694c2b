// The walk over every screen: a list of steps made from the directory's stops, played one per frame or more.
#include "app/ScreenWalk.h"

#include "app/AppEntry.h"
#include "armory/ArmorySelection.h"
#include "play/Autopilot.h"
#include "play/GameLayer.h"
#include "play/HUDLayer.h"
#include "play/GameOverScreen.h"
#include "play/PauseLayer.h"
#include "screens/MainMenuScene.h"
#include "study/MistakesLayer.h"
#include "study/StudyClock.h"

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"

namespace {

constexpr float kFramesPerSecond = 60.0f;

int framesFor(float seconds) { return static_cast<int>(seconds * kFramesPerSecond + 0.5f); }

engine::Node* pauseButton()
{
    GameLayer* layer = Autopilot::runningGameLayer();
    engine::Node* bar = layer ? layer->getChildByTag(Tags::kQuestionBar) : nullptr;
    engine::Node* menu = bar ? bar->getChildByTag(HUDLayer::kPauseMenuTag) : nullptr;
    return menu ? menu->getChildByTag(HUDLayer::kPauseItemTag) : nullptr;
}

/// The item with the tag in any menu among the node's children; null without the node or the item.
engine::Node* menuItem(engine::Node* parent, int tag)
{
    if (parent == nullptr) return nullptr;
    for (engine::Node* child : parent->getChildren()) {
        if (dynamic_cast<engine::Menu*>(child) != nullptr) {
            if (engine::Node* item = child->getChildByTag(tag)) return item;
        }
    }
    return nullptr;
}

engine::Node* overlayButton(int tag)
{
    GameLayer* layer = Autopilot::runningGameLayer();
    return menuItem(layer ? layer->getChildByTag(Tags::kPauseOverlay) : nullptr, tag);
}

/// The result board's MISTAKES button, when a result board runs.
engine::Node* mistakesButton()
{
    return menuItem(dynamic_cast<GameOverScreen*>(engine::Director::getInstance()->getRunningScene()),
                    GameOverScreen::kMistakes);
}

MistakesLayer* mistakesList()
{
    engine::Node* scene = engine::Director::getInstance()->getRunningScene();
    return scene ? dynamic_cast<MistakesLayer*>(scene->getChildByTag(MistakesLayer::kTag)) : nullptr;
}

} // namespace

ScreenWalk::ScreenWalk(std::function<void()> hostBackKey) : m_hostBackKey(std::move(hostBackKey)) {}
ScreenWalk::~ScreenWalk() = default;

void ScreenWalk::plan()
{
    m_planned = true;
    const std::vector<std::string> names = ScreenDirectory::names();
    std::vector<WalkStop> stops = ScreenDirectory::walk();
    // Level selection some days on, when what the played levels answered wrong has come due: the practice
    // button with its count. The clock goes back to what it was at the front door after it.
    auto clockBefore = std::make_shared<std::optional<int>>();
    WalkStop due;
    due.request.name = "LevelSelectionScreen";
    due.request.subject = "bio";
    due.request.group = 1;
    due.prepare = [clockBefore] {
        *clockBefore = StudyClock::setDay();
        StudyClock::setToday(StudyClock::today() + 3);
    };
    stops.push_back(due);
    if (!names.empty()) {
        // Home again at the end, so that whatever comes after the walk starts at the front door.
        WalkStop home;
        home.request.name = names.front();
        home.prepare = [clockBefore] { StudyClock::setToday(*clockBefore); };
        stops.push_back(home);
    }
    auto add = [this](Kind kind, float seconds, int tag = 0) {
        Step step;
        step.kind = kind;
        step.frames = framesFor(seconds);
        step.tag = tag;
        m_steps.push_back(step);
    };
    bool hintShown = false;
    bool levelEnded = false;
    for (WalkStop& stop : stops) {
        Step start;
        start.kind = Kind::Start;
        start.stop = stop;
        m_steps.push_back(start);
        if (!stop.play) {
            add(Kind::Stay, stop.seconds);
            continue;
        }
        // The first played level: nothing cut for its first question, long enough for level 1's finger hint.
        // Then the autopilot cuts right plates, then wrong ones.
        if (!hintShown) {
            add(Kind::Stay, 10.0f);
            hintShown = true;
        }
        add(Kind::Play, stop.seconds);
        add(Kind::PlayWrong, 5.0f);
        add(Kind::TapPause, 0);
        add(Kind::Stay, 0.5f);
        add(Kind::TapOverlay, 0, PauseLayer::kArmory);
        add(Kind::Stay, 0.5f);
        add(Kind::Back, 0);
        add(Kind::Stay, 0.5f);
        add(Kind::TapOverlay, 0, PauseLayer::kClose);
        add(Kind::Play, 1.0f);
        if (!levelEnded) {
            // The first played level ends here, failed: its board's mistakes list with what was cut wrong, a
            // flag set and cleared again, and back to the board.
            levelEnded = true;
            add(Kind::EndLevel, 0);
            add(Kind::Stay, 0.5f);
            add(Kind::TapMistakes, 0);
            add(Kind::Stay, 0.5f);
            add(Kind::TapFlag, 0);
            add(Kind::Stay, 0.25f);
            add(Kind::TapFlag, 0);
            add(Kind::Stay, 0.25f);
            add(Kind::CloseMistakes, 0);
            add(Kind::Stay, 0.25f);
        }
    }
    if (m_hostBackKey) {
        // On the front door, the back key asks whether to quit; the second one answers no.
        add(Kind::HostBack, 0);
        add(Kind::Stay, 0.5f);
        add(Kind::HostBack, 0);
        add(Kind::Stay, 0.25f);
    }
    m_stops = static_cast<int>(stops.size());
}

bool ScreenWalk::tap(engine::Node* button)
{
    if (button == nullptr) return false;
    const engine::Size size = button->getContentSize();
    m_fingerAt = button->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
    m_touchId += 1;
    engine::Director::getInstance()->touchBeganInDesign(m_touchId, m_fingerAt);
    m_fingerDown = true;
    return true;
}

void ScreenWalk::afterFrame()
{
    if (m_done) return;
    if (!m_planned) plan();
    engine::Director* director = engine::Director::getInstance();
    if (m_fingerDown) {
        director->touchEndedInDesign(m_touchId, m_fingerAt);
        m_fingerDown = false;
        return;
    }
    // A scene change asked for takes effect at the next frame: the step waits for it.
    if (director->hasPendingSceneChange()) return;
    while (m_index < m_steps.size()) {
        Step& step = m_steps[m_index];
        switch (step.kind) {
        case Kind::Start: {
            ++m_index;
            m_frame = 0;
            m_pilot.reset();
            if (step.stop.prepare) step.stop.prepare();
            std::string error;
            if (AppEntry::startScreen(step.stop.request, error)) {
                m_screens.insert(step.stop.request.name);
            } else {
                ++m_notBuilt;
                engine::logWarning("walk: %s", error.c_str());
            }
            return;
        }
        case Kind::Stay:
        case Kind::Play:
        case Kind::PlayWrong:
            if (step.kind != Kind::Stay) {
                const Autopilot::Mode mode = step.kind == Kind::Play ? Autopilot::Mode::Right : Autopilot::Mode::Wrong;
                if (!m_pilot || m_pilotMode != static_cast<int>(mode)) {
                    m_pilot = std::make_unique<Autopilot>(mode);
                    m_pilotMode = static_cast<int>(mode);
                }
                m_pilot->afterFrame();
            }
            // A tap of the autopilot's is let up before the next step.
            if (m_frame++ < step.frames || (m_pilot && m_pilot->touching())) return;
            m_frame = 0;
            ++m_index;
            continue;
        case Kind::TapPause:
            ++m_index;
            if (tap(pauseButton())) return;
            continue;
        case Kind::TapOverlay:
            ++m_index;
            if (tap(overlayButton(step.tag))) return;
            continue;
        case Kind::EndLevel:
            ++m_index;
            if (GameLayer* layer = Autopilot::runningGameLayer(); layer != nullptr && !layer->hasLevelEnded()) {
                m_pilot.reset();
                layer->levelEnd();
                return;
            }
            continue;
        case Kind::TapMistakes:
            ++m_index;
            if (tap(mistakesButton())) return;
            continue;
        case Kind::TapFlag:
            ++m_index;
            if (MistakesLayer* list = mistakesList(); list != nullptr && !list->rows().empty()) {
                if (tap(list->rows().front().flag)) return;
            }
            continue;
        case Kind::CloseMistakes:
            ++m_index;
            if (mistakesList() != nullptr) {
                director->backKeyClicked();
                return;
            }
            continue;
        case Kind::HostBack:
            ++m_index;
            // Only on the front door, where the host's back key asks its question (or answers it).
            if (dynamic_cast<MainMenuScene*>(director->getRunningScene()) != nullptr) {
                m_hostBackKey();
                return;
            }
            continue;
        case Kind::Back:
            ++m_index;
            // Only the hub over the paused level is left this way: on another screen (a level that ended at
            // once), the back key could leave the walk, or the game.
            if (auto* hub = dynamic_cast<ArmorySelection*>(director->getRunningScene());
                hub != nullptr && hub->getMode() == 2) {
                director->backKeyClicked();
                return;
            }
            continue;
        }
    }
    m_pilot.reset();
    m_done = true;
}

std::string ScreenWalk::report() const
{
    std::string text = "walk: " + std::to_string(m_stops) + " stops, " + std::to_string(m_notBuilt) +
                       " not built, " + std::to_string(m_screens.size()) + " screens:";
    for (const std::string& name : m_screens) text += " " + name;
    return text;
}
