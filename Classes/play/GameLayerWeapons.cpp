// The game layer's part of the throw weapons: the throw request, the launch of each weapon, and the right-answer
// plates they fly at.
#include "play/GameLayer.h"

#include "data/Utility.h"
#include "play/Answer.h"
#include "play/UserData.h"
#include "play/Weapon.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Dictionary.h"
#include "engine/base/String.h"

namespace {

constexpr float kThrowSliceValue = 5.0f;
constexpr float kLaunchInterval = 1.0f;

/// Plates that still have a body, in dictionary order.
template <typename Fn>
void forEachLivePlate(engine::Dictionary* plates, Fn&& fn)
{
    if (!plates) {
        return;
    }
    for (const auto& entry : *plates) {
        auto* plate = static_cast<Answer*>(entry.second);
        if (plate && plate->getBody()) {
            if (!fn(plate)) {
                return;
            }
        }
    }
}

} // namespace

void GameLayer::addWeapon(int kind)
{
    cutSliceValue = kThrowSliceValue;
    throwWeapontype = kind;
    // One throw per question, and only while the four plates hover in place.
    if (!m_plates || m_plates->count() != 4 || !m_throwReady) {
        return;
    }
    m_throwReady = false;
    clearSlices();
    const int weapons = getTotalRightAns();
    if (weapons <= 0) {
        return;
    }
    runAction(engine::Repeat::create(
        engine::Sequence::create({engine::CallFunc::create([this] { addWeaponAfterDelay(); }),
                                  engine::DelayTime::create(kLaunchInterval)}),
        static_cast<unsigned>(weapons)));
}

void GameLayer::addWeaponAfterDelay()
{
    if (Weapon::rightAnsCountdown == 0) {
        Weapon::rightAnsCountdown = getTotalRightAns();
    }
    // With two right answers the first weapon flies at answer 2, the next at answer 1.
    Answer* target = getRightAnsSprite(static_cast<AnswerNo>(Weapon::rightAnsCountdown));
    Weapon::rightAnsCountdown -= 1;

    // A count never goes below zero: a weapon whose count is spent is not launched, but it still takes its turn
    // of the countdown so that the next throw starts afresh.
    if (Utility::getThrowWeaponCount(throwWeapontype) <= 0) {
        return;
    }

    Weapon* weapon = Weapon::create();
    const int number = Weapon::weaponCounter;
    weapon->initWithGameLayer(this, number, target, throwWeapontype);
    m_weapons->setObject(weapon, Weapon::keyFor(number));
    m_weapon = weapon;

    engine::Action* flight = engine::RepeatForever::create(engine::Sequence::create(
        {engine::DelayTime::create(0.0f), engine::CallFunc::create([weapon] { weapon->updateWeaponPos(); })}));
    flight->setTag(number);
    weapon->getSprite()->runAction(flight);
    Weapon::weaponCounter += 1;
}

int GameLayer::getTotalRightAns()
{
    const std::string first = Utility::getRightAnswer(kAnswerFirst)->getString();
    const std::string second = Utility::getRightAnswer(kAnswerSecond)->getString();
    int total = 0;
    forEachLivePlate(m_plates.get(), [&](Answer* plate) {
        if (plate->getOption() == first || plate->getOption() == second) {
            total += 1;
        }
        return true;
    });
    return total;
}

Answer* GameLayer::getRightAnsSprite(AnswerNo n)
{
    const std::string wanted = Utility::getRightAnswer(n)->getString();
    Answer* found = nullptr;
    forEachLivePlate(m_plates.get(), [&](Answer* plate) {
        if (plate->getOption() == wanted) {
            found = plate;
            return false;
        }
        return true;
    });
    return found;
}
