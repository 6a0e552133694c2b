// Small pieces the front-end screens share.
#pragma once

#include "engine/scene/MenuItem.h"

#include <string>

namespace engine {
class MenuItemSprite;
class Node;
class Sprite;
} // namespace engine

namespace ScreenParts {

/// A sprite of the picture centred at (x, y) in the parent, at the z-order.
engine::Sprite* addPicture(engine::Node* parent, const std::string& picture, float x, float y, int zOrder = 0);
/// The standard button: the picture, pressed at opacity 200, with the tag and the handler.
engine::MenuItemSprite* button(const std::string& picture, int tag, const engine::MenuCallback& handler);
/// Clean-up when a screen leaves the stage: its children go with clean-up, then the frame cache drops the
/// frames no longer used.
void removeContent(engine::Node* screen);

} // namespace ScreenParts
