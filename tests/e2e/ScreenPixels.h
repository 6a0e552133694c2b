// What the screenshot tests share: the three window profiles, a harness that draws its frames, a node's box in
// window points, and the pixels of a box in a frame read back.
#pragma once

#include "GameHarness.h"

#include "engine/render/Image.h"
#include "engine/scene/Node.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace e2e {

struct Profile {
    int width;
    int height;
};
inline constexpr Profile kProfiles[] = {{1024, 768}, {1136, 640}, {960, 640}};

/// A harness of the profile's window size that draws every frame.
inline GameHarness::Options drawn(const Profile& profile)
{
    GameHarness::Options options;
    options.frameWidth = profile.width;
    options.frameHeight = profile.height;
    options.draw = true;
    return options;
}

struct Box {
    float x0, y0, x1, y1; // window points, y up
    bool overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

/// The node's content rectangle in window points.
inline Box boxOf(engine::Node* node)
{
    const engine::Size size = node->getContentSize();
    const engine::Vec2 a = node->convertToWorldSpace(engine::Vec2(0, 0));
    const engine::Vec2 b = node->convertToWorldSpace(engine::Vec2(size.width, size.height));
    return Box{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

/// How many pixels of the box pass the test (the image's rows run top down, the box's y up).
template <typename Test>
int count(const engine::Image& image, const Box& box, Test test)
{
    int n = 0;
    for (int y = static_cast<int>(box.y0); y < static_cast<int>(box.y1); ++y) {
        for (int x = static_cast<int>(box.x0); x < static_cast<int>(box.x1); ++x) {
            n += test(image.getPixel(x, image.getHeight() - 1 - y)) ? 1 : 0;
        }
    }
    return n;
}

/// Every pixel of the box as 0xRRGGBB, to tell whether anything drawn there changed.
inline std::vector<std::uint32_t> pixelsOf(const engine::Image& image, const Box& box)
{
    std::vector<std::uint32_t> pixels;
    for (int y = static_cast<int>(box.y0); y < static_cast<int>(box.y1); ++y) {
        for (int x = static_cast<int>(box.x0); x < static_cast<int>(box.x1); ++x) {
            const engine::Pixel p = image.getPixel(x, image.getHeight() - 1 - y);
            pixels.push_back(static_cast<std::uint32_t>(p.r) << 16 | static_cast<std::uint32_t>(p.g) << 8 | p.b);
        }
    }
    return pixels;
}

} // namespace e2e
