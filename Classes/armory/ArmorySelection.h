// The armory hub: three section buttons that open the weapon and mask browser, a back button and a pulsing
// play-now button. Handed to the scene manager itself as the running scene.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"

namespace engine {
class LabelBMFont;
class Ref;
} // namespace engine

class ArmorySelection : public engine::Layer {
public:
    /// Mode 1: entered from the front end; mode 2: pushed over a paused level. Autoreleased, or null.
    static ArmorySelection* create(int mode);
    /// The one handler of all the hub's buttons, by the item's tag; other tags do nothing.
    void menuCallback(engine::Ref* item);
    void keyBackClicked() override;
    void onExit() override;

    int getMode() const { return m_mode; }
    engine::Layer* getMenuLayer() const { return m_menuLayer.get(); }
    /// The purse ("totalCoinCount") shown beside a coin.
    engine::LabelBMFont* getPurseLabel() const { return m_purseLabel.get(); }

    enum Tag { kInHandWeapons = 601, kMasks = 602, kThrowWeapons = 603, kBack = 300, kPlayNow = 700 };
    /// Tags of the board (which carries the back button's menu) and of the play-now menu.
    enum NodeTag { kBoardTag = 11, kPlayNowMenuTag = 12, kPurseTag = 13 };
    /// The play-now pulse's action tag.
    static constexpr int kPulseActionTag = 7070;

private:
    ArmorySelection() = default;
    bool initWithMode(int mode);
    void addPurse();

    engine::Size m_winSize;
    int m_mode = 0;
    engine::RefPtr<engine::Layer> m_menuLayer;
    engine::RefPtr<engine::LabelBMFont> m_purseLabel;
};
