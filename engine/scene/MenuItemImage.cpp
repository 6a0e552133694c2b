// Image buttons: sprites made from the file names.

#include "engine/scene/MenuItemImage.h"

#include "engine/scene/Sprite.h"

namespace engine {

// Loads a sprite for each picture file and hands them to initWithImages, which makes them children
// of the button. The overload without a disabled picture passes an empty name for it.
MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                     const MenuCallback& callback)
{
    return create(normalFile, selectedFile, std::string(), callback);
}

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                     const std::string& disabledFile, const MenuCallback& callback)
{
    auto* item = new MenuItemImage();
    Node* normal = Sprite::create(normalFile);
    // An empty name must stay null: a sprite in the slot would be shown for that state, while null
    // falls back to the normal picture.
    Node* selected = selectedFile.empty() ? nullptr : Sprite::create(selectedFile);
    Node* disabled = disabledFile.empty() ? nullptr : Sprite::create(disabledFile);
    if (!item->initWithImages(normal, selected, disabled, callback)) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

} // namespace engine
