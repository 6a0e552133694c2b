// The male look of the ninja: loads its sheets and hands its name and gender to the shared set-up.
#pragma once

#include "play/Character.h"

class GameLayer;

class Ninja_1 : public Character {
public:
    /// Built with a plain allocation; the game layer keeps the only reference and releases it.
    explicit Ninja_1(GameLayer* layer);
    ~Ninja_1() override;
};
