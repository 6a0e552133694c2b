// The first step of setting up a game: the male or the female ninja. The choice is the profile's character
// type; picking one leads straight on to the arena screen.
#pragma once

#include "engine/base/Types.h"
#include "engine/scene/Layer.h"

namespace engine {
class MenuItemSprite;
class Ref;
class Sprite;
} // namespace engine

class GenderSelectionScreen : public engine::Layer {
public:
    static GenderSelectionScreen* create();
    ~GenderSelectionScreen() override;
    bool init() override;
    void onEnter() override;
    /// Removes every child with clean-up and drops the sprite frames no longer in use.
    void onExit() override;
    /// To the main menu behind a 0.5 s fade.
    void keyBackClicked() override;

    /// The back and gender buttons' handler, by the sender's tag; other tags do nothing.
    void menuCallBack(engine::Ref* sender);

    engine::Sprite* getBoard() const { return m_board; }
    engine::MenuItemSprite* getMaleItem() const { return m_maleItem; }
    engine::MenuItemSprite* getFemaleItem() const { return m_femaleItem; }

    /// A gender's tag is its character type plus one.
    enum Tag { kBack = 1, kMale = 2, kFemale = 3 };

private:
    GenderSelectionScreen() = default;

    engine::Size m_winSize;
    engine::Sprite* m_board = nullptr;
    engine::MenuItemSprite* m_maleItem = nullptr;
    engine::MenuItemSprite* m_femaleItem = nullptr;
};
