// Launch, flight and end of a thrown weapon.
#include "play/Weapon.h"

#include "data/Utility.h"
#include "play/Answer.h"
#include "play/GameLayer.h"
#include "play/HUDLayer.h"
#include "play/UserData.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/RotateTo.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Dictionary.h"
#include "engine/scene/SpriteFrameCache.h"

#include <cmath>
#include <cstdio>

// Flies a thrown weapon's picture at a plate until the plate is cut, then plays out its end.
// initWithGameLayer picks the entry side, places the picture, sets the ray's start and files the
// weapon in the layer's dictionary. Each call of updateWeaponPos then casts the path so far and
// moves the picture one step; once the target is cut it hands over to unScheduleWeaponPos, whose
// action sequence finishes in removeWeapon. The weapon works in pixels, while plate bodies are in
// metres.
int Weapon::weaponCounter = 1;
int Weapon::rightAnsCountdown = 0;

namespace {

/// Each frame the weapon covers this share of its remaining way to the aim point.
constexpr float kStepShare = 0.03f;
constexpr float kPictureScale = 1.2f;
constexpr int kPictureZ = 20;
constexpr int kMallet = 3;

/// The target plate's position in pixels; the origin for a weapon that has no plate to fly at.
engine::Vec2 platePosition(Answer* target)
{
    if (!target || !target->getBody()) {
        return engine::Vec2();
    }
    const b2Vec2 p = target->getBody()->GetPosition();
    return engine::Vec2(p.x, p.y) * Utility::kPixelsPerMetre;
}

// Reads the armory's choice at the moment of the call; choices 1 and 11 spin.
bool spinsInFlight()
{
    const int chosen = Utility::getWeaponTypeThrow();
    return chosen == 1 || chosen == 11;
}

} // namespace

void Weapon::resetSharedValues()
{
    weaponCounter = 1;
    rightAnsCountdown = 0;
}

std::string Weapon::keyFor(int number)
{
    // The prefix takes 10 characters, an int at most 11 and the end mark 1, so 32 is enough.
    char key[32];
    std::snprintf(key, sizeof key, "%s%d", "tagWeapon_", number);
    return key;
}

Weapon* Weapon::create()
{
    auto* weapon = new Weapon();
    if (!weapon->init()) {
        delete weapon;
        return nullptr;
    }
    // The weapon has no layer, target or picture yet, so initWithGameLayer has to run before the
    // flight methods, which use the layer and the picture unchecked.
    weapon->autorelease();
    return weapon;
}

Weapon::Weapon() = default;
Weapon::~Weapon() = default;

bool Weapon::initWithGameLayer(GameLayer* layer, int number, Answer* target, int kind)
{
    if (!engine::Node::init()) {
        return false;
    }
    Utility::addSpriteSheet("WeaponInHand");
    m_number = number;
    m_gameLayer = layer;
    m_winSize = layer->getWindowSize();
    m_target = target;
    m_reachFactor = 0.7f;
    const float W = m_winSize.width;
    const float H = m_winSize.height;

    // This allocation holds one reference of its own, given up at the end of the method.
    auto* sprite = new UserData();
    m_sprite = sprite;

    if (kind >= 1 && kind <= 4) {
        // The count drops at launch, whether or not the weapon cuts anything later. Kinds outside
        // 1 to 4 take nothing from the store.
        const int count = Utility::getThrowWeaponCount(kind) - 1;
        Utility::setThrowWeaponCount(count, kind);
        if (HUDLayer* display = layer->getDisplay()) {
            display->setThrowCount(kind, count);
            if (count == 0) {
                // The emptied kind's button goes: the column is built again from the stored counts.
                layer->removeChildByTag(Tags::kThrowColumn, true);
                display->updateMenuAccordingToCount(Utility::getThrowWeaponCount(1), Utility::getThrowWeaponCount(2),
                                                    Utility::getThrowWeaponCount(3), Utility::getThrowWeaponCount(4));
            }
        }
    }

    char frameName[32];
    // Kind 4 has a frame name of its own; kind 2, for example, gives weaponThorw_2.png.
    if (kind == 4) {
        std::snprintf(frameName, sizeof frameName, "10.png");
    } else {
        std::snprintf(frameName, sizeof frameName, "weaponThorw_%d.png", kind);
    }
    engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->spriteFrameByName(frameName);
    if (frame) {
        sprite->initWithSpriteFrame(frame);
    } else {
        // Without a frame the sprite is still initialised, so the weapon can fly and cut with no
        // picture to show.
        sprite->init();
    }

    // A weapon without a plate gets the origin here and therefore enters at the left.
    const engine::Vec2 plate = platePosition(target);
    // A plate at 0.49 W or further right is reached from the right edge.
    if (plate.x < 0.49f * W) {
        m_entryFraction = -0.1f;
        m_direction = 1;
    } else {
        m_entryFraction = 1.1f;
        m_direction = -1;
    }
    float drop = 0;
    if (m_direction == -1) {
        m_heightOffset = 0.08f * H;
        drop = 0.05f;
    } else {
        m_heightOffset = 0;
        drop = 0.25f;
    }
    // Measured from the picture file, not from the target, so the target's own shape has no effect
    // on the aim.
    m_plateWidth = engine::Sprite::create("iconWoodenPlate.png")->getContentSize().width;

    // With H = 600 and a plate at y = 400, an entry from the right starts at 200 - 30 = 170 and
    // one from the left at 200 - 150 = 50.
    sprite->setPosition(W * m_entryFraction, 0.5f * plate.y - drop * H);
    sprite->setScale(kPictureScale);
    layer->addChild(sprite, kPictureZ);
    // The whole flight path is ray-cast from the entry point onwards.
    layer->setRayStart(sprite->getPosition());
    layer->getWeapons()->setObject(this, keyFor(number));

    actionAsPerTool();
    // The layer and m_sprite hold the picture from here on; releasing before both had it would
    // destroy it.
    sprite->release();
    return true;
}

void Weapon::actionAsPerTool()
{
    // The armory's choice decides, not the kind of the button pressed.
    if (spinsInFlight()) {
        // Repeats until unScheduleWeaponPos() or removeWeapon() stops the picture's actions.
        m_sprite->runAction(engine::RepeatForever::create(
            engine::Sequence::create({engine::RotateTo::create(1.0f, 720.0f), engine::DelayTime::create(0.0f)})));
    } else if (m_entryFraction < 0) {
        m_sprite->setFlipX(true);
    }
}

engine::Vec2 Weapon::aimPoint() const
{
    const engine::Vec2 p = platePosition(m_target.get());
    const float s = static_cast<float>(m_direction);
    // Flying right with W = 1000, a plate at x = 300 and a plate width of 100, the aim is 300 - 40
    // + 700 = 960. Flying left, both shifts change sign.
    return engine::Vec2(p.x - 0.4f * m_plateWidth * s + m_reachFactor * m_winSize.width * s,
                        p.y + m_reachFactor * m_winSize.height + m_heightOffset);
}

void Weapon::updateWeaponPos()
{
    // Raised on each step, even for a weapon without a plate, and lowered in removeWeapon().
    m_gameLayer->setWeaponInFlight(true);
    if (!m_target || !m_target->getBody()) {
        return;
    }
    const engine::Vec2 p = platePosition(m_target.get());
    const engine::Vec2 aim = aimPoint();
    const engine::Vec2 w = m_sprite->getPosition();

    // The whole remaining way, split along the angle to the aim point.
    const float dx = std::fabs(aim.x - w.x);
    const float dy = std::fabs(aim.y - w.y);
    const float length = std::sqrt(dx * dx + dy * dy);
    float vx = 0;
    float vy = 0;
    // A picture already at the aim point would otherwise divide zero by zero. The cap of 1 keeps
    // rounding from pushing asin out of its range.
    if (length > 0) {
        const float angle = std::asin(std::fmin(1.0f, dx / length));
        vx = length * std::sin(angle);
        vy = length * std::cos(angle);
    }
    if (aim.x < w.x) {
        vx = -vx;
    }
    // The sign of the climb is judged without the height offset.
    if (p.y + m_reachFactor * m_winSize.height < w.y) {
        vy = -vy;
    }

    // The ray ends where the picture stands before this step, so the cast covers only ground
    // already flown.
    m_gameLayer->setRayEnd(w);
    m_gameLayer->startRayCasting();

    if (m_target->isCut()) {
        unScheduleWeaponPos();
        return;
    }
    // The step is a share of what remains, so the flight slows down: with 1000 pixels to go it
    // covers 30, then 29.1.
    m_sprite->setPosition(w + engine::Vec2(vx, vy) * kStepShare);
}

void Weapon::unScheduleWeaponPos()
{
    // Comes first because it would also stop the sequence started next.
    m_sprite->stopAllActions();
    // The mallet's 0.2 s swing fits into the 0.25 s wait, and removal follows after 0.75 s in all.
    // The callbacks hold a plain this, so the weapon must stay alive until removeWeapon() has run.
    m_sprite->runAction(engine::Sequence::create({engine::CallFunc::create([this] { runMalletHitAction(); }),
                                                  engine::DelayTime::create(0.25f), engine::FadeOut::create(0.5f),
                                                  engine::CallFunc::create([this] { removeWeapon(); })}));
}

void Weapon::runMalletHitAction()
{
    if (Utility::getWeaponTypeThrow() != kMallet) {
        return;
    }
    // Swings in the direction of flight and back again, so the picture ends at the angle it had.
    const float turn = 90.0f * static_cast<float>(m_direction);
    m_sprite->runAction(
        engine::Sequence::create({engine::RotateBy::create(0.1f, turn), engine::RotateBy::create(0.1f, -turn)}));
}

void Weapon::removeWeapon()
{
    // A repeated call must not lower the in-flight flag again, as another weapon may have raised
    // it since.
    if (m_removed) {
        return;
    }
    m_removed = true;
    // Leaving the dictionary may drop the last reference to this weapon.
    engine::RefPtr<Weapon> keepAlive(this);
    m_gameLayer->setWeaponInFlight(false);
    m_gameLayer->getWeapons()->removeObjectForKey(keyFor(m_number));
    m_sprite->stopAllActions();
    m_sprite->removeFromParentAndCleanup(true);
}
