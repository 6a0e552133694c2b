// The browser's pages: what each page of the three lists shows, stores and leaves as the current item.
#include "armory/WeaponSelectionLayer.h"

#include "armory/AdvanceScrollView.h"
#include "data/Utility.h"

#include "engine/base/Log.h"
#include "engine/base/String.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

std::string numbered(const char* format, int n)
{
    char text[64];
    std::snprintf(text, sizeof text, format, n);
    return text;
}

/// In-hand page p (0 to 10): the current weapon (the catalogue number of its name).
int weaponOfPage(int page)
{
    return page <= 8 ? page + 1 : (page == 9 ? 10 : 20);
}

/// The in-hand weapon's picture number: weapon 10 shows image 11 and the knife (20) image 12.
int weaponImage(int weapon)
{
    return weapon == 10 ? 11 : (weapon == 20 ? 12 : weapon);
}

/// The value choosing the in-hand weapon stores: weapon 10 is stored as 11.
int weaponStored(int weapon)
{
    return weapon == 10 ? 11 : weapon;
}

/// The first-visit pages: the knife, the bare face and throw weapon 4.
constexpr int kFirstWeaponPage = 10;
constexpr int kFirstMaskPage = 9;
constexpr int kFirstThrowPage = 3;

} // namespace

int WeaponSelectionLayer::openingPage()
{
    int page = 0;
    int pages = 0;
    int fallback = 0;
    const char* what = "";
    int value = 0;
    if (m_mode == 1) {
        if (Utility::currentWeapon == 20) {
            Utility::currentWeapon = 11;
        }
        value = Utility::currentWeapon;
        page = value - 1;
        pages = 11;
        fallback = kFirstWeaponPage;
        what = "in-hand weapon";
    } else if (m_mode == 2) {
        value = Utility::currentMask;
        page = std::min(value, 10) - 1;
        pages = 10;
        fallback = kFirstMaskPage;
        what = "mask";
    } else {
        value = Utility::currentThrowWeapon;
        page = value - 1;
        pages = 4;
        fallback = kFirstThrowPage;
        what = "throw weapon";
    }
    if (page < 0 || page >= pages) {
        engine::logWarning("WeaponSelectionLayer: current %s %d has no page; opening on page %d", what, value,
                           fallback);
        page = fallback;
    }
    return page;
}

void WeaponSelectionLayer::tintItems(int page)
{
    if (!m_itemSprites) {
        return;
    }
    for (std::size_t i = 0; i < m_itemSprites->count(); ++i) {
        auto* sprite = static_cast<engine::Sprite*>(m_itemSprites->objectAtIndex(i));
        const bool current = static_cast<int>(i) == page;
        sprite->setColor(current ? engine::Color3B(0, 0, 0) : engine::Color3B(255, 255, 255));
    }
}

void WeaponSelectionLayer::showFrame(const std::string& frame)
{
    m_standFrameName = frame;
    if (!m_standImage) {
        return;
    }
    // A frame of a missing sheet leaves the stand as it was; the frame cache named the sheet.
    if (engine::SpriteFrame* found = engine::SpriteFrameCache::getInstance()->findSpriteFrame(frame)) {
        m_standImage->setDisplayFrame(found);
    }
}

void WeaponSelectionLayer::updateWeaponNameAfterScroll(int page)
{
    tintItems(page);
    Utility::currentWeapon = weaponOfPage(page);
    setLabelNameAndImg();
}

void WeaponSelectionLayer::updateMaskNameAfterScroll(int page)
{
    tintItems(page);
    Utility::currentMask = page <= 8 ? page + 1 : (Utility::getChar() == 1 ? 11 : 10);
    setMaskLabelNameAndImg();
}

void WeaponSelectionLayer::updateThrowWeaponNameAfterScroll(int page)
{
    tintItems(page);
    Utility::currentThrowWeapon = page + 1;
    setThrowWpnLabelNameAndImg();
}

void WeaponSelectionLayer::setLabelNameAndImg()
{
    const int weapon = Utility::currentWeapon;
    m_nameLabel->setString(Utility::getWeaponName(weapon)->getString());
    m_standImage->setAnchorPoint(weapon == 7 ? engine::Vec2(0.5f, 0.1f) : engine::Vec2(0.5f, 0.5f));
    showFrame(numbered("%d.png", weaponImage(weapon)));
    m_chosenWeapon = weaponStored(weapon);
}

void WeaponSelectionLayer::setMaskLabelNameAndImg()
{
    const int mask = Utility::currentMask;
    m_nameLabel->setString(Utility::getMaskName(mask)->getString());
    showFrame(numbered("mask_%d.png", mask));
    m_chosenMask = mask;
}

void WeaponSelectionLayer::setThrowWpnLabelNameAndImg()
{
    const int kind = Utility::currentThrowWeapon;
    const float W = m_winSize.width;
    const float H = m_winSize.height;
    m_nameLabel->setString(Utility::getThrowWeaponName(kind)->getString());
    // Raised by 0.6 of its height as drawn (its scale applied): a two-line name then stays clear of the count.
    const float drawnHeight = m_nameLabel->getContentSize().height * m_nameLabel->getScaleY();
    m_nameLabel->setPosition(0.685f * W, 0.86f * H + 0.6f * drawnHeight);
    m_standImage->setAnchorPoint(kind == 3 ? engine::Vec2(0.5f, 0.7f) : engine::Vec2(0.5f, 0.4f));
    m_countLabel->setString("You Have : " + std::to_string(Utility::getThrowWeaponCount(kind)));
    m_chosenThrowWeapon = kind;
    showFrame(kind == 4 ? "10.png" : numbered("throw_%d.png", kind));
}
