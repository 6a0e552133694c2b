// Slicing: touches, the swipe trail, the two slicing rays, cutting a plate's polygon in two, judging the
// answer and sending the pieces apart.
#include "play/GameLayer.h"

#include "data/SoundEffects.h"
#include "data/TableData.h"
#include "data/Utility.h"
#include "play/Answer.h"
#include "play/Character.h"
#include "play/HUDLayer.h"
#include "play/RaycastCallback.h"
#include "study/StudyRound.h"

#include "engine/actions/Blink.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Log.h"
#include "engine/base/String.h"
#include "engine/director/Touch.h"
#include "engine/scene/MotionStreak.h"
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

namespace {

// The follow step is scheduled under this key in ccTouchMoved and unscheduled under the same text
// in unScheduleCharPos, which has its own constant in GameLayerNinja.cpp. Change both together, or
// the step keeps running after the finger lifts.
const char* const kFollowKey = "charPos";
/// A piece gets up to 8 vertices; the two cut points plus the plate's own vertices fit in 24.
constexpr int kMaxCutVertices = 24;

// Twice the signed area of the triangle a, b, p: positive when p lies left of the direction a to
// b, negative on the right, zero on the line. With a (0,0), b (4,0) and p (1,-1) it gives -4, so p
// is below.
float orientation(const b2Vec2& a, const b2Vec2& b, const b2Vec2& p)
{
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

/// The physics polygon welds points closer than half a linear slop and falls back to a box when fewer
/// than three survive; a piece must keep three well-apart points to become a body of its own shape.
bool survivesWelding(const b2Vec2* points, int count)
{
    std::vector<b2Vec2> kept;
    // Compared squared against squared below, which saves the square root.
    const float weld = 0.5f * b2_linearSlop;
    for (int i = 0; i < count; ++i) {
        const bool unique = std::none_of(kept.begin(), kept.end(), [&](const b2Vec2& k) {
            return b2DistanceSquared(k, points[i]) < weld * weld;
        });
        if (unique) {
            kept.push_back(points[i]);
        }
    }
    // One welded point is enough to fail the piece, even if three others remain, so an accepted
    // list reaches the physics polygon with its vertex count unchanged.
    return kept.size() == static_cast<std::size_t>(count);
}

// Compares addresses only and does not follow the pointer asked about, so a delayed action can
// pass a body that has been destroyed since.
bool isWorldBody(b2World* world, const b2Body* body)
{
    for (const b2Body* b = world->GetBodyList(); b; b = b->GetNext()) {
        if (b == body) {
            return true;
        }
    }
    return false;
}

} // namespace

bool GameLayer::ccTouchBegan(engine::Touch* touch, engine::Event*)
{
    const engine::Vec2 location = touch->getLocation();
    m_swipeStart = location;
    if (m_ninja) {
        m_ninja->setTargetPoint(location);
        m_ninja->getBodySprite()->stopAllActions();
        m_ninja->getWeaponSprite()->stopAllActions();
        m_ninja->stopRestAnim();
    }
    // The trail must be recreated before addMotionStreakPoint looks it up by tag, and the slice
    // flags of an earlier swipe must be gone before the first ray of this one is cast.
    resetMotionStreak();
    clearSlices();
    const engine::Vec2 p = convertTouchToNodeSpace(touch);
    // startRayCasting places the ninja at this point, so it has to be set before the cast below.
    m_touchStartPoint = p;
    addMotionStreakPoint(p);
    // Start and end coincide, so a plain touch casts a vertical ray: with cutSliceValue at 5 it
    // runs from 5 pixels below the finger to 5 above.
    m_rayStart = p;
    m_rayEnd = p;
    // The throw buttons sit in the lower right corner: a touch there starts no cut.
    const bool onThrowButtons = p.y < 0.5f * m_winSize.height && p.x > 0.92f * m_winSize.width;
    if (!onThrowButtons) {
        startRayCasting();
    }
    return true;
}

// The trail and the ninja follow the finger at any time; rays are cast only while m_slicingEnabled
// is set, which checkPos does once four plates have arrived.
void GameLayer::ccTouchMoved(engine::Touch* touch, engine::Event*)
{
    const engine::Vec2 location = touch->getLocation();
    m_lastTouch = location;
    m_movedThisFrame = true;
    if (m_ninja) {
        m_ninja->setTargetPoint(location);
        // Small jitters do not start the chase: in a window 1000 wide the finger must be more than
        // 50 away from where it went down.
        if (m_swipeStart.distance(location) > 0.05f * m_winSize.width) {
            // Move events keep coming during a swipe; the flag makes sure the step is scheduled
            // once, and unScheduleCharPos clears it for the next swipe.
            if (!m_ninjaFollowScheduled) {
                schedule([this](float dt) { updateCharPos(dt); }, 0.0f, kFollowKey);
                m_ninjaFollowScheduled = true;
            }
            engine::Sprite* body = m_ninja->getBodySprite();
            const float halfWidth = body->getContentSize().width * 0.5f;
            // The figure turns only when the finger is beyond its own half width, which prevents
            // flickering. With the body at x 300 and 100 wide, a finger left of 250 clears the
            // flip, one right of 350 sets it, and anything between leaves it as it was.
            if (body->getPositionX() - halfWidth > m_lastTouch.x) {
                body->setFlipX(false);
                m_ninja->getWeaponSprite()->setFlipX(false);
            } else if (body->getPositionX() + halfWidth < m_lastTouch.x) {
                body->setFlipX(true);
                m_ninja->getWeaponSprite()->setFlipX(true);
            }
            m_ninja->playAnimationWithType(kAnimStrike);
        }
    }
    const engine::Vec2 p = convertTouchToNodeSpace(touch);
    addMotionStreakPoint(p);
    if (m_slicingEnabled) {
        // Only the end is set here, since startRayCasting moves the start on after each cast. If
        // slicing becomes enabled in the middle of a swipe, the first ray therefore reaches back
        // to the start left by the last cast.
        m_rayEnd = p;
        startRayCasting();
    }
}

void GameLayer::ccTouchEnded(engine::Touch*, engine::Event*)
{
    // Besides ending the chase, this copies the ninja's last target into m_touchStartPoint.
    unScheduleCharPos();
    clearSlices();
    m_swipeStart = engine::Vec2();
    m_lastTouch = engine::Vec2();
    if (m_ninja) {
        m_ninja->getBodySprite()->stopAllActions();
        m_ninja->getWeaponSprite()->stopAllActions();
        m_ninja->setStriking(false);
        if (m_ninja->getPose() == Character::kPoseStrike) {
            m_ninja->setInAirPos();
        }
    }
}

void GameLayer::ccTouchCancelled(engine::Touch* touch, engine::Event*)
{
    m_rayEnd = convertTouchToNodeSpace(touch);
}

void GameLayer::resetMotionStreak()
{
    // Removing the old trail first keeps at most one child under this tag, the one
    // addMotionStreakPoint finds. If creation fails there is no trail, and adding points does
    // nothing.
    removeChildByTag(Tags::kMotionStreak, true);
    engine::MotionStreak* streak =
        engine::MotionStreak::create(0.5f, 1.0f, 10.0f, engine::Color3B(255, 255, 255), "line.png");
    if (streak) {
        addChild(streak, 5, Tags::kMotionStreak);
    }
}

void GameLayer::addMotionStreakPoint(const engine::Vec2& point)
{
    if (auto* streak = static_cast<engine::MotionStreak*>(getChildByTag(Tags::kMotionStreak))) {
        streak->setPosition(point);
        streak->setColor(engine::Color3B(255, 255, 255));
    }
}

// Casts the latest stretch of the swipe through the world in both directions. The start is lowered
// and the end raised by cutSliceValue pixels before the change to metres: with 5, and 32 pixels a
// metre, a swipe from (100,200) to (300,200) becomes (3.125, 6.09) to (9.375, 6.41).
void GameLayer::startRayCasting()
{
    const float v = cutSliceValue;
    const float scale = Utility::kPixelsPerMetre;
    const b2Vec2 from(m_rayStart.x / scale, (m_rayStart.y - v) / scale);
    const b2Vec2 to(m_rayEnd.x / scale, (m_rayEnd.y + v) / scale);
    // Box2D asserts on a ray of no length, which would arise if the finger had not moved and
    // cutSliceValue were 0.
    if (m_world && b2DistanceSquared(from, to) > 0.0f) {
        // A Box2D ray reports a shape only where it enters it, so the reversed ray is needed to
        // find the point on the far side.
        m_world->RayCast(m_raycastCallback.get(), from, to);
        m_world->RayCast(m_raycastCallback.get(), to, from);
    }
    if (!m_weaponInFlight && m_ninja) {
        m_ninja->getBodySprite()->setPosition(m_touchStartPoint);
        m_ninja->playAnimationWithType(kAnimStrike);
    }
    // The next stretch begins where this one ended, so successive casts join into one path.
    m_rayStart = m_rayEnd;
}

void GameLayer::clearSlices()
{
    if (!m_world) {
        return;
    }
    for (b2Body* body = m_world->GetBodyList(); body; body = body->GetNext()) {
        // The cast is unchecked: a body of this world must carry either a PolygonSprite or nothing
        // as its user data.
        if (auto* node = reinterpret_cast<PolygonSprite*>(body->GetUserData().pointer)) {
            node->setSliceEntered(false);
            node->setSliceExited(false);
        }
    }
}

// Orders loose points into a counter-clockwise outline by splitting them at the line from the
// leftmost to the rightmost. (0,1), (1,0), (2,3), (4,1) becomes (0,1), (1,0), (4,1), (2,3). The
// caller owns the returned array and must release it with delete[], even for a count of 0.
b2Vec2* GameLayer::arrangeVertices(const b2Vec2* vertices, int count)
{
    std::vector<b2Vec2> sorted(vertices, vertices + count);
    std::sort(sorted.begin(), sorted.end(), [](const b2Vec2& a, const b2Vec2& b) { return a.x < b.x; });
    auto* result = new b2Vec2[static_cast<std::size_t>(count)];
    if (count == 0) {
        return result;
    }
    const b2Vec2 first = sorted.front();
    const b2Vec2 last = sorted.back();
    int front = 0;
    int back = count - 1;
    result[front++] = first;
    // Points below the line from first to last form the lower chain (left to right), the others the
    // upper chain (filled from the end), so the result runs counter-clockwise.
    for (int i = 1; i < count - 1; ++i) {
        if (orientation(first, last, sorted[static_cast<std::size_t>(i)]) < 0) {
            result[front++] = sorted[static_cast<std::size_t>(i)];
        } else {
            result[back--] = sorted[static_cast<std::size_t>(i)];
        }
    }
    // The two chains leave exactly one free slot, which belongs to the rightmost point. With a
    // single point there is none, and front is already past the end.
    if (count > 1) {
        result[front] = last;
    }
    return result;
}

// Decides whether an ordered outline can become a physics polygon: vertex count in range, no edge
// of zero length, enough area, and turns in one direction only.
bool GameLayer::areVerticesAcceptable(const b2Vec2* vertices, int count)
{
    if (count < 3 || count > b2_maxPolygonVertices) {
        return false;
    }
    for (int i = 0; i < count; ++i) {
        const b2Vec2 edge = vertices[(i + 1) % count] - vertices[i];
        if (edge.LengthSquared() <= FLT_EPSILON * FLT_EPSILON) {
            return false;
        }
    }
    float area = 0.0f;
    for (int i = 0; i < count; ++i) {
        // Shoelace sum: the triangle (0,0), (2,0), (0,1) gives 1, and the same points clockwise
        // give -1. The test below thus rejects wrong winding as well as slivers.
        area += 0.5f * b2Cross(vertices[i], vertices[(i + 1) % count]);
    }
    if (area <= 0.0001f) {
        return false;
    }
    const b2Vec2 lastEdge = vertices[0] - vertices[count - 1];
    const b2Vec2 firstEdge = vertices[1] - vertices[0];
    const float reference = b2Cross(lastEdge, firstEdge);
    for (int i = 0; i < count; ++i) {
        const b2Vec2 e1 = vertices[(i + 1) % count] - vertices[i];
        const b2Vec2 e2 = vertices[(i + 2) % count] - vertices[(i + 1) % count];
        // A turn against the first corner's direction means a dent. Three points in a line give 0
        // and pass.
        if (b2Cross(e1, e2) * reference < 0.0f) {
            return false;
        }
    }
    return true;
}

// Vertices are relative to the body, so a piece given the plate's position and angle appears
// exactly where that part of the plate was.
b2Body* GameLayer::createBodyWithPosition(b2Vec2 position, float angle, const b2Vec2* vertices, int count,
                                          float density, float friction, float restitution)
{
    b2BodyDef definition;
    definition.type = b2_dynamicBody;
    definition.position = position;
    definition.angle = angle;
    definition.linearVelocity.SetZero();
    definition.angularVelocity = 0.0f;
    definition.linearDamping = 0.0f;
    definition.angularDamping = 0.0f;
    definition.awake = true;
    definition.allowSleep = true;
    definition.enabled = true;
    definition.gravityScale = 1.0f;
    b2Body* body = m_world->CreateBody(&definition);

    b2PolygonShape shape;
    shape.Set(vertices, count);
    b2FixtureDef fixture;
    fixture.shape = &shape;
    fixture.density = density;
    fixture.friction = friction;
    fixture.restitution = restitution;
    fixture.isSensor = false;
    fixture.filter.categoryBits = 1;
    fixture.filter.maskBits = 0xFFFF;
    fixture.filter.groupIndex = 0;
    // Box2D copies the shape here, so the local one may go out of scope.
    body->CreateFixture(&fixture);
    return body;
}

void GameLayer::setPlateTexture(PolygonSprite* plate, const char* picture)
{
    plate->setTexture(Utility::getSpriteRenderTex(picture, plate->getOption().c_str()));
}

// Cuts a plate along its entry and exit points. Both outlines are built and checked before any
// score, texture or body changes, so a rejected cut leaves the plate whole. After that the answer
// is judged, two bodies replace the plate, and timed steps push them apart.
void GameLayer::splitPolygonSprite(PolygonSprite* node)
{
    if (node->isCut()) {
        return;
    }
    b2Body* body = node->getBody();
    b2Fixture* fixture = body ? body->GetFixtureList() : nullptr;
    if (!fixture || fixture->GetType() != b2Shape::e_polygon) {
        return;
    }
    const auto* shape = static_cast<const b2PolygonShape*>(fixture->GetShape());
    const b2Vec2 entry = node->getEntryPoint();
    const b2Vec2 exit = node->getExitPoint();

    b2Vec2 first[kMaxCutVertices];
    b2Vec2 second[kMaxCutVertices];
    int firstCount = 0;
    int secondCount = 0;
    // Both pieces share the cut, taken between the fixed body-local heights 0 and 7 metres.
    first[firstCount++] = second[secondCount++] = b2Vec2(entry.x, 0.0f);
    first[firstCount++] = second[secondCount++] = b2Vec2(exit.x, 7.0f);
    for (int i = 0; i < shape->m_count; ++i) {
        const b2Vec2 v = shape->m_vertices[i];
        if (v == entry || v == exit) {
            continue;
        }
        // The sign tells the side of the cut. With entry (3,1) and exit (4,6), the vertex (0,0)
        // gives 14 and goes to the first piece, (8,7) gives -19 and goes to the second; a vertex
        // on the line also goes to the second.
        const float d = (exit.x - entry.x) * (v.y - entry.y) - (exit.y - entry.y) * (v.x - entry.x);
        if (d > 0) {
            first[firstCount++] = v;
        } else {
            second[secondCount++] = v;
        }
    }
    b2Vec2* pieceA = arrangeVertices(first, firstCount);
    b2Vec2* pieceB = arrangeVertices(second, secondCount);
    const bool acceptable = areVerticesAcceptable(pieceA, firstCount) && areVerticesAcceptable(pieceB, secondCount) &&
                            survivesWelding(pieceA, firstCount) && survivesWelding(pieceB, secondCount);
    if (!acceptable) {
        // A sliver: no cut now, and the plate can be cut again by a later swipe.
        clearSlices();
        node->setSliceEntered(false);
        node->setSliceExited(false);
        delete[] pieceA;
        delete[] pieceB;
        return;
    }

    engine::log("splitting start");
    // Stops startFingerHint from showing the hint once the player has managed a cut.
    m_cutInThisLevel = true;

    node->setCut(true);
    // Must run before the scoring below, which reads the counters as this call leaves them.
    checkForCorrectAns();
    const std::string& text = node->getOption();
    const bool right = text == Utility::getRightAnswer(kAnswerFirst)->getString() ||
                       text == Utility::getRightAnswer(kAnswerSecond)->getString();
    if (right) {
        const int expected = Utility::getTotalRightAns();
        // The count has already been lowered for this cut. With two right answers, a first right
        // cut leaves 1 needed and 2 expected and scores; the second leaves 0 and scores. Further
        // cuts make it negative and earn nothing.
        if (m_rightAnswersNeeded == 0 || (m_rightAnswersNeeded == 1 && expected == 2)) {
            Utility::scoreCount += 1;
            m_display->setScore(Utility::scoreCount);
            Utility::setCoinCount(Utility::getCoinCount() + 20);
        }
        Utility::setTotalRightAns(Utility::getTotalRightAns() - 1);
        setPlateTexture(node, "iconCorrectPlate.png");
    } else {
        setPlateTexture(node, "iconWrongPlate.png");
    }
    Utility::playSoundEffect(SoundEffects::kSwish);
    Utility::playSoundEffect(right ? SoundEffects::kRight : SoundEffects::kWrong);
    if (m_study) {
        m_study->cut(text, right, m_rightAnswersNeeded <= 0);
    }

    const float density = fixture->GetDensity();
    const float friction = fixture->GetFriction();
    const float restitution = fixture->GetRestitution();
    b2Body* pieces[2] = {nullptr, nullptr};
    const b2Vec2* lists[2] = {pieceA, pieceB};
    const int counts[2] = {firstCount, secondCount};
    // The pieces copy the plate body's position and angle, so they are made before the plate is
    // moved away below.
    for (int i = 0; i < 2; ++i) {
        pieces[i] = createBodyWithPosition(body->GetPosition(), body->GetAngle(), lists[i], counts[i], density,
                                           friction, restitution);
        pieces[i]->ApplyLinearImpulse(b2Vec2(0.0f, 0.0f), pieces[i]->GetWorldCenter(), true);
        // Without gravity the pieces hang in place until applyForceAfterDelay pushes them a second
        // later.
        pieces[i]->SetGravityScale(0.0f);
        // The texture was already swapped for the right or wrong picture above, so the pieces show
        // the verdict too.
        if (PolygonSprite* piece = PolygonSprite::spriteWithTexture(node->getTexture(), pieces[i], false)) {
            // Marked as cut so that a later swipe cannot split a piece again.
            piece->setCut(true);
            addChild(piece, 0);
        }
    }

    b2Body* firstPiece = pieces[0];
    b2Body* secondPiece = pieces[1];
    // Counted from the cut: the pieces are pushed at 1.0 seconds, remaining plates may be halted
    // at 1.8, and their speed is set again at 3.3.
    runAction(engine::Sequence::create({
        engine::DelayTime::create(1.0f),
        engine::CallFunc::create([this, firstPiece, secondPiece] { applyForceAfterDelay(firstPiece, secondPiece); }),
        engine::DelayTime::create(0.8f),
        engine::CallFunc::create([this] { stopAnsObjects(); }),
        engine::DelayTime::create(1.5f),
        engine::CallFunc::create([this] { setAnsGravityTest(); }),
    }));

    node->deactivateCollisions();
    node->setPosition(engine::Vec2(256.0f, -256.0f));
    node->setSliceEntered(false);
    node->setSliceExited(false);
    clearSlices();
    delete[] pieceA;
    delete[] pieceB;
}

// Uses up one allowed cut, whether right or wrong. Only the cut that brings the count to exactly 0
// reveals the right plates; later ones return at once.
void GameLayer::checkForCorrectAns()
{
    m_rightAnswersNeeded -= 1;
    if (m_rightAnswersNeeded != 0) {
        return;
    }
    // Set before the record is looked up, so the round still ends without one:
    // applyForceAfterDelay sees no right answers left and sends the plates out.
    Utility::setTotalRightAns(0);
    TableData* record = currentRecord();
    if (!record) {
        return;
    }
    const std::string& right1 = record->correctAnswer(1)->getString();
    const std::string& right2 = record->correctAnswer(2)->getString();
    for (const auto& entry : *m_plates) {
        auto* plate = static_cast<Answer*>(entry.second);
        if (!plate->getBody() || (plate->getOption() != right1 && plate->getOption() != right2)) {
            continue;
        }
        setPlateTexture(plate, "iconCorrectPlate.png");
        // The tag keeps a plate that is already blinking from getting a second blink on top.
        if (!plate->getActionByTag(Tags::kBlinkAction)) {
            engine::Action* blink = plate->runAction(engine::Blink::create(1.0f, 3));
            blink->setTag(Tags::kBlinkAction);
        }
    }
}

void GameLayer::applyForceAfterDelay(b2Body* first, b2Body* second)
{
    // A piece may have left the world already; only push the ones still in it.
    for (b2Body* piece : {first, second}) {
        if (piece && isWorldBody(m_world.get(), piece)) {
            // Opposite impulses drive the halves apart sideways, while the raised gravity scale
            // makes them drop fast.
            const float push = piece == first ? 10.0f : -10.0f;
            piece->ApplyLinearImpulse(b2Vec2(push, 0.0f), piece->GetWorldCenter(), true);
            piece->SetGravityScale(10.0f);
        }
    }
    // With right answers still to find, the other plates stay in play; otherwise they are flung
    // out of the window.
    if (Utility::getTotalRightAns() <= 0) {
        exitAnswer();
    }
}
