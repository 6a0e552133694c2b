// Sprite buttons: one image visible at a time, by state.

#include "engine/scene/MenuItemSprite.h"

#include "engine/scene/Sprite.h"

namespace engine {

// Shows one of up to three pictures according to the button's state. The create functions lead to
// initWithImages, which fills the slots through replaceImage; a slot holds a retained child or
// null. The image setters and the state changes all finish in updateImagesVisibility, which picks
// the visible child from the enabled and selected flags and the pictures present.
MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, const MenuCallback& callback)
{
    return create(normal, selected, nullptr, callback);
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, const MenuCallback& callback)
{
    auto* item = new MenuItemSprite();
    if (!item->initWithImages(normal, selected, disabled, callback)) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

MenuItemSprite* MenuItemSprite::createWithPressedLook(const std::string& file, const MenuCallback& callback)
{
    // The pressed look needs a sprite of its own, since both pictures are children of the item and
    // only this one gets the lower opacity.
    Sprite* pressed = Sprite::create(file);
    pressed->setOpacity(kPressedOpacity);
    return create(Sprite::create(file), pressed, nullptr, callback);
}

MenuItemSprite* MenuItemSprite::createWithPressedLookFrame(const std::string& frameName, const MenuCallback& callback)
{
    Sprite* pressed = Sprite::createWithSpriteFrameName(frameName);
    pressed->setOpacity(kPressedOpacity);
    return create(Sprite::createWithSpriteFrameName(frameName), pressed, nullptr, callback);
}

bool MenuItemSprite::initWithImages(Node* normal, Node* selected, Node* disabled, const MenuCallback& callback)
{
    // The base is set up before any child is added. A missing normal picture makes creation fail;
    // the other two may be null.
    if (!initWithCallback(callback) || normal == nullptr) {
        return false;
    }
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    return true;
}

void MenuItemSprite::replaceImage(RefPtr<Node>& slot, Node* image)
{
    // Without this check, setting the same picture again would remove it with cleanup and add it
    // back.
    if (slot.get() == image) {
        return;
    }
    if (slot) {
        removeChild(slot.get(), true);
    }
    // The slot retains the new picture before it leaves its old parent, whose reference may have
    // been the last one.
    slot = image;
    if (image != nullptr) {
        if (image->getParent() != nullptr) {
            image->removeFromParentAndCleanup(false);
        }
        addChild(image);
        // Pictures share the item's origin corner, so ones of different sizes line up there and
        // not at their centres.
        image->setAnchorPoint(Vec2(0, 0));
        image->setPosition(0, 0);
    }
}

void MenuItemSprite::setNormalImage(Node* image)
{
    replaceImage(m_normal, image);
    // Clearing the normal picture keeps the last size, and with it the area a menu tests for
    // touches.
    if (image != nullptr) {
        setContentSize(image->getContentSize());
    }
    updateImagesVisibility();
}

void MenuItemSprite::setSelectedImage(Node* image)
{
    replaceImage(m_selectedImage, image);
    updateImagesVisibility();
}

void MenuItemSprite::setDisabledImage(Node* image)
{
    replaceImage(m_disabled, image);
    updateImagesVisibility();
}

void MenuItemSprite::selected()
{
    MenuItem::selected();
    updateImagesVisibility();
}

void MenuItemSprite::unselected()
{
    MenuItem::unselected();
    updateImagesVisibility();
}

void MenuItemSprite::setEnabled(bool enabled)
{
    MenuItem::setEnabled(enabled);
    updateImagesVisibility();
}

void MenuItemSprite::updateImagesVisibility()
{
    // The normal picture is the fallback: a disabled item without a disabled picture shows it even
    // while selected, and so does a pressed item without a selected picture.
    Node* shown = m_normal.get();
    if (!isEnabled() && m_disabled) {
        shown = m_disabled.get();
    } else if (isEnabled() && isSelected() && m_selectedImage) {
        shown = m_selectedImage.get();
    }
    for (Node* image : {m_normal.get(), m_selectedImage.get(), m_disabled.get()}) {
        if (image != nullptr) {
            image->setVisible(image == shown);
        }
    }
}

void MenuItemSprite::setOpacity(std::uint8_t opacity)
{
    MenuItem::setOpacity(opacity);
    // The value replaces each picture's own opacity and is not multiplied with it.
    for (Node* image : {m_normal.get(), m_selectedImage.get(), m_disabled.get()}) {
        if (image != nullptr) {
            image->setOpacity(opacity);
        }
    }
}

void MenuItemSprite::setColor(const Color3B& color)
{
    MenuItem::setColor(color);
    // Only pictures present now take the colour; one set later keeps its own.
    for (Node* image : {m_normal.get(), m_selectedImage.get(), m_disabled.get()}) {
        if (image != nullptr) {
            image->setColor(color);
        }
    }
}

} // namespace engine
