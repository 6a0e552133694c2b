// A thrown weapon: its picture flies from a window edge at a right-answer plate and beyond, handing its path to
// the slicing ray cast on every frame, then ends with a short move, fades and is removed.
#pragma once

#include "play/Answer.h"

#include "engine/base/RefPtr.h"
#include "engine/base/Types.h"
#include "engine/scene/Node.h"

#include <string>

class GameLayer;
class UserData;

class Weapon : public engine::Node {
public:
    /// A weapon not yet launched (initWithGameLayer launches it), autoreleased.
    static Weapon* create();
    ~Weapon() override;

    /// Launch set-up: takes one from the kind's count, places the picture outside the edge away from the target's
    /// side (child of the layer at z 20) and files the weapon in the layer's weapon dictionary.
    virtual bool initWithGameLayer(GameLayer* layer, int number, Answer* target, int kind);
    /// The flight style, by the throw weapon chosen in the armory: spinning, or mirrored when entering at the left.
    void actionAsPerTool();
    /// One flight step: casts the path, ends the flight once the target is cut, else covers 3% of the way.
    void updateWeaponPos();
    /// Ends the flight: the end move, a wait, a fade, then removal.
    void unScheduleWeaponPos();
    /// The mallet's end move (armory choice 3 only).
    void runMalletHitAction();
    /// Clears the in-flight flag, leaves the weapon dictionary and takes the picture off the layer.
    void removeWeapon();

    /// The flying picture; held by the layer while it flies and by this weapon until it is destroyed.
    UserData* getSprite() const { return m_sprite.get(); }
    int getNumber() const { return m_number; }
    Answer* getTarget() const { return m_target.get(); }
    /// -0.1 (enters at the left) or 1.1 (at the right), in window widths.
    float getEntryFraction() const { return m_entryFraction; }
    /// +1 flying rightwards, -1 leftwards.
    int getDirection() const { return m_direction; }
    float getHeightOffset() const { return m_heightOffset; }
    /// The point the weapon heads for this frame (pixels), beyond the plate and well above it.
    engine::Vec2 aimPoint() const;

    /// Dictionary key of weapon n: "tagWeapon_n".
    static std::string keyFor(int number);

    /// Shared by every launch of the process: the next weapon number (never reset in play) and which right
    /// answer the next weapon aims at (0: start again from the number of right plates).
    static int weaponCounter;
    static int rightAnsCountdown;
    /// Puts both back to their start values (tests).
    static void resetSharedValues();

protected:
    Weapon();

private:
    engine::Size m_winSize;
    GameLayer* m_gameLayer = nullptr;
    engine::RefPtr<UserData> m_sprite;
    float m_entryFraction = 0;
    /// Retained: the layer empties its plate dictionary when the world is empty, a few frames before it removes
    /// the weapons still flying.
    engine::RefPtr<Answer> m_target;
    int m_number = 0;
    int m_direction = 1;
    float m_reachFactor = 0.7f;
    float m_heightOffset = 0;
    /// Width of "iconWoodenPlate.png", measured once at launch.
    float m_plateWidth = 0;
    bool m_removed = false;
};
