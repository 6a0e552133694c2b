#pragma once
// Tinted copies of small textures for the software renderer, where a colour-modulated copy takes SDL's
// slowest pixel path: a texture drawn with one colour frame after frame is tinted once and copied plainly.

#include "engine/base/Color.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Texture2D.h"

#include <cstdint>
#include <map>
#include <utility>

namespace engine {

class TintCache {
public:
    /// Textures up to this many pixels are tinted; larger ones are drawn modulated.
    static constexpr int kMaxPixels = 256 * 256;

    /// The texture with every channel multiplied by the colour, or null when the texture is too large.
    /// The copy is kept (and retains its source) while it is asked for every frame.
    Texture2D* tinted(const Texture2D& texture, const Color4B& colour);
    /// Drops the copies that were not used in the frame just ended.
    void endFrame();
    std::size_t size() const { return m_entries.size(); }

private:
    struct Entry {
        RefPtr<Texture2D> source;
        RefPtr<Texture2D> tinted;
        unsigned version = 0;
        std::uint64_t lastUsed = 0;
    };
    std::map<std::pair<const Texture2D*, std::uint32_t>, Entry> m_entries;
    std::uint64_t m_frame = 1;
};

} // namespace engine
