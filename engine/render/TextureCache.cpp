// Texture loading through FileUtils and SDL2_image, shared by sprites, sheets, fonts and streaks.

#include "engine/render/TextureCache.h"

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/ImageLoader.h"
#include "engine/render/Renderer.h"

#include <memory>
#include <optional>
#include <utility>

namespace engine {

namespace {

// Keeps one retained texture per resolved path, next to textures stored under keys of the caller's
// choosing in the same map. addImage goes from the cheapest answer to the dearest: the name as a
// key, the set of failed names, the resolved path, a picture decoded ahead by ImageLoader, and
// last a read and decode on the spot. Lookup and removal by name also try the literal key before
// the resolved path. The single instance is made on first use and lives until reset.
std::unique_ptr<TextureCache>& instance()
{
    static std::unique_ptr<TextureCache> cache;
    return cache;
}

} // namespace

TextureCache* TextureCache::getInstance()
{
    if (!instance()) {
        instance().reset(new TextureCache());
    }
    return instance().get();
}

void TextureCache::reset()
{
    instance().reset();
}

std::string TextureCache::keyFor(const std::string& name) const
{
    const std::string full = FileUtils::getInstance()->fullPathForFilename(name);
    // An unresolved name is its own key, so lookups still work with a usable string.
    return full.empty() ? name : full;
}

Texture2D* TextureCache::addImage(const std::string& name)
{
    if (name.empty()) {
        return nullptr;
    }
    // Comes before path resolution, so keys given to addTexture need not name a file and a
    // repeated full path skips the file lookup.
    if (auto it = m_textures.find(name); it != m_textures.end()) {
        return it->second.get();
    }
    // A failed name is not tried again, even if the file turns up later, until removeAllTextures
    // clears the set or the cache is reset.
    if (m_failed.count(name) != 0) {
        return nullptr;
    }
    const std::string full = FileUtils::getInstance()->fullPathForFilename(name);
    if (full.empty()) {
        m_failed.insert(name);
        logWarning("TextureCache: picture \"%s\" not found", name.c_str());
        return nullptr;
    }
    // Different names can resolve to one file; a picture already loaded under another name is
    // shared here instead of being loaded twice.
    if (auto it = m_textures.find(full); it != m_textures.end()) {
        return it->second.get();
    }
    // Decoded ahead of time on a worker when it was asked for; else here and now.
    Image image;
    bool decoded = false;
    std::shared_ptr<const PixelSpans> spans;
    if (std::optional<ImageLoader::Decoded> ready = ImageLoader::getInstance()->take(full)) {
        // A failed decode on the worker is final: the file is not decoded a second time here.
        decoded = ready->ok;
        image = std::move(ready->image);
        spans = std::move(ready->spans);
        log("TextureCache: read %s (decoded ahead)", full.c_str());
    } else {
        decoded = image.initWithData(FileUtils::getInstance()->getFileData(full));
    }
    if (!decoded) {
        m_failed.insert(name);
        logWarning("TextureCache: picture \"%s\" cannot be decoded", name.c_str());
        return nullptr;
    }
    // Asked before the image is moved into the texture below.
    if (image.wasCutShort()) {
        // It still shows, but the rows past the cut are filler.
        logWarning("TextureCache: picture \"%s\" is cut short", name.c_str());
    }
    Texture2D* texture = Texture2D::createWithImage(std::move(image));
    if (texture == nullptr) {
        m_failed.insert(name);
        logWarning("TextureCache: picture \"%s\" is empty", name.c_str());
        return nullptr;
    }
    // Runs made of the pixels as decoded hold for the texture only while its format left them as they were.
    if (spans && texture->getPixelFormat() == PixelFormat::RGBA8888) {
        texture->setPreparedSpans(std::move(spans));
    }
    // The source file is what lets the texture drop its pixels after upload and take part in
    // reloadAllTextures.
    texture->setSourceFile(full);
    // The map's RefPtr retains the autoreleased texture, which keeps it alive after the pool lets
    // go.
    m_textures[full] = texture;
    return texture;
}

void TextureCache::addTexture(Texture2D* texture, const std::string& key)
{
    if (texture != nullptr && !key.empty()) {
        // A texture already stored under this key is replaced, and the cache gives up its hold on
        // it.
        m_textures[key] = texture;
    }
}

Texture2D* TextureCache::textureForKey(const std::string& name) const
{
    if (auto it = m_textures.find(name); it != m_textures.end()) {
        return it->second.get();
    }
    if (auto it = m_textures.find(keyFor(name)); it != m_textures.end()) {
        return it->second.get();
    }
    return nullptr;
}

void TextureCache::removeUnusedTextures()
{
    for (auto it = m_textures.begin(); it != m_textures.end();) {
        // A count of one means the cache's own reference is the last.
        if (it->second->getReferenceCount() == 1) {
            it = m_textures.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeTexture(Texture2D* texture)
{
    for (auto it = m_textures.begin(); it != m_textures.end();) {
        // The whole map is scanned because one texture may sit under several keys. The pointer is
        // only compared, so it does no harm if an erase has already destroyed the texture.
        it = it->second.get() == texture ? m_textures.erase(it) : std::next(it);
    }
}

void TextureCache::removeTextureForKey(const std::string& name)
{
    // The resolved path is tried only when the literal name removed nothing, so one call drops at
    // most one entry.
    if (m_textures.erase(name) == 0) {
        m_textures.erase(keyFor(name));
    }
}

void TextureCache::removeAllTextures()
{
    m_textures.clear();
    m_failed.clear();
}

void TextureCache::reloadAllTextures()
{
    for (auto& [key, texture] : m_textures) {
        if (texture->getSourceFile().empty()) {
            continue;
        }
        Image image;
        // The texture object stays the same, so its holders see the fresh pixels; if the file
        // cannot be decoded, the old ones remain.
        if (image.initWithData(FileUtils::getInstance()->getFileData(texture->getSourceFile()))) {
            texture->reloadImage(std::move(image));
        }
    }
    // Runs after the reload and covers textures without a file too, which are uploaded again from
    // the pixels they hold.
    if (Renderer* renderer = Director::getInstance()->getRenderer()) {
        renderer->invalidateTextures();
    }
}

} // namespace engine
