// Profile choice by surface size and the directory lists of each profile.
#include "app/ResourceProfile.h"

namespace {

// Turns a surface size into a design resolution and an ordered list of directories to search. Each
// profile has its own constant list; choose copies one and appends the shared directories, so the
// result can be changed without touching the constants. The order within the lists is the lookup
// order and is part of the data.
const std::vector<std::string> kPadDirectories = {
    "Physics/iPad", "iPad", "iPad/weaponSelectionLayer", "iPad/Ninja", "iPad/Ninja/Face", "iPad/Weapon",
    "iPad/WeaponInHand", "iPad/mainMenuScreen", "iPad/PauseScreen", "iPad/Armory", "iPad/settingScreen",
    "iPad/GameOverScreen", "iPad/ArenaSelctionScreen", "iPad/GenderSelectionScreen", "iPad/OptionSelectionScreen",
    "iPad/LevelSelectionScreen", "iPad/popup1",
};

const std::vector<std::string> kPhone5Directories = {
    "iPhone5/Ninja/Face", "Physics/iPhone5", "iPhone5/Ninja", "iPhone5/Ninja/Face", "iPhone5/Common",
    "iPhone5/weaponSelectionLayer", "iPhone5/Common/Armory", "iPhone5/Common/Weapon", "iPhone5/Common/WeaponInHand",
    "iPhone5", "iPhone5/Common/mainMenuScreen", "iPhone5/Common/PauseScreen", "iPhone5/Common/settingScreen",
    "iPhone5/GameOverScreen", "iPhone5/Common/ArenaSelctionScreen", "iPhone5/Common/GenderSelectionScreen",
    "iPhone5/Common/OptionSelectionScreen", "iPhone5/LevelSelectionScreen", "iPhone5/popup1",
};

// Only the base, weapon selection, physics, game-over and level selection directories are this
// profile's own; the rest are the iPhone5 ones, so a change to those files shows in both phone
// profiles.
const std::vector<std::string> kPhoneHdDirectories = {
    "iPhone5/Ninja/Face", "iPhoneHD", "iPhoneHD/weaponSelectionLayer", "Physics/iPhoneHD", "iPhone5/Ninja",
    "iPhone5/Ninja/Face", "iPhone5/Common", "iPhone5/Common/Armory", "iPhone5/Common/Weapon",
    "iPhone5/Common/WeaponInHand", "iPhone5/Common/mainMenuScreen", "iPhone5/Common/PauseScreen",
    "iPhone5/Common/settingScreen", "iPhoneHD/GameOverScreen", "iPhone5/Common/ArenaSelctionScreen",
    "iPhone5/Common/GenderSelectionScreen", "iPhone5/Common/OptionSelectionScreen", "iPhoneHD/LevelSelectionScreen",
    "iPhone5/popup1",
};

} // namespace

const std::vector<std::string>& ResourceProfile::sharedDirectories()
{
    static const std::vector<std::string> shared = {
        "fonts", "sounds", "Common", "Common/bio", "Common/bio/comments", "Common/psych", "Common/psych/comments",
        "Common/physical", "Common/physical/comments",
    };
    return shared;
}

ResourceProfile ResourceProfile::choose(float frameWidth, float frameHeight)
{
    ResourceProfile profile;
    // Height is tested first and width counts only below 768: 1920x1080 gives iPad, 1280x720 gives
    // iPhone5, and 960x640 gives iPhoneHD because the width test is strict. The sizes are meant as
    // landscape; 640x1136 would give iPad.
    if (frameHeight >= 768) {
        // The launch compares this name to set Utility::isPad, so the two strings must stay equal.
        profile = ResourceProfile{"iPad", 1024, 768, kPadDirectories};
    } else if (frameWidth > 960) {
        profile = ResourceProfile{"iPhone5", 1136, 640, kPhone5Directories};
    } else {
        profile = ResourceProfile{"iPhoneHD", 960, 640, kPhoneHdDirectories};
    }
    const auto& shared = sharedDirectories();
    profile.directories.insert(profile.directories.end(), shared.begin(), shared.end());
    return profile;
}
