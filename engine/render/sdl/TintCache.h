#pragma once
// Prepared copies of small textures for the software renderer: a texture drawn with one colour frame after
// frame is tinted once and copied plainly (a colour-modulated copy takes SDL's slowest pixel path), and a
// picture drawn upright at another size is resampled once to that size, so that it is copied texel for pixel.

#include "engine/base/Color.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Texture2D.h"

#include <cstdint>
#include <map>
#include <compare>
#include <utility>

namespace engine {

class TintCache {
public:
    /// Textures up to this many pixels are tinted; larger ones are drawn modulated.
    static constexpr int kMaxPixels = 256 * 256;

    /// The texture with every channel multiplied by the colour, or null when the texture is too large.
    /// The copy is kept (and retains its source) while it is asked for every frame.
    Texture2D* tinted(const Texture2D& texture, const Color4B& colour);
    /// The texels in `texels` (texel units, y down; may be fractional) resampled to width x height, linearly or
    /// nearest as the texture samples, and tinted; null when the result would be larger than kMaxPixels, and
    /// the first frame a size is asked for: a picture whose size changes every frame (a growing button) is not
    /// resampled every frame.
    Texture2D* scaled(const Texture2D& texture, const Color4B& colour, const Rect& texels, int width, int height);
    /// Drops the copies that were not used in the frame just ended.
    void endFrame();
    std::size_t size() const { return m_entries.size(); }

private:
    struct Entry {
        RefPtr<Texture2D> source;
        RefPtr<Texture2D> tinted;
        unsigned version = 0;
        std::uint64_t lastUsed = 0;
        std::uint64_t firstAsked = 0;
    };
    struct Key {
        const Texture2D* texture = nullptr;
        std::uint32_t colour = 0;
        int texels[4] = {0, 0, 0, 0}; ///< in 1/1024 texel; all zero for a plain tint
        int width = 0;
        int height = 0;
        auto operator<=>(const Key&) const = default;
    };
    Entry& entryFor(const Key& key, const Texture2D& texture);
    std::map<Key, Entry> m_entries;
    std::uint64_t m_frame = 1;
};

} // namespace engine
