#pragma once
// Text alignment choices shared by the TTF and bitmap-font labels.

namespace engine {

enum class TextAlignment { Left, Center, Right };
enum class VerticalTextAlignment { Top, Center, Bottom };

} // namespace engine
