#pragma once
// Sets a text in a TrueType font into an image: white glyphs whose alpha is the coverage, lines wrapped and aligned.

#include "engine/render/TextAlignment.h"
#include "engine/render/Image.h"

#include <string>

namespace engine {

class TtfRasterizer {
public:
    /// Renders into `out`. The image is wrapWidth wide when that is above zero (else as wide as the widest line)
    /// and fixedHeight high when that is above zero (else as high as the lines need, and vertical alignment
    /// does not matter). False when the font file cannot be opened; `out` is then empty.
    static bool render(const std::string& text, const std::string& fontPath, float fontSize, float wrapWidth,
                       float fixedHeight, TextAlignment alignment, VerticalTextAlignment vertical, Image& out);

    /// Closes every cached font (the cache reopens on demand).
    static void closeFonts();
};

} // namespace engine
