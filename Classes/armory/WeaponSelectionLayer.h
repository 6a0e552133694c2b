// The weapon and mask browser: one kind of gear (in-hand weapons, masks or throw weapons) in a paged list on
// the left, the item of the current page large on a bobbing stand on the right with its name, and the choose
// and back buttons. The throw-weapon browser also shows the coin purse and sells one more throw for 200 coins.
#pragma once

#include "engine/base/Array.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"

#include <string>

namespace engine {
class LabelBMFont;
class MenuItemSprite;
class Ref;
class Sprite;
} // namespace engine

class AdvanceScrollView;

class WeaponSelectionLayer : public engine::Layer {
public:
    /// Mode 1 in-hand weapons, 2 masks, 3 throw weapons; autoreleased, or null. Creating it records every
    /// mask and in-hand weapon as owned. The content is built when it enters the stage.
    static WeaponSelectionLayer* create(int mode);

    // Page reports from the list
    void updateWeaponNameAfterScroll(int page);
    void updateMaskNameAfterScroll(int page);
    void updateThrowWeaponNameAfterScroll(int page);
    // Page display
    void setLabelNameAndImg();
    void setMaskLabelNameAndImg();
    void setThrowWpnLabelNameAndImg();

    /// The back (tag 1) and choose (tag -1) buttons; other tags do nothing.
    void menuCallBack(engine::Ref* item);
    /// The buy button of the throw-weapon browser: one more throw of the kind on display for 200 coins.
    void buyCallBack(engine::Ref* item);
    void keyBackClicked() override;
    void onEnter() override;
    void onExit() override;

    int getMode() const { return m_mode; }
    AdvanceScrollView* getScrollView() const { return m_scrollView.get(); }
    engine::Array* getItemSprites() const { return m_itemSprites.get(); }
    engine::LabelBMFont* getNameLabel() const { return m_nameLabel.get(); }
    engine::LabelBMFont* getCountLabel() const { return m_countLabel.get(); }
    engine::Sprite* getStandImage() const { return m_standImage.get(); }
    /// The frame the stand shows now ("" before the first page).
    const std::string& getStandFrameName() const { return m_standFrameName; }
    engine::LabelBMFont* getPurseLabel() const { return m_purseLabel.get(); }
    engine::MenuItemSprite* getBuyItem() const { return m_buyItem.get(); }
    int getChosenWeapon() const { return m_chosenWeapon; }
    int getChosenMask() const { return m_chosenMask; }
    int getChosenThrowWeapon() const { return m_chosenThrowWeapon; }

    enum Tag { kBack = 1, kChoose = -1 };
    /// Node tags of the browser's own children.
    enum NodeTag { kBackMenuTag = 21, kChooseMenuTag = 22, kBuyMenuTag = 23, kPurseTag = 24, kNamePlateTag = 25 };
    /// The stand's bob.
    static constexpr int kBobActionTag = 8080;

private:
    WeaponSelectionLayer() = default;
    bool initWithMode(int mode);
    void buildStand();
    void buildList();
    void addPurseAndBuyButton();
    void refreshPurse();
    /// The page the list opens on, from the mode's current item; out of range: logged, the first-visit page.
    int openingPage();
    /// Tints the page's list item black and every other one white.
    void tintItems(int page);
    void showFrame(const std::string& frame);
    /// A list picture or the stand's frame; null (drawing nothing) when its sheet is missing, which the frame
    /// cache has reported already.
    static engine::Sprite* itemSprite(const std::string& frame);

    int m_mode = 0;
    engine::Size m_winSize;
    engine::RefPtr<engine::Array> m_itemSprites;
    engine::RefPtr<engine::LabelBMFont> m_nameLabel;
    engine::RefPtr<engine::LabelBMFont> m_countLabel;
    engine::RefPtr<engine::Sprite> m_standImage;
    engine::RefPtr<AdvanceScrollView> m_scrollView;
    engine::RefPtr<engine::LabelBMFont> m_purseLabel;
    engine::RefPtr<engine::MenuItemSprite> m_buyItem;
    std::string m_standFrameName;
    int m_chosenWeapon = 0;
    int m_chosenMask = 0;
    int m_chosenThrowWeapon = 0;
};
