// Small pieces the front-end screens share.
#pragma once

#include "engine/scene/MenuItem.h"

#include <string>

namespace engine {
class MenuItemSprite;
class MenuItemToggle;
class Node;
class Sprite;
} // namespace engine

namespace ScreenParts {

/// A sprite of the picture centred at (x, y) in the parent, at the z-order.
engine::Sprite* addPicture(engine::Node* parent, const std::string& picture, float x, float y, int zOrder = 0);
/// A full-window backdrop centred in the parent. Other pictures are placed in its own coordinates, so a
/// missing picture (nothing drawn, one log line) still takes the window's size and keeps them in place.
engine::Sprite* addBackdrop(engine::Node* parent, const std::string& picture, int zOrder);
/// The standard button: the picture, pressed at opacity 200, with the tag and the handler.
engine::MenuItemSprite* button(const std::string& picture, int tag, const engine::MenuCallback& handler);
/// An on/off switch: state 0 shows the first picture, state 1 the second (each the same when pressed).
engine::MenuItemToggle* toggle(const std::string& onPicture, const std::string& offPicture, int tag,
                               const engine::MenuCallback& handler);
/// The music switch's work once its toggle has advanced: "bgMusicKey" flips, the music volume follows.
void switchMusic();
/// The sound-effect switch's work: the "sounds" key flips.
void switchSounds();
/// Clean-up when a screen leaves the stage: its children go with clean-up, then the frame cache drops the
/// frames no longer used.
void removeContent(engine::Node* screen);

} // namespace ScreenParts
