#pragma once
// A button drawn with pictures for its normal, selected (pressed) and disabled states.

#include "engine/base/RefPtr.h"
#include "engine/scene/MenuItem.h"

#include <string>

namespace engine {

/// Opacity of the standard pressed look: the normal picture at 200 of 255.
inline constexpr std::uint8_t kPressedOpacity = 200;

/// The images are children of the item (retained); the item's size is the normal image's. Setting the item's
/// opacity or colour sets it on all its images.
class MenuItemSprite : public MenuItem {
public:
    static MenuItemSprite* create(Node* normal, Node* selected, const MenuCallback& callback);
    /// Any image may be null except the normal one.
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled, const MenuCallback& callback);
    /// The standard button: the picture file, pressed look the same picture at opacity 200.
    static MenuItemSprite* createWithPressedLook(const std::string& file, const MenuCallback& callback);
    /// The same from a frame of the sprite-frame cache.
    static MenuItemSprite* createWithPressedLookFrame(const std::string& frameName, const MenuCallback& callback);

    bool initWithImages(Node* normal, Node* selected, Node* disabled, const MenuCallback& callback);

    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);
    Node* getNormalImage() const { return m_normal.get(); }
    Node* getSelectedImage() const { return m_selectedImage.get(); }
    Node* getDisabledImage() const { return m_disabled.get(); }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;
    void setOpacity(std::uint8_t opacity) override;
    void setColor(const Color3B& color) override;

protected:
    MenuItemSprite() = default;

private:
    void replaceImage(RefPtr<Node>& slot, Node* image);
    void updateImagesVisibility();

    RefPtr<Node> m_normal;
    RefPtr<Node> m_selectedImage;
    RefPtr<Node> m_disabled;
};

} // namespace engine
