// The arena screen: one of four backdrops of play, all of them the player's. It follows the gender screen and
// leads on to the armory hub.
#pragma once

#include "engine/base/Types.h"
#include "engine/scene/Layer.h"

#include <array>

namespace engine {
class MenuItemSprite;
class Ref;
class Sprite;
} // namespace engine

class ArenaSelectionScreen : public engine::Layer {
public:
    static ArenaSelectionScreen* create();
    ~ArenaSelectionScreen() override;
    bool init() override;
    void onEnter() override;
    /// Removes every child with clean-up and drops the sprite frames no longer in use.
    void onExit() override;
    /// To the gender screen behind a 0.5 s fade.
    void keyBackClicked() override;

    /// The back and arena buttons' handler, by the sender's tag; other tags do nothing.
    void menuCallBack(engine::Ref* sender);
    /// Shows the stored arena selected and the other three normal; a stored value outside 1 to 4 changes
    /// nothing.
    void selectBg();

    /// Arena n (1 to 4) of the buttons.
    engine::MenuItemSprite* getArenaItem(int arena) const;
    engine::Sprite* getBoard() const { return m_board; }

    /// Arena n's tag is n + 1.
    enum Tag { kBack = 1, kArena1 = 2, kArena4 = 5 };

private:
    ArenaSelectionScreen() = default;

    engine::Size m_winSize;
    std::array<engine::MenuItemSprite*, 4> m_arenaItems {};
    engine::Sprite* m_board = nullptr;
};
