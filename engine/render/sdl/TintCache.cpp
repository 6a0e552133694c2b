// Tinted texture copies for the software renderer.
#include "engine/render/sdl/TintCache.h"

namespace engine {

Texture2D* TintCache::tinted(const Texture2D& texture, const Color4B& colour)
{
    const Image& source = texture.getImage();
    if (source.isEmpty() || source.getWidth() * source.getHeight() > kMaxPixels) {
        return nullptr;
    }
    const std::uint32_t key = (std::uint32_t{colour.r} << 24) | (std::uint32_t{colour.g} << 16) |
                              (std::uint32_t{colour.b} << 8) | colour.a;
    Entry& entry = m_entries[{&texture, key}];
    if (!entry.tinted || entry.version != texture.getContentVersion()) {
        // Per channel, as the renderer modulates: straight pixels take a straight colour, premultiplied
        // pixels the premultiplied colour the nodes pass for them.
        Image copy = source;
        std::uint8_t* p = copy.getData();
        const std::uint8_t factor[4] = {colour.r, colour.g, colour.b, colour.a};
        const std::size_t bytes = static_cast<std::size_t>(copy.getWidth()) * copy.getHeight() * 4;
        for (std::size_t i = 0; i < bytes; ++i) {
            p[i] = static_cast<std::uint8_t>((p[i] * factor[i % 4] + 127) / 255);
        }
        entry.source = const_cast<Texture2D*>(&texture);
        entry.tinted = Texture2D::createWithImage(copy, texture.hasPremultipliedAlpha());
        entry.version = texture.getContentVersion();
        if (entry.tinted && texture.isNearestFilter()) {
            entry.tinted->setAliasTexParameters();
        }
    }
    entry.lastUsed = m_frame;
    return entry.tinted.get();
}

void TintCache::endFrame()
{
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        it = it->second.lastUsed < m_frame ? m_entries.erase(it) : std::next(it);
    }
    ++m_frame;
}

} // namespace engine
