// The female look: body sheet "Ninja_2_Anim" and the in-hand weapon's female sheet.
#include "play/Ninja_2.h"

#include "data/Utility.h"

#include <cstdio>

Ninja_2::Ninja_2(GameLayer* layer)
{
    Utility::addSpriteSheet("Ninja_2_Anim");
    // The sheet of the stored weapon, before the set-up may rewrite weapon 12 to 11.
    char sheet[32];
    std::snprintf(sheet, sizeof sheet, "WeaponFemale_%d", Utility::getWeaponTypeInHand());
    Utility::addSpriteSheet(sheet);
    initCharacter(layer, "Ninja_2", kGenderFemale);
}

Ninja_2::~Ninja_2() = default;
