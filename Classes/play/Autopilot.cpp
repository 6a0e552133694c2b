// Autopilot: one tap per plate to cut, each a touch that begins on one frame and ends on the next (the
// frame between lets the world sweep cut the marked plate before the touch end clears the marks).
#include "play/Autopilot.h"

#include "data/TableData.h"
#include "data/Utility.h"
#include "play/Answer.h"
#include "play/GameLayer.h"
#include "play/GameScene.h"

#include "engine/base/Dictionary.h"
#include "engine/base/String.h"
#include "engine/director/Director.h"

#include <algorithm>
#include <cstdio>

namespace {

/// Where to tap a plate: its middle, just above its lower edge, so the short tap ray crosses the edge.
engine::Vec2 tapPoint(const Answer* plate)
{
    b2Body* body = plate->getBody();
    // The start values lie far outside the expected coordinates, so the first vertex replaces all
    // three.
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f;
    const b2Fixture* fixture = body->GetFixtureList();
    if (fixture && fixture->GetType() == b2Shape::e_polygon) {
        const auto* shape = static_cast<const b2PolygonShape*>(fixture->GetShape());
        for (int i = 0; i < shape->m_count; ++i) {
            const b2Vec2 v = body->GetWorldPoint(shape->m_vertices[i]);
            minX = std::min(minX, v.x);
            maxX = std::max(maxX, v.x);
            minY = std::min(minY, v.y);
        }
    } else {
        // Without a polygon the body's own position stands in for both sides and the lower edge.
        minX = maxX = body->GetPosition().x;
        minY = body->GetPosition().y;
    }
    const float scale = Utility::kPixelsPerMetre;
    // The bounds are in metres and the result in pixels: sides at 2 and 4 give a middle of 3,
    // times the scale. The 12 is added after scaling, so it is 12 pixels.
    return engine::Vec2((minX + maxX) * 0.5f * scale, minY * scale + 12.0f);
}

} // namespace

// On an unknown word the mode keeps the value the caller gave it.
bool Autopilot::parseMode(const std::string& text, Mode& mode)
{
    if (text == "right") {
        mode = Mode::Right;
    } else if (text == "wrong") {
        mode = Mode::Wrong;
    } else if (text == "none") {
        mode = Mode::None;
    } else {
        return false;
    }
    return true;
}

GameLayer* Autopilot::runningGameLayer()
{
    auto* scene = dynamic_cast<GameScene*>(engine::Director::getInstance()->getRunningScene());
    if (!scene) {
        return nullptr;
    }
    for (engine::Node* child : scene->getChildren()) {
        if (auto* layer = dynamic_cast<GameLayer*>(child)) {
            return layer;
        }
    }
    return nullptr;
}

// Meant to run once per frame. A call does at most one thing to the touch: it lifts the finger put
// down earlier or puts it on one plate, so a tap spans two calls.
void Autopilot::afterFrame()
{
    engine::Director* director = engine::Director::getInstance();
    GameLayer* layer = runningGameLayer();
    if (!layer) {
        // The end counts only when a level was seen running, its result is recorded and no scene
        // change is still waiting. A result left from an earlier level is therefore not enough by
        // itself.
        if (m_sawLevel && GameLayer::lastLevelEnd.ended && !director->hasPendingSceneChange()) {
            m_levelEnded = true;
        }
        return;
    }
    m_sawLevel = true;
    // A change in the number of questions left marks a new question. Clearing the pending plate
    // lets the wrong pilot cut once more.
    if (Utility::getTotalQuesLeft() != m_question) {
        m_question = Utility::getTotalQuesLeft();
        m_pendingPlate = 0;
    }
    // The release comes before the pause and slicing checks below; after them, a pause in mid-tap
    // would leave the finger down.
    if (m_fingerDown) {
        director->touchEndedInDesign(m_touchId, engine::Vec2());
        m_fingerDown = false;
        return;
    }
    if (m_mode == Mode::None || !layer->isSlicingEnabled() || layer->getRightAnswersNeeded() <= 0 ||
        Utility::isPauseScreenOn) {
        return;
    }
    TableData* record = layer->currentRecord();
    if (!record) {
        return;
    }
    const std::string right1 = record->correctAnswer(1)->getString();
    const std::string right2 = record->correctAnswer(2)->getString();
    // One wrong cut decides nothing on a two-answer question; the wrong pilot cuts once per question.
    if (m_mode == Mode::Wrong && m_pendingPlate != 0) {
        return;
    }
    for (const auto& entry : *layer->getPlates()) {
        auto* plate = static_cast<Answer*>(entry.second);
        // Plates still sliding in are passed over, so the tap point is taken from a plate that has
        // reached its place.
        if (!plate->getBody() || plate->isCut() || !plate->isPlaced()) {
            continue;
        }
        const bool right = plate->getOption() == right1 || plate->getOption() == right2;
        // Keeps the plates that fit the mode: in Right mode a wrong plate gives false != true and
        // is skipped, in Wrong mode a right one gives true != false.
        if (right != (m_mode == Mode::Right)) {
            continue;
        }
        // Each tap gets a fresh id, 101 for the first, and the release on the next call uses the
        // same one.
        m_touchId += 1;
        director->touchBeganInDesign(m_touchId, tapPoint(plate));
        m_fingerDown = true;
        m_taps += 1;
        m_pendingPlate = plate->getTag();
        return;
    }
}

std::string Autopilot::report() const
{
    const GameLayer::LevelEnd& end = GameLayer::lastLevelEnd;
    char line[160];
    std::snprintf(line, sizeof line, "level-end score=%d lives=%d coins=%d questions=%d next=%s", end.score,
                  end.livesLeft, Utility::getCoinCount(), end.questionsShown, end.passed ? "review" : "gameover");
    return line;
}
