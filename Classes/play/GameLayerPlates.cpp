// The answer plates of a question: building them, their entry, placement snap, hover, sinking, drift
// and the fling out of the window; and the finger hint of the first level.
#include "play/GameLayer.h"

#include "data/TableData.h"
#include "data/Utility.h"
#include "play/Answer.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Log.h"
#include "engine/base/String.h"
#include "engine/scene/Sprite.h"

#include <cstdio>

namespace {

/// Plate number for the dictionary key and the tag; grows for the life of the process.
int s_plateNumber = 1;

struct Column {
    float startFactor; // start x in plate widths, from the left edge (< 0) or right edge (> 0)
    bool fromRight;
    AnswerEntryType entry;
    float placedAt; // fraction of W
};

// Build order 1..4: answers 1, 2, 3, 4; on screen from the left: 1, 3, 4, 2.
constexpr Column kColumns[4] = {
    {-2.5f, false, kEntryFromLeft, 0.01f},
    {2.5f, true, kEntryFromRight, 0.755f},
    {-1.0f, false, kEntryFromLeft, 0.26f},
    {1.0f, true, kEntryFromRight, 0.51f},
};

/// The column's target test on the body x in pixels.
bool reachedColumn(int column, float x, float W)
{
    switch (column) {
    case 1: return x > 0;
    case 2: return x < 0.77f * W;
    case 3: return x > 0.25f * W;
    case 4: return x < 0.51f * W;
    default: return false;
    }
}

template <typename Fn>
void forEachPlate(engine::Dictionary* plates, Fn fn)
{
    for (const auto& entry : *plates) {
        auto* plate = static_cast<Answer*>(entry.second);
        if (plate->getBody()) {
            fn(plate, plate->getBody());
        }
    }
}

} // namespace

void GameLayer::createAnswerOptions()
{
    for (int i = 0; i < 4; ++i) {
        generateAnswer();
    }
    bool anyPlate = false;
    forEachPlate(m_plates.get(), [&anyPlate](Answer* plate, b2Body*) {
        plate->start();
        anyPlate = true;
    });
    if (!anyPlate) {
        // Nothing could be built (the plate shape or the record is missing): the question is skipped,
        // without costing a life, so that the level still runs to its end.
        engine::logWarning("question %d has no plates; skipped", Utility::getTotalQuesLeft() + 1);
        m_plates->removeAllObjects();
        m_plateCounter = 0;
        Utility::setTotalQuesLeft(Utility::getTotalQuesLeft() + 1);
        m_readyForNextQuestion = true;
    }
}

void GameLayer::generateAnswer()
{
    TableData* record = currentRecord();
    if (!record) {
        return;
    }
    const float w = engine::Sprite::create("iconWoodenPlate.png")->getContentSize().width;
    const float W = m_winSize.width;
    const float H = m_winSize.height;

    Answer* plate = Answer::create();
    addChild(plate, 0);
    m_plateCounter += 1;
    const Column& column = kColumns[m_plateCounter - 1];
    const float x = column.fromRight ? W + column.startFactor * w : column.startFactor * w;
    const engine::Vec2 position(x, 0.68f * H);
    const std::string text = record->answer(m_plateCounter)->getString();
    if (m_plateCounter == 4) {
        m_plateCounter = 0;
    }

    char key[48];
    std::snprintf(key, sizeof key, "%s_%d", "answerDictionary", s_plateNumber);
    m_plates->setObject(plate, key);
    const int number = s_plateNumber++;
    if (!plate->initAnswer(this, column.entry, position, number, text.c_str(), m_world.get())) {
        // A plate without a usable shape would never leave the world: take it out again.
        engine::logWarning("plate \"%s\" could not be built", text.c_str());
        if (b2Body* body = plate->getBody()) {
            plate->setBody(nullptr);
            destroyBody(body);
        }
        plate->removeFromParentAndCleanup(true);
        m_plates->removeObjectForKey(key);
    }
}

void GameLayer::checkPos()
{
    const float W = m_winSize.width;
    for (const auto& entry : *m_plates) {
        auto* plate = static_cast<Answer*>(entry.second);
        b2Body* body = plate->getBody();
        if (!body || plate->isPlaced()) {
            continue;
        }
        const int column = plate->getColumn();
        if (!reachedColumn(column, body->GetPosition().x * Utility::kPixelsPerMetre, W)) {
            continue;
        }
        // The snap makes the columns exact whatever the frame rate.
        m_arrivals += 1;
        body->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
        body->SetTransform(b2Vec2(kColumns[column - 1].placedAt * W / Utility::kPixelsPerMetre, body->GetPosition().y),
                           0.0f);
        plate->setPlaced(true);
        if (m_arrivals == 4) {
            m_arrivals = 0;
            m_slicingEnabled = true;
            m_throwReady = true;
            scheduleHoverEnd();
        }
    }
}

void GameLayer::scheduleHoverEnd()
{
    runAction(engine::Sequence::create({engine::DelayTime::create(5.0f),
                                        engine::CallFunc::create([this] { applyAnsBodyVel(); })}));
}

void GameLayer::applyAnsBodyVel()
{
    m_throwReady = false;
    startFingerHint();
    if (Utility::getTotalRightAns() > 0) {
        setAnsGravity();
    }
}

void GameLayer::setAnsGravity()
{
    // 2 m/s is 64 pixels a second; gravity scale stays 0, so the sinking is steady.
    forEachPlate(m_plates.get(), [](Answer*, b2Body* body) { body->SetLinearVelocity(b2Vec2(0.0f, -2.0f)); });
}

void GameLayer::setAnsBodyVel()
{
    forEachPlate(m_plates.get(), [](Answer*, b2Body* body) {
        body->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
        body->SetGravityScale(0.0f);
    });
}

void GameLayer::stopAnsObjects()
{
    if (Utility::getTotalRightAns() >= 1) {
        setAnsBodyVel();
    }
}

void GameLayer::setAnsGravityTest()
{
    const bool undecided = Utility::getTotalRightAns() != 0;
    forEachPlate(m_plates.get(), [undecided](Answer*, b2Body* body) {
        body->SetLinearVelocity(undecided ? b2Vec2(0.0f, -2.0f) : b2Vec2(0.0f, 0.0f));
    });
}

void GameLayer::exitAnswer()
{
    const float halfW = 0.5f * m_winSize.width;
    forEachPlate(m_plates.get(), [halfW](Answer*, b2Body* body) {
        const bool left = body->GetPosition().x * Utility::kPixelsPerMetre < halfW;
        body->SetLinearVelocity(b2Vec2(left ? -5000.0f : 5000.0f, 0.0f));
    });
    cutSliceValue = 50.0f;
}

void GameLayer::startFingerHint()
{
    // The hint belongs to level 1, not to a practice round played while level 1 is the current one.
    if (Utility::getDefaultLevel() != 1 || m_practice || m_cutInThisLevel || m_hintShown) {
        return;
    }
    m_hintShown = true;
    runAction(engine::Repeat::create(
        engine::Sequence::create({engine::CallFunc::create([this] { showFinger(); }), engine::DelayTime::create(1.0f),
                                  engine::CallFunc::create([this] { removeFinger(); }),
                                  engine::DelayTime::create(1.0f)}),
        3));
}

void GameLayer::showFinger()
{
    m_hintShowing = true;
    engine::Sprite* finger = engine::Sprite::create("Hand.png");
    const engine::Size size = finger->getContentSize();
    finger->setPosition(m_hintPoint.x + size.width, m_hintPoint.y - size.height * 1.2f);
    addChild(finger, 20, Tags::kFingerHint);
    finger->runAction(engine::MoveBy::create(0.8f, engine::Vec2(size.width * 0.8f, size.height * 1.45f)));
}

void GameLayer::removeFinger()
{
    m_hintShowing = false;
    removeChildByTag(Tags::kFingerHint, true);
}
