#pragma once
// A sprite button built from picture file names.

#include "engine/scene/MenuItemSprite.h"

#include <string>

namespace engine {

class MenuItemImage : public MenuItemSprite {
public:
    /// An empty selected file name means no pressed picture. Missing files give pictures that draw nothing.
    static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                                 const MenuCallback& callback);
    static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                                 const std::string& disabledFile, const MenuCallback& callback);

protected:
    MenuItemImage() = default;
};

} // namespace engine
