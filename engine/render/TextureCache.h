#pragma once
// Process-wide cache of textures loaded from picture files, keyed by their resolved path.

#include "engine/base/RefPtr.h"
#include "engine/render/Texture2D.h"

#include <map>
#include <set>
#include <string>

namespace engine {

/// Retains every texture it hands out until it is removed; callers retain what they keep.
class TextureCache {
public:
    static TextureCache* getInstance();
    /// Drops the instance and its textures (tests); the next getInstance() starts empty.
    static void reset();

    /// The texture of the picture file (found through FileUtils), loading it on first use.
    /// A missing or corrupt file logs its name once and gives null (later calls stay quiet).
    Texture2D* addImage(const std::string& name);
    /// Stores a texture under a key of the caller's choosing (retained).
    void addTexture(Texture2D* texture, const std::string& key);
    /// A cached texture by file name or key, or null; never loads.
    Texture2D* textureForKey(const std::string& name) const;

    /// Drops the textures nobody else holds.
    void removeUnusedTextures();
    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& name);
    void removeAllTextures();
    /// After a lost graphics context: reads every file-backed texture again and asks the renderer to re-upload.
    void reloadAllTextures();

    std::size_t count() const { return m_textures.size(); }

private:
    TextureCache() = default;
    std::string keyFor(const std::string& name) const;

    std::map<std::string, RefPtr<Texture2D>> m_textures;
    std::set<std::string> m_failed;
};

} // namespace engine
