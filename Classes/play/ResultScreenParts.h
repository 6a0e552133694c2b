// Pieces the two screens after a level share: the arena behind a board, centred heading-font lines and a
// row of buttons.
#pragma once

#include "engine/base/Types.h"
#include "engine/scene/MenuItem.h"

#include <string>
#include <utility>
#include <vector>

namespace engine {
class Node;
class Sprite;
} // namespace engine

/// The stored arena picture behind the board picture, both centred in the screen; returns the board.
engine::Sprite* addArenaAndBoard(engine::Node* screen, const char* board);

/// A centred line in the heading font, in the colour and at the scale given.
void addResultLine(engine::Node* parent, const std::string& text, const engine::Vec2& position, float scale,
                   const engine::Color3B& color);

/// Buttons (picture, action) in a row at the point, each pressed at opacity 200.
void addButtonRow(engine::Node* parent, const std::vector<std::pair<const char*, engine::MenuCallback>>& buttons,
                  const engine::Vec2& position);
