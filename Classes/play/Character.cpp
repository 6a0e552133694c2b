// The ninja's set-up, poses and moves. Frame names follow the sheets: the body's frames carry the look's name,
// the weapon's carry the gender prefix and the in-hand weapon number.
#include "play/Character.h"

#include "data/Utility.h"
#include "play/CMAnimation.h"
#include "play/GameLayer.h"

#include "engine/actions/Animate.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Log.h"
#include "engine/base/String.h"
#include "engine/scene/SpriteFrameCache.h"

#include <cstdio>

namespace {

// Puts the ninja together from a body sprite with the weapon and face as its children, then
// switches it between the resting loop, the strike and the in-air pose. initCharacter has to run
// first, since the other methods use the sprites, name prefix and face factors it stores. The
// pose, the striking flag and the actions running on the body decide whether a requested move is
// taken or ignored.
constexpr int kRestFrames = 11;
constexpr float kRestDelay = 0.08f;
constexpr int kStrikeFrames = 5;
constexpr float kStrikeDelay = 0.07f;
constexpr float kStrikeCoolDown = 0.2f;
constexpr float kBobTime = 0.44f;
constexpr float kDropTime = 0.4f;
const char* const kInAirFrame = "inAirPos.png";

// The result is cut at 255 characters, which bounds the length of the frame names built here.
std::string format(const char* pattern, const char* text)
{
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, pattern, text);
    return buffer;
}

std::string format(const char* pattern, const char* text, int number)
{
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, pattern, text, number);
    return buffer;
}

/// The two-value entry of a frame-point record; null (with a log line) when the record lacks it.
engine::Array* factorsOf(engine::Dictionary* record, const std::string& key)
{
    // A missing record, a missing key and a value of another type all end as null here, so one
    // check covers them.
    auto* factors = record ? dynamic_cast<engine::Array*>(record->objectForKey(key)) : nullptr;
    if (!factors || factors->count() < 2) {
        engine::logWarning("FramePoints.plist: no \"%s\" entry with two values", key.c_str());
        return nullptr;
    }
    return factors;
}

// A missing value reads as 0, so incomplete frame data puts the face at the body's edge or corner
// and the set-up can go on.
float factorAt(engine::Array* factors, std::size_t index)
{
    auto* value = factors ? dynamic_cast<engine::String*>(factors->objectAtIndex(index)) : nullptr;
    return value ? value->floatValue() : 0.0f;
}

} // namespace

Character::Character() = default;
Character::~Character() = default;

float Character::getGroundY() const
{
    // The share depends on the window height: 640 gives 198.4, while 768 takes the smaller share
    // and gives 215.04.
    return m_winSize.height * (m_winSize.height <= 640.0f ? 0.31f : 0.28f);
}

void Character::initCharacter(GameLayer* layer, const char* name, CharGender gender)
{
    m_gameLayer = layer;
    m_gender = gender;
    m_winSize = layer->getWindowSize();

    // 0 is the first-run value; 10 and 11 are the bare faces, and the bare face follows the gender.
    const FaceType storedFace = Utility::getCharFace();
    if (storedFace == 0 || storedFace == 10 || storedFace == 11) {
        // A male with 0 or 10 stored ends up with 11, a female with 0 or 11 with 10. Other stored
        // faces are kept.
        Utility::setCharFace(gender == kGenderMale ? 11 : 10);
    }

    // The face frame created further down comes from this sheet, so it has to be in the cache by
    // then.
    Utility::addSpriteSheet("Face");
    m_name = name;
    m_targetPoint = engine::Vec2(0, 0);
    m_following = false;
    m_striking = false;

    engine::Dictionary* framePoints = Utility::getDictCharPos();
    m_framePoints = framePoints ? dynamic_cast<engine::Dictionary*>(framePoints->objectForKey(m_name)) : nullptr;
    if (!m_framePoints) {
        engine::logWarning("FramePoints.plist: no record for %s", name);
    }

    m_bodySprite = engine::Sprite::createWithSpriteFrameName(format("%s_R_01.png", name));
    m_bodySprite->setPosition(0.5f * m_winSize.width, getGroundY());
    layer->addChild(m_bodySprite.get(), 2);

    m_weaponFramePrefix = gender == kGenderMale ? "weaponMale_" : "weaponFemale_";
    // Type 12 is stored back as 11 before any frame name is built, so the weapon frames asked for
    // later are also those of 11.
    if (Utility::getWeaponTypeInHand() == 12) {
        Utility::setWeaponTypeInHand(11);
    }
    const WeaponType weapon = Utility::getWeaponTypeInHand();

    m_weaponFirstFrame = format("Rest/%s%d_R_01.png", m_weaponFramePrefix, weapon);
    m_weaponSprite = engine::Sprite::createWithSpriteFrameName(m_weaponFirstFrame);
    // With the anchor at the lower left corner, the position below centres the weapon on the body:
    // a body 200 wide and a weapon 300 wide give x = -50.
    m_weaponSprite->setAnchorPoint(engine::Vec2(0, 0));
    const engine::Size bodySize = m_bodySprite->getContentSize();
    const engine::Size weaponSize = m_weaponSprite->getContentSize();
    m_weaponSprite->setPosition((bodySize.width - weaponSize.width) / 2, (bodySize.height - weaponSize.height) / 2);
    // Weapon 2 is held in front of the body; every other one behind it.
    m_bodySprite->addChild(m_weaponSprite.get(), weapon == 2 ? 1 : -1);

    char faceName[32];
    std::snprintf(faceName, sizeof faceName, "face_%d.png", Utility::getCharFace());
    m_faceSprite = engine::Sprite::createWithSpriteFrameName(faceName);
    // The face is placed by the middle of its lower edge, and the frame-point factors are applied
    // to that point.
    m_faceSprite->setAnchorPoint(engine::Vec2(0.5f, 0));

    // The rest factors must be read before playRestAnim at the end of the set-up, which places the
    // face with them.
    m_restFactors = factorsOf(m_framePoints.get(), "Rest");
    m_restFaceX = factorAt(m_restFactors.get(), 0);
    m_restFaceY = factorAt(m_restFactors.get(), 1);
    m_bodySprite->addChild(m_faceSprite.get());
    m_inAirFactors = factorsOf(m_framePoints.get(), "inAirPos");
    m_inAirFaceX = factorAt(m_inAirFactors.get(), 0);
    m_inAirFaceY = factorAt(m_inAirFactors.get(), 1);

    playRestAnim();
}

engine::Vec2 Character::facePosition(float fx, float fy, const std::string& frameName) const
{
    // A sprite of the frame only to read its (untrimmed) size.
    const engine::Size size = engine::Sprite::createWithSpriteFrameName(frameName)->getContentSize();
    // The factors are shares of the frame's size: 0.5 and 0.8 on a 200 by 300 frame give the point
    // (100, 240).
    return engine::Vec2(size.width * fx, size.height * fy);
}

engine::Animation* Character::weaponAnimation(const char* format, int frames, float delay) const
{
    // The pattern must take a text and then a number: "Rest/%s%d_R_" for a male with weapon 3
    // gives "Rest/weaponMale_3_R_". The weapon is read at each call, so a change shows in the next
    // animation built.
    char prefix[128];
    std::snprintf(prefix, sizeof prefix, format, m_weaponFramePrefix, Utility::getWeaponTypeInHand());
    return CMAnimation::animationWithFrame(prefix, frames, delay);
}

void Character::updateFacePos(const engine::Vec2& point)
{
    m_faceSprite->setPosition(point);
}

void Character::playRestAnim()
{
    m_pose = kPoseRest;
    // The tagged body loop shows that the rest is already running. Returning here keeps a repeated
    // call from laying a second set of endless loops over the first.
    if (m_bodySprite->getActionByTag(kRestActionTag)) {
        return;
    }
    const std::string prefix = format("%s_R_", m_name.c_str());

    engine::Action* bodyLoop = engine::RepeatForever::create(
        engine::Animate::create(CMAnimation::animationWithFrame(prefix.c_str(), kRestFrames, kRestDelay)));
    bodyLoop->setTag(kRestActionTag);
    m_bodySprite->runAction(bodyLoop);

    m_weaponSprite->runAction(engine::RepeatForever::create(
        engine::Animate::create(weaponAnimation("Rest/%s%d_R_", kRestFrames, kRestDelay))));

    // The face rises and sinks by a thousandth of the window height, 0.64 at 640. Up and down take
    // 2 * 0.44 = 0.88 seconds, the same as the 11 rest frames at 0.08, so the face stays in step
    // with the body.
    const float bob = 0.001f * m_winSize.height;
    // stopRestAnim leaves the face's actions alone, so the old bob is cleared here before a new
    // one starts.
    m_faceSprite->stopAllActions();
    m_faceSprite->runAction(engine::RepeatForever::create(
        engine::Sequence::create({engine::MoveBy::create(kBobTime, engine::Vec2(0, bob)),
                                  engine::MoveBy::create(kBobTime, engine::Vec2(0, -bob))})));

    updateFacePos(facePosition(m_restFaceX, m_restFaceY, prefix + "00.png"));
}

void Character::stopRestAnim()
{
    m_bodySprite->stopActionByTag(kRestActionTag);
}

void Character::runAnimation(const char* prefix, int frames, CharAnimType type)
{
    // Any action on the body blocks a strike, the rest loop and the drop included, so stopRestAnim
    // has to be called before a strike from rest.
    if (m_striking || m_bodySprite->numberOfRunningActions() > 0) {
        return;
    }
    m_pose = kPoseStrike;
    m_striking = true;

    char key[16];
    // The type picks only the face factors: type 3 would read "Anim_3". The frames come from the
    // prefix.
    std::snprintf(key, sizeof key, "Anim_%d", static_cast<int>(type));
    engine::Array* factors = factorsOf(m_framePoints.get(), key);
    updateFacePos(facePosition(factorAt(factors, 0), factorAt(factors, 1), format("%s00.png", prefix)));

    // The flag stays set for the frames, as long again, and a short cool-down.
    m_strikeAnimation = CMAnimation::animationWithFrame(prefix, frames, kStrikeDelay);
    // For the 5 strike frames this takes 0.35 + 0.35 + 0.2 = 0.9 seconds. As the delays belong to
    // the body's sequence, they hold off the next strike through the action count as well as the
    // flag.
    m_strikeAction = engine::Sequence::create({engine::Animate::create(m_strikeAnimation.get()),
                                               engine::DelayTime::create(static_cast<float>(frames) * kStrikeDelay),
                                               engine::DelayTime::create(kStrikeCoolDown),
                                               engine::CallFunc::create([this] { resetISAnimPlaying(); })});
    m_bodySprite->runAction(m_strikeAction.get());

    m_weaponSprite->runAction(engine::Animate::create(weaponAnimation("SouthWest/%s%d_SW_", frames, kStrikeDelay)));
}

void Character::playAnimationWithType(CharAnimType)
{
    // The temporary text lives until the call returns, so the prefix may be used inside
    // runAnimation but must not be kept there as a pointer.
    runAnimation(format("%s_SW_", m_name.c_str()).c_str(), kStrikeFrames, kAnimStrike);
}

void Character::resetISAnimPlaying()
{
    // Only the flag changes. The pose stays at strike until playRestAnim or setInAirPos sets
    // another.
    m_striking = false;
}

void Character::setInAirPos()
{
    // The in-air pose is entered from rest or strike only, so calling this again while in the air
    // changes nothing.
    if (m_pose != kPoseRest && m_pose != kPoseStrike) {
        return;
    }
    m_pose = kPoseInAir;
    updateFacePos(facePosition(m_inAirFaceX, m_inAirFaceY, kInAirFrame));

    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    // When the cache lacks a frame, the sprite keeps the picture it has; body and weapon are
    // checked separately.
    if (engine::SpriteFrame* frame = cache->spriteFrameByName(kInAirFrame)) {
        m_bodySprite->setDisplayFrame(frame);
    }
    char weaponFrame[128];
    std::snprintf(weaponFrame, sizeof weaponFrame, "Rest/%s%d_InAirPos.png", m_weaponFramePrefix,
                  Utility::getWeaponTypeInHand());
    if (engine::SpriteFrame* frame = cache->spriteFrameByName(weaponFrame)) {
        m_weaponSprite->setDisplayFrame(frame);
    }
}

void Character::movingDown()
{
    // A call during a drop stops it where the body is and starts no new one; the tag set below is
    // how the running drop is found.
    if (engine::Action* drop = m_bodySprite->getActionByTag(kDropActionTag)) {
        m_bodySprite->stopAction(drop);
        return;
    }
    // The move keeps x and ends at the ground height. The time is fixed, so a drop from higher up
    // is faster, not longer.
    engine::Action* drop =
        engine::MoveTo::create(kDropTime, engine::Vec2(m_bodySprite->getPositionX(), getGroundY()));
    drop->setTag(kDropActionTag);
    m_bodySprite->runAction(drop);
}
