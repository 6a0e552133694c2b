// Display names of the in-hand weapons, throw weapons and masks.
#include "GameTest.h"

#include "engine/base/String.h"

#include <functional>
#include <string>
#include <vector>

namespace {

class CatalogueTest : public game_test::GameTest {};

struct NameCase {
    int value;
    const char* name;
};

// Compares names exactly, letter by letter. A null result ends only this helper, so the remaining
// cases of that table are skipped while the calling test carries on.
void expectNames(const char* what, const std::function<engine::String*(int)>& lookUp,
                 const std::vector<NameCase>& cases)
{
    for (const NameCase& c : cases) {
        engine::String* name = lookUp(c.value);
        ASSERT_NE(name, nullptr) << what << " " << c.value;
        EXPECT_EQ(name->getString(), c.name) << what << " " << c.value;
    }
}

// Two values, 12 and 20, share the name "Knife". The range is not continuous: 13 has no name, as
// the last test checks.
TEST_F(CatalogueTest, WeaponNames)
{
    expectNames("weapon", Utility::getWeaponName,
                {{1, "Scalpel Katana"}, {2, "Crile Claw"}, {3, "Yasha Forceps"}, {4, "Mosquito Knife"},
                 {5, "Naginata"}, {6, "Dissecting Scissors"}, {7, "Post Mortem Kama"}, {8, "Sacred Surgical Axe"},
                 {9, "Fukuro Yari Forceps"}, {10, "Throwing Forcep"}, {11, "Throwing Scissor Shuriken"},
                 {12, "Knife"}, {20, "Knife"}});
}

// The values run from 1 to 4, the same kinds that can be bought.
TEST_F(CatalogueTest, ThrowWeaponNames)
{
    expectNames("throw weapon", Utility::getThrowWeaponName,
                {{1, "Scalpel Shurken"}, {2, "Throwing Chain Reactor"}, {3, "Throwing Mallet"},
                 {4, "Throwing Forcep"}});
}

// Both 10 and 11 stand for no mask and have a visible text for it, unlike 12, which is outside the
// table.
TEST_F(CatalogueTest, MaskNames)
{
    expectNames("mask", Utility::getMaskName,
                {{1, "MASK OF WRAITH KING SAMURAI"}, {2, "CURSED GOLDEN ONI MASK"}, {3, "ANBU"},
                 {4, "DEFILED KABUKI MASK"}, {5, "MYSTERIOUS NOH MASK"}, {6, "KAMI"}, {7, "NINE TAIL KITSUNE"},
                 {8, "MONKEY KING MASK"}, {9, "DAJIWO MASK"}, {10, "NO MASK"}, {11, "NO MASK"}});
}

// A value outside a table gives an empty string object and not a null pointer, so callers can read
// the text without a check. The cases take values on both sides of the weapon, throw weapon and
// mask ranges.
TEST_F(CatalogueTest, ValuesOutsideTheTablesHaveNoName)
{
    struct Case {
        const char* what;
        std::function<engine::String*(int)> lookUp;
        int value;
    };
    const std::vector<Case> cases = {
        {"weapon", Utility::getWeaponName, 0},      {"weapon", Utility::getWeaponName, 13},
        {"weapon", Utility::getWeaponName, -1},     {"throw weapon", Utility::getThrowWeaponName, 0},
        {"throw weapon", Utility::getThrowWeaponName, 5}, {"mask", Utility::getMaskName, 0},
        {"mask", Utility::getMaskName, 12},
    };
    for (const Case& c : cases) {
        engine::String* name = c.lookUp(c.value);
        ASSERT_NE(name, nullptr) << c.what << " " << c.value;
        EXPECT_EQ(name->getString(), "") << c.what << " " << c.value;
    }
}

} // namespace
