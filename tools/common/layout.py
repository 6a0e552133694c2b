"""Where generated content goes: the resource profiles and the directories the game searches.

Every generator writes into the assets directory with this layout, so that each profile's ordered
directory list (the same lists the game hands to its file lookup) finds every file.
"""

# name -> design resolution (width, height)
PROFILES = {
    "iPad": (1024, 768),
    "iPhone5": (1136, 640),
    "iPhoneHD": (960, 640),
}

SEARCH_DIRS = {
    "iPad": [
        "Physics/iPad", "iPad", "iPad/weaponSelectionLayer", "iPad/Ninja", "iPad/Ninja/Face", "iPad/Weapon",
        "iPad/WeaponInHand", "iPad/mainMenuScreen", "iPad/PauseScreen", "iPad/Armory", "iPad/settingScreen",
        "iPad/GameOverScreen", "iPad/ArenaSelctionScreen", "iPad/GenderSelectionScreen",
        "iPad/OptionSelectionScreen", "iPad/LevelSelectionScreen", "iPad/popup1",
    ],
    "iPhone5": [
        "iPhone5/Ninja/Face", "Physics/iPhone5", "iPhone5/Ninja", "iPhone5/Ninja/Face", "iPhone5/Common",
        "iPhone5/weaponSelectionLayer", "iPhone5/Common/Armory", "iPhone5/Common/Weapon",
        "iPhone5/Common/WeaponInHand", "iPhone5", "iPhone5/Common/mainMenuScreen", "iPhone5/Common/PauseScreen",
        "iPhone5/Common/settingScreen", "iPhone5/GameOverScreen", "iPhone5/Common/ArenaSelctionScreen",
        "iPhone5/Common/GenderSelectionScreen", "iPhone5/Common/OptionSelectionScreen",
        "iPhone5/LevelSelectionScreen", "iPhone5/popup1",
    ],
    "iPhoneHD": [
        "iPhone5/Ninja/Face", "iPhoneHD", "iPhoneHD/weaponSelectionLayer", "Physics/iPhoneHD", "iPhone5/Ninja",
        "iPhone5/Ninja/Face", "iPhone5/Common", "iPhone5/Common/Armory", "iPhone5/Common/Weapon",
        "iPhone5/Common/WeaponInHand", "iPhone5/Common/mainMenuScreen", "iPhone5/Common/PauseScreen",
        "iPhone5/Common/settingScreen", "iPhoneHD/GameOverScreen", "iPhone5/Common/ArenaSelctionScreen",
        "iPhone5/Common/GenderSelectionScreen", "iPhone5/Common/OptionSelectionScreen",
        "iPhoneHD/LevelSelectionScreen", "iPhone5/popup1",
    ],
}

SHARED_DIRS = [
    "fonts", "sounds", "Common", "Common/bio", "Common/bio/comments", "Common/psych", "Common/psych/comments",
    "Common/physical", "Common/physical/comments",
]


def profile_dir(profile):
    """Directory for a picture whose size depends on the whole design resolution (one per profile)."""
    return profile


PHONE_SHARED_DIR = "iPhone5/Common"  # found by both phone profiles (same height 640), not by "iPad"
PHONE_NINJA_DIR = "iPhone5/Ninja"


def height_dir(profile):
    """Directory for a picture sized by the window height only: shared by the two phone profiles."""
    return "iPad" if profile == "iPad" else PHONE_SHARED_DIR


def physics_dir(profile):
    return "Physics/" + profile


def art_scale(profile):
    """Pictures are drawn for 768 points of height and scaled down for the 640-high phone profiles."""
    return PROFILES[profile][1] / 768.0


def lookup(assets_root, profile, name):
    """Resolves a file name the way the game does: profile list, shared list, then the root."""
    import os
    for d in SEARCH_DIRS[profile] + SHARED_DIRS + [""]:
        p = os.path.join(assets_root, d, name)
        if os.path.isfile(p):
            return p
    return None
