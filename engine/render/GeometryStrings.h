#pragma once
// Reading the "{x,y}", "{w,h}" and "{{x,y},{w,h}}" texts that sheet and shape plists store geometry in.

#include "engine/base/Types.h"

#include <string>

namespace engine {

/// Malformed or missing numbers read as 0.
Vec2 pointFromString(const std::string& text);
Size sizeFromString(const std::string& text);
Rect rectFromString(const std::string& text);

} // namespace engine
