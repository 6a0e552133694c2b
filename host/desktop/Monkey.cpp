// The seeded monkey of the desktop program.
#include "Monkey.h"

#include "HostCallbacks.h"
#include "Script.h"

#include "engine/director/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/MenuItem.h"

#include <algorithm>
#include <vector>

namespace {

/// The centres (window points) of everything on screen a finger can press: menu items, and nodes that take
/// touches of their own other than whole layers.
void collectTargets(engine::Node* node, std::vector<engine::Vec2>& targets)
{
    // A hidden node cuts off its whole subtree, so a button under an invisible parent is not a
    // target. The null test also covers a director with no running scene.
    if (node == nullptr || !node->isVisible()) {
        return;
    }
    auto* item = dynamic_cast<engine::MenuItem*>(node);
    const bool ownTouches =
        dynamic_cast<engine::TouchDelegate*>(node) != nullptr && dynamic_cast<engine::Layer*>(node) == nullptr;
    // A disabled menu item is refused by both halves, even if it takes touches itself. Its
    // children, like a layer's, are still searched below.
    if ((item != nullptr && item->isEnabled()) || (item == nullptr && ownTouches)) {
        const engine::Size size = node->getContentSize();
        targets.push_back(node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2)));
    }
    for (engine::Node* child : node->getChildren()) {
        collectTargets(child, targets);
    }
}

} // namespace

// Each draw advances the one generator that all choices share, so adding, dropping or reordering a
// draw changes everything a given seed plays afterwards.
float Monkey::uniform(float low, float high)
{
    return std::uniform_real_distribution<float>(low, high)(m_random);
}

std::string Monkey::report() const
{
    std::string text = "monkey: " + std::to_string(m_frames) + " frames, " + std::to_string(m_screens.size()) +
                       " screens:";
    for (const std::string& name : m_screens) {
        text += " " + name;
    }
    return text;
}

void Monkey::startGesture(HostCallbacks& app)
{
    engine::Director* director = engine::Director::getInstance();
    const engine::Size design = director->getDesignResolutionSize();
    const std::string screen = ScriptRunner::runningSceneName();
    // One roll picks the action by rising thresholds: under 0.04 back, under 0.05 away and back,
    // under 0.55 tap, under 0.9 swipe, otherwise hold. On MainMenuScene a roll of 0.02 fails the
    // first test and falls into the second, so it goes to the background instead.
    const float roll = uniform(0, 1);
    if (roll < 0.04f && screen != "MainMenuScene") {
        app.backKey();
        return;
    }
    if (roll < 0.05f) {
        // Away and back, as a phone call would.
        app.enterBackground();
        app.enterForeground();
        return;
    }
    std::vector<engine::Vec2> targets;
    collectTargets(director->getRunningScene(), targets);
    engine::Vec2 at(uniform(0, design.width), uniform(0, design.height));
    // Swipes and holds may start on a target too, not only taps. An empty list skips the second
    // draw and keeps the index range below valid.
    if (!targets.empty() && uniform(0, 1) < 0.5f) {
        at = targets[std::uniform_int_distribution<std::size_t>(0, targets.size() - 1)(m_random)];
    }
    // The end starts out equal to the start, so a tap or hold stays in place; only a swipe moves
    // it.
    m_x0 = m_x1 = at.x;
    m_y0 = m_y1 = at.y;
    if (roll < 0.55f) {
        m_gesture = Gesture::Tap;
        m_framesTotal = 1;
    } else if (roll < 0.9f) {
        m_gesture = Gesture::Swipe;
        m_x1 = uniform(0, design.width);
        m_y1 = uniform(0, design.height);
        m_framesTotal = std::uniform_int_distribution<int>(2, 30)(m_random);
    } else {
        m_gesture = Gesture::Hold;
        m_framesTotal = std::uniform_int_distribution<int>(20, 120)(m_random);
    }
    m_framesLeft = m_framesTotal;
    const engine::Size frame = director->getFrameSize();
    // Design y grows upwards and frame y downwards: with a height of 768, design y 768 becomes 0
    // and design y 0 the full frame height.
    app.touchBegan(0, m_x0 / design.width * frame.width, (design.height - m_y0) / design.height * frame.height);
}

void Monkey::beforeFrame(HostCallbacks& app)
{
    ++m_frames;
    const std::string screen = ScriptRunner::runningSceneName();
    if (screen != "(none)" && screen.rfind("Transition", 0) != 0) {
        m_screens.insert(screen);
    }
    engine::Director* director = engine::Director::getInstance();
    const engine::Size design = director->getDesignResolutionSize();
    const engine::Size frame = director->getFrameSize();
    auto px = [&](float x) { return x / design.width * frame.width; };
    auto py = [&](float y) { return (design.height - y) / design.height * frame.height; };

    if (m_gesture == Gesture::None) {
        // A pause between gestures, now and then a long one, as a player reading a question takes.
        if (uniform(0, 1) < 0.25f) {
            startGesture(app);
        }
        return;
    }
    --m_framesLeft;
    // With 4 frames in total, the calls after the touch began give t = 0.25, 0.5 and 0.75 as
    // moves; the fourth leaves no frames and lifts the finger at the end point.
    const float t = 1.0f - static_cast<float>(m_framesLeft) / static_cast<float>(std::max(1, m_framesTotal));
    const float x = m_x0 + (m_x1 - m_x0) * t;
    const float y = m_y0 + (m_y1 - m_y0) * t;
    if (m_framesLeft > 0) {
        app.touchMoved(0, px(x), py(y));
        return;
    }
    app.touchEnded(0, px(m_x1), py(m_y1));
    m_gesture = Gesture::None;
}
