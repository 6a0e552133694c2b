// A centred line of the result screens, in the heading font.
#pragma once

#include "engine/base/Types.h"

#include <string>

namespace engine {
class Node;
}

/// Adds a centred heading-font label with the text to the parent at the point.
void addResultLine(engine::Node* parent, const std::string& text, const engine::Vec2& position, float scale,
                   const engine::Color3B& color);
