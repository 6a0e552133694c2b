// Tinted and resampled texture copies for the software renderer.
#include "engine/render/sdl/TintCache.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Makes tinted or resampled copies of textures and keeps them for as long as they are asked for in
// every frame. Both tinted and scaled build a key from the texture's address, the packed colour
// and, for scaled, the texel rectangle and result size, then let entryFor find the entry and
// discard an outdated copy. endFrame has to run once per frame, since its counter decides both
// when a resampled copy may be made and when an entry is dropped.
std::uint32_t colourKey(const Color4B& colour)
{
    return (std::uint32_t{colour.r} << 24) | (std::uint32_t{colour.g} << 16) | (std::uint32_t{colour.b} << 8) |
           colour.a;
}

/// Per channel, as the renderer modulates: straight pixels take a straight colour, premultiplied pixels the
/// premultiplied colour the nodes pass for them.
void tint(Image& image, const Color4B& colour)
{
    std::uint8_t* p = image.getData();
    const std::uint8_t factor[4] = {colour.r, colour.g, colour.b, colour.a};
    const std::size_t bytes = static_cast<std::size_t>(image.getWidth()) * image.getHeight() * 4;
    for (std::size_t i = 0; i < bytes; ++i) {
        // Adding 127 rounds to nearest: 200 times 128 is 25600, and 25727 / 255 gives 100. A
        // factor of 255 leaves the byte unchanged.
        p[i] = static_cast<std::uint8_t>((p[i] * factor[i % 4] + 127) / 255);
    }
}

/// Samples at pixel centres. Linear sampling weighs colour by alpha, so see-through texels (whatever colour they
/// hold) do not darken the edge of a picture; it stays within the texel rectangle.
Image resample(const Texture2D& texture, const Rect& texels, int width, int height)
{
    const Image& source = texture.getImage();
    const bool premultiplied = texture.hasPremultipliedAlpha();
    // The small nudge absorbs float error at the edges, so that no neighbouring texel gets in:
    // 15.9995 starts at texel 16, and 32.0004 still ends at texel 31.
    const int left = std::clamp(static_cast<int>(std::floor(texels.getMinX() + 1e-3f)), 0, source.getWidth() - 1);
    const int top = std::clamp(static_cast<int>(std::floor(texels.getMinY() + 1e-3f)), 0, source.getHeight() - 1);
    const int right = std::clamp(static_cast<int>(std::ceil(texels.getMaxX() - 1e-3f)) - 1, left, source.getWidth() - 1);
    const int bottom =
        std::clamp(static_cast<int>(std::ceil(texels.getMaxY() - 1e-3f)) - 1, top, source.getHeight() - 1);
    const float stepX = texels.size.width / static_cast<float>(width);
    const float stepY = texels.size.height / static_cast<float>(height);
    Image out(width, height);
    for (int j = 0; j < height; ++j) {
        const float sy = texels.getMinY() + (static_cast<float>(j) + 0.5f) * stepY;
        for (int i = 0; i < width; ++i) {
            const float sx = texels.getMinX() + (static_cast<float>(i) + 0.5f) * stepX;
            if (texture.isNearestFilter()) {
                out.setPixel(i, j, source.getPixel(std::clamp(static_cast<int>(std::floor(sx)), left, right),
                                                   std::clamp(static_cast<int>(std::floor(sy)), top, bottom)));
                continue;
            }
            const float fx = sx - 0.5f;
            const float fy = sy - 0.5f;
            // With 4 texels from 0 spread over 8 pixels the step is 0.5. Pixel 0 samples at 0.25,
            // so fx is -0.25, x0 is -1 and wx is 0.75; the clamp below turns both columns into
            // texel 0.
            const int x0 = static_cast<int>(std::floor(fx));
            const int y0 = static_cast<int>(std::floor(fy));
            const float wx = fx - static_cast<float>(x0);
            const float wy = fy - static_cast<float>(y0);
            float sum[4] = {0, 0, 0, 0};
            // Bit 0 of k picks the column and bit 1 the row; the four weights add up to 1.
            for (int k = 0; k < 4; ++k) {
                const int x = std::clamp(x0 + (k & 1), left, right);
                const int y = std::clamp(y0 + (k >> 1), top, bottom);
                const float weight = ((k & 1) ? wx : 1 - wx) * ((k >> 1) ? wy : 1 - wy);
                const Pixel p = source.getPixel(x, y);
                const float alpha = static_cast<float>(p.a);
                // Halfway between opaque red and a clear texel, red and alpha both sum to 127.5.
                // The factor below is then 2, so red returns to 255 while alpha becomes 128.
                const float colourWeight = premultiplied ? weight : weight * alpha / 255.0f;
                sum[0] += colourWeight * p.r;
                sum[1] += colourWeight * p.g;
                sum[2] += colourWeight * p.b;
                sum[3] += weight * alpha;
            }
            // A fully clear result has no colour to recover; zero avoids the division and gives
            // transparent black.
            const float back = premultiplied ? 1.0f : (sum[3] > 0 ? 255.0f / sum[3] : 0.0f);
            auto channel = [](float v) { return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L)); };
            out.setPixel(i, j, Pixel{channel(sum[0] * back), channel(sum[1] * back), channel(sum[2] * back),
                                     channel(sum[3])});
        }
    }
    return out;
}

} // namespace

// Finds or creates the entry and marks it used in this frame. Only the copy is dropped when the
// content changed; firstAsked stays, so scaled can remake it without waiting another frame.
TintCache::Entry& TintCache::entryFor(const Key& key, const Texture2D& texture)
{
    Entry& entry = m_entries[key];
    if (entry.tinted && entry.version != texture.getContentVersion()) {
        entry.tinted = nullptr;
    }
    entry.lastUsed = m_frame;
    return entry;
}

Texture2D* TintCache::tinted(const Texture2D& texture, const Color4B& colour)
{
    const Image& source = texture.getImage();
    // The limit is inclusive: 256x256 is still tinted.
    if (source.isEmpty() || source.getWidth() * source.getHeight() > kMaxPixels) {
        return nullptr;
    }
    Key key;
    key.texture = &texture;
    key.colour = colourKey(colour);
    Entry& entry = entryFor(key, texture);
    if (!entry.tinted) {
        Image copy = source;
        tint(copy, colour);
        // Holding the source keeps its address, which is part of the key, from being reused by
        // another texture while the copy exists.
        entry.source = const_cast<Texture2D*>(&texture);
        entry.tinted = Texture2D::createWithImage(copy, texture.hasPremultipliedAlpha());
        entry.version = texture.getContentVersion();
        // The copy may still be drawn stretched, so it has to sample like its source.
        if (entry.tinted && texture.isNearestFilter()) {
            entry.tinted->setAliasTexParameters();
        }
    }
    return entry.tinted.get();
}

Texture2D* TintCache::scaled(const Texture2D& texture, const Color4B& colour, const Rect& texels, int width, int height)
{
    if (texture.getImage().isEmpty() || width <= 0 || height <= 0 || width * height > kMaxPixels ||
        texels.size.width <= 0 || texels.size.height <= 0) {
        return nullptr;
    }
    Key key;
    key.texture = &texture;
    key.colour = colourKey(colour);
    // Rounding to 1/1024 texel lets tiny float differences share one entry: 10.5 becomes 10752.
    key.texels[0] = static_cast<int>(std::lround(texels.getMinX() * 1024));
    key.texels[1] = static_cast<int>(std::lround(texels.getMinY() * 1024));
    key.texels[2] = static_cast<int>(std::lround(texels.size.width * 1024));
    key.texels[3] = static_cast<int>(std::lround(texels.size.height * 1024));
    key.width = width;
    key.height = height;
    Entry& entry = entryFor(key, texture);
    // Zero can mean never asked, because frames count from 1.
    if (entry.firstAsked == 0) {
        entry.firstAsked = m_frame;
    }
    // A size first asked for in frame 7 gets null throughout that frame and is made in frame 8. If
    // frame 8 does not ask, its endFrame removes the entry.
    if (!entry.tinted && entry.firstAsked == m_frame) {
        return nullptr; // asked for in the next frame again, it is made then
    }
    if (!entry.tinted) {
        Image copy = resample(texture, texels, width, height);
        tint(copy, colour);
        entry.source = const_cast<Texture2D*>(&texture);
        entry.tinted = Texture2D::createWithImage(copy, texture.hasPremultipliedAlpha());
        entry.version = texture.getContentVersion();
    }
    return entry.tinted.get();
}

// Compares before the counter moves on, so entries touched in the frame that is ending survive.
void TintCache::endFrame()
{
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        it = it->second.lastUsed < m_frame ? m_entries.erase(it) : std::next(it);
    }
    ++m_frame;
}

} // namespace engine
