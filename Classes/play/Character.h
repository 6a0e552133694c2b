// The ninja figure: an animated body with the in-hand weapon and the mask's face on it. The object itself never
// goes on the stage; only its body sprite is a child of the game layer.
#pragma once

#include "data/GameTypes.h"

#include "engine/base/Dictionary.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Types.h"
#include "engine/scene/Sprite.h"

#include <string>

namespace engine {
class Action;
class Animation;
class Array;
} // namespace engine

class GameLayer;

class Character : public engine::Sprite {
public:
    static constexpr int kPoseRest = 2;
    static constexpr int kPoseStrike = 3;
    static constexpr int kPoseInAir = 4;
    /// Action tags on the body: the rest loop and the drop to the ground line.
    static constexpr int kRestActionTag = 2020;
    static constexpr int kDropActionTag = 1212;

    ~Character() override;

    /// The shared set-up of both looks: body on the ground line of the layer (z 2), weapon and face on the body.
    void initCharacter(GameLayer* layer, const char* name, CharGender gender);

    /// The animated body; the game layer holds it as a child, the figure keeps a reference of its own.
    engine::Sprite* getBodySprite() const { return m_bodySprite.get(); }
    engine::Sprite* getWeaponSprite() const { return m_weaponSprite.get(); }
    engine::Sprite* getFaceSprite() const { return m_faceSprite.get(); }
    int getPose() const { return m_pose; }
    CharGender getGender() const { return m_gender; }
    const std::string& getName() const { return m_name; }
    /// Prefix of the in-hand weapon's frames: "weaponMale_" or "weaponFemale_".
    const char* getWeaponFramePrefix() const { return m_weaponFramePrefix; }
    const std::string& getWeaponFirstFrame() const { return m_weaponFirstFrame; }

    /// Enters the resting pose; the loops start only when the rest loop is not already running.
    void playRestAnim();
    /// Stops the body's rest loop.
    void stopRestAnim();
    /// A strike on body and weapon; refused while the strike flag is set or the body runs any action.
    void runAnimation(const char* prefix, int frames, CharAnimType type);
    /// The strike request (always the south-west strike, whatever the type).
    void playAnimationWithType(CharAnimType type);
    /// Clears the strike flag.
    void resetISAnimPlaying();
    /// Shows the in-air frames (from the resting or striking pose only).
    void setInAirPos();
    /// Drops to the ground line; while a drop runs, a second call cancels it instead.
    void movingDown();
    /// Places the face at the point, in the body's own coordinates.
    void updateFacePos(const engine::Vec2& point);

    /// The finger position the body follows (window coordinates).
    void setTargetPoint(const engine::Vec2& point) { m_targetPoint = point; }
    const engine::Vec2& getTargetPoint() const { return m_targetPoint; }
    bool isFollowing() const { return m_following; }
    void setFollowing(bool following) { m_following = following; }
    bool isStriking() const { return m_striking; }
    void setStriking(bool striking) { m_striking = striking; }
    /// The body's height at rest: 0.31 of a window at most 640 high, else 0.28.
    float getGroundY() const;

protected:
    Character();

private:
    /// Face position from the factors applied to the size of the named frame.
    engine::Vec2 facePosition(float fx, float fy, const std::string& frameName) const;
    engine::Animation* weaponAnimation(const char* format, int frames, float delay) const;

    bool m_following = false;
    bool m_striking = false;
    GameLayer* m_gameLayer = nullptr;
    engine::RefPtr<engine::Array> m_restFactors;
    engine::RefPtr<engine::Array> m_inAirFactors;
    /// This look's record of the frame-point file (the shared cache's; retained in case the cache is reset).
    engine::RefPtr<engine::Dictionary> m_framePoints;
    engine::Size m_winSize;
    engine::Vec2 m_targetPoint;
    engine::RefPtr<engine::Sprite> m_bodySprite;
    engine::RefPtr<engine::Sprite> m_faceSprite;
    engine::RefPtr<engine::Sprite> m_weaponSprite;
    std::string m_name;
    float m_restFaceX = 0;
    float m_restFaceY = 0;
    float m_inAirFaceX = 0;
    float m_inAirFaceY = 0;
    engine::RefPtr<engine::Action> m_strikeAction;
    engine::RefPtr<engine::Animation> m_strikeAnimation;
    std::string m_weaponFirstFrame;
    int m_pose = kPoseRest;
    CharGender m_gender = kGenderMale;
    const char* m_weaponFramePrefix = "weaponMale_";
};
