// The male look: body sheet "Ninja_1_Anim" and the in-hand weapon's male sheet.
#include "play/Ninja_1.h"

#include "data/Utility.h"

#include <cstdio>

Ninja_1::Ninja_1(GameLayer* layer)
{
    Utility::addSpriteSheet("Ninja_1_Anim");
    // The sheet of the stored weapon, before the set-up may rewrite weapon 12 to 11.
    char sheet[32];
    std::snprintf(sheet, sizeof sheet, "WeaponMale_%d", Utility::getWeaponTypeInHand());
    Utility::addSpriteSheet(sheet);
    initCharacter(layer, "Ninja_1", kGenderMale);
}

Ninja_1::~Ninja_1() = default;
