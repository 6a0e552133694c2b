// Pulls the numbers out of brace-and-comma geometry texts in order.

#include "engine/render/GeometryStrings.h"

#include <cstdlib>
#include <vector>

namespace engine {

namespace {

// Braces, commas and other characters are stepped over singly, so nesting is not checked:
// "{{1,2},{3,4}}" with wanted 4 gives 1, 2, 3, 4.
std::vector<float> numbers(const std::string& text, std::size_t wanted)
{
    std::vector<float> out;
    const char* p = text.c_str();
    while (*p != 0 && out.size() < wanted) {
        if ((*p >= '0' && *p <= '9') || *p == '-' || *p == '+' || *p == '.') {
            char* end = nullptr;
            const float value = std::strtof(p, &end);
            // A lone sign or dot parses as nothing and leaves end at p; without this step the loop
            // would never move on.
            if (end == p) {
                ++p;
                continue;
            }
            out.push_back(value);
            p = end;
        } else {
            ++p;
        }
    }
    // Pads short input so callers can index up to wanted - 1: "{7}" read as a point gives 7, 0.
    out.resize(wanted, 0.0f);
    return out;
}

} // namespace

Vec2 pointFromString(const std::string& text)
{
    const auto n = numbers(text, 2);
    return {n[0], n[1]};
}

Size sizeFromString(const std::string& text)
{
    const auto n = numbers(text, 2);
    return {n[0], n[1]};
}

Rect rectFromString(const std::string& text)
{
    const auto n = numbers(text, 4);
    return {n[0], n[1], n[2], n[3]};
}

} // namespace engine
