// The armory's use of the profile: buying throws with the coin purse, and the check that keeps play's look valid.
#include "data/Utility.h"

#include "engine/base/Log.h"
#include "engine/platform/UserDefault.h"

#include <string>

namespace {

// Weapons 13 to 19 are refused: the default knife is 20 and stands apart from the run 1 to 12.
// These three checks must follow the ranges in GameTypes.h, since repair overwrites a stored
// number they refuse.
bool isWeaponInHand(int value) { return (value >= 1 && value <= 12) || value == 20; }
bool isMask(int value) { return value >= 0 && value <= 11; }
bool isThrowWeapon(int value) { return value >= 1 && value <= 4; }

const char* typeName(engine::UserDefault::ValueType type)
{
    switch (type) {
    case engine::UserDefault::ValueType::Real: return "a real number";
    case engine::UserDefault::ValueType::Text: return "a text";
    default: return "a value of another type";
    }
}

/// One stored choice: left alone when missing or valid, else logged and replaced by the default.
void repair(const char* key, const char* what, bool (*valid)(int), int fallback)
{
    engine::UserDefault* store = engine::UserDefault::getInstance();
    const engine::UserDefault::ValueType type = store->getValueType(key);
    // A missing key is left missing, so the getters go on returning their own defaults.
    if (type == engine::UserDefault::ValueType::Missing) {
        return;
    }
    if (type == engine::UserDefault::ValueType::Integer) {
        const int value = store->getIntegerForKey(key);
        if (valid(value)) {
            return;
        }
        engine::logWarning("profile: \"%s\" holds %d, which is no %s; play uses %d", key, value, what, fallback);
    } else {
        engine::logWarning("profile: \"%s\" holds %s, not a %s number; play uses %d", key, typeName(type), what,
                           fallback);
    }
    // The fallback must pass its own check; then the next call finds a valid integer and logs
    // nothing.
    store->setIntegerForKey(key, fallback);
}

} // namespace

bool Utility::buyThrowWeapon(int kind)
{
    // Needed before the count is read, because getThrowWeaponCount answers 1 for an unknown kind.
    if (!isThrowWeapon(kind)) {
        return false;
    }
    const int coins = getCoinCount();
    if (coins < kThrowWeaponPrice) {
        return false;
    }
    const int count = getThrowWeaponCount(kind);
    // With 450 coins and 2 throws this stores 250 and 3; a purse of exactly 200 is enough and ends
    // at 0. The count's mirror is updated inside the same block.
    engine::UserDefault::getInstance()->transaction([&] {
        setCoinCount(coins - kThrowWeaponPrice);
        setThrowWeaponCount(count + 1, kind);
    });
    return true;
}

void Utility::repairStoredLoadout()
{
    // The keys must match those of the loadout setters in Utility.cpp.
    repair("weaponTypeInHand", "in-hand weapon", isWeaponInHand, 20);
    repair("charFaceTypeKey", "mask", isMask, 0);
    repair("weaponTypeThrow", "throw weapon", isThrowWeapon, 4);
}
