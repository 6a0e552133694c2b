// Bitmap-font descriptions of any text, and a layout of a line with every parsed font.
#include "engine/render/BMFontConfiguration.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (auto font = engine::BMFontConfiguration::parse(text)) {
        (void)font->layout("Which two answers are right?", 120.0f, engine::TextAlignment::Center);
    }
    return 0;
}
