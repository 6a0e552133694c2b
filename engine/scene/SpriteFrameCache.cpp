// Sheet reading: the frame dictionary format the content tools write (format 2), plus formats 1 and 3.

#include "engine/scene/SpriteFrameCache.h"

#include "engine/base/Dictionary.h"
#include "engine/base/Log.h"
#include "engine/base/String.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Plist.h"
#include "engine/render/GeometryStrings.h"
#include "engine/render/TextureCache.h"

#include <algorithm>
#include <memory>

namespace engine {

namespace {

// Turns sheet files into named, retained frames held in one map, and remembers for each sheet
// which names it listed. A load runs from the path check through the plist reader to addFrames,
// which chooses the picture and builds a SpriteFrame per entry. Names are shared by all sheets, so
// a cached frame is not replaced by a later sheet with the same name. m_reported is both the
// log-once record and a stop: a sheet that failed is not tried again until removeSpriteFrames or
// reset empties it.
std::unique_ptr<SpriteFrameCache>& instance()
{
    static std::unique_ptr<SpriteFrameCache> cache;
    return cache;
}

// A null dictionary, a missing key and a value that is not a string all give an empty text, so
// callers test only for emptiness.
std::string text(Dictionary* dict, const char* key)
{
    auto* s = dict != nullptr ? dynamic_cast<String*>(dict->objectForKey(key)) : nullptr;
    return s != nullptr ? s->getString() : std::string();
}

// Unlike text(), this needs a non-null dictionary; a missing key counts as false.
bool flag(Dictionary* dict, const char* key)
{
    auto* s = dynamic_cast<String*>(dict->objectForKey(key));
    return s != nullptr && s->boolValue();
}

// Keeps the trailing slash so that a file name can be appended directly: "ui/a.plist" gives "ui/",
// and "a.plist" gives an empty string.
std::string directoryOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

} // namespace

// Built on first use; after reset() the next call builds a new, empty cache, so pointers from
// before a reset must not be kept.
SpriteFrameCache* SpriteFrameCache::getInstance()
{
    if (!instance()) {
        instance().reset(new SpriteFrameCache());
    }
    return instance().get();
}

void SpriteFrameCache::reset()
{
    instance().reset();
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist)
{
    addSpriteFramesWithFile(plist, std::string());
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile)
{
    // A sheet counts as loaded while all of its frames are cached; one that lost frames to
    // removeUnusedSpriteFrames loads again, bringing the missing frames back.
    const auto loaded = m_framesByFile.find(plist);
    // A sheet whose list is empty also counts as complete, because all_of is true for an empty
    // range; it is not read again.
    const bool complete = loaded != m_framesByFile.end() &&
                          std::all_of(loaded->second.begin(), loaded->second.end(),
                                      [this](const std::string& name) { return m_frames.count(name) != 0; });
    if (complete || m_reported.count(plist) != 0) {
        return;
    }
    if (FileUtils::getInstance()->fullPathForFilename(plist).empty()) {
        m_reported.insert(plist);
        logWarning("SpriteFrameCache: sheet \"%s\" not found", plist.c_str());
        return;
    }
    Dictionary* root = plist::dictionaryFromFile(plist);
    if (root == nullptr) {
        m_reported.insert(plist);
        logWarning("SpriteFrameCache: sheet \"%s\" cannot be read", plist.c_str());
        return;
    }
    addFrames(root, plist, textureFile);
}

void SpriteFrameCache::addFrames(Dictionary* root, const std::string& plist, const std::string& textureFile)
{
    auto* frames = dynamic_cast<Dictionary*>(root->objectForKey("frames"));
    auto* metadata = dynamic_cast<Dictionary*>(root->objectForKey("metadata"));
    if (frames == nullptr) {
        m_reported.insert(plist);
        logWarning("SpriteFrameCache: sheet \"%s\" has no frames", plist.c_str());
        return;
    }
    // A missing or non-numeric format becomes 0. Only 3 and 2 are tested for below, so any other
    // value is read like format 1: the format 2 keys, with rotation ignored.
    const int format = metadata != nullptr ? std::atoi(text(metadata, "format").c_str()) : 0;

    // The picture: explicit, then the metadata's name beside the plist or on the search path, then <plist>.png.
    std::string picture = textureFile;
    if (picture.empty() && metadata != nullptr) {
        const std::string named = text(metadata, "textureFileName").empty() ? text(metadata, "realTextureFileName")
                                                                             : text(metadata, "textureFileName");
        if (!named.empty()) {
            // The plist is resolved first, so for a plist found at "/data/ui/a.plist" the name
            // "a.png" is tried as "/data/ui/a.png" before it goes to the general search.
            const std::string beside = directoryOf(FileUtils::getInstance()->fullPathForFilename(plist)) + named;
            picture = FileUtils::getInstance()->isFileExist(beside) ? beside : named;
        }
    }
    // This also replaces a picture that was given explicitly but cannot be found: "ui/a.plist"
    // then falls back to "ui/a.png".
    if (picture.empty() || FileUtils::getInstance()->fullPathForFilename(picture).empty()) {
        const auto dot = plist.find_last_of('.');
        picture = (dot == std::string::npos ? plist : plist.substr(0, dot)) + ".png";
    }
    Texture2D* texture = TextureCache::getInstance()->addImage(picture);
    if (texture == nullptr) {
        m_reported.insert(plist);
        logWarning("SpriteFrameCache: sheet \"%s\" has no picture", plist.c_str());
        return;
    }

    // Recorded only once the texture exists, so a failed load leaves no entry that would look
    // complete. The list is cleared because a reload collects every name again.
    std::vector<std::string>& names = m_framesByFile[plist];
    names.clear();
    for (const auto& [name, value] : *frames) {
        auto* f = dynamic_cast<Dictionary*>(value);
        if (f == nullptr) {
            continue;
        }
        // On a reload the surviving frames keep their identity, so sprites and cache still share
        // them. The name must still be listed, since the list was just cleared and
        // removeSpriteFramesFromFile works from it.
        if (m_frames.count(name) != 0) {
            names.push_back(name);
            continue;
        }
        SpriteFrame* frame = nullptr;
        if (format == 3) {
            const Rect rect = rectFromString(text(f, "textureRect"));
            frame = SpriteFrame::createWithTexture(texture, rect, flag(f, "textureRotated"),
                                                   pointFromString(text(f, "spriteOffset")),
                                                   sizeFromString(text(f, "spriteSourceSize")));
        } else {
            const Rect rect = rectFromString(text(f, "frame"));
            const bool rotated = format == 2 && flag(f, "rotated");
            Size original = sizeFromString(text(f, "sourceSize"));
            // A sheet without a usable source size is treated as untrimmed.
            if (original.width <= 0 || original.height <= 0) {
                original = rect.size;
            }
            frame = SpriteFrame::createWithTexture(texture, rect, rotated, pointFromString(text(f, "offset")), original);
        }
        if (frame != nullptr) {
            m_frames[name] = frame;
            names.push_back(name);
        }
    }
}

// Replaces a cached frame of the same name and ignores null; the name is not recorded under any
// sheet.
void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name)
{
    if (frame != nullptr) {
        m_frames[name] = frame;
    }
}

SpriteFrame* SpriteFrameCache::findSpriteFrame(const std::string& name) const
{
    const auto it = m_frames.find(name);
    return it != m_frames.end() ? it->second.get() : nullptr;
}

SpriteFrame* SpriteFrameCache::spriteFrameByName(const std::string& name)
{
    if (auto it = m_frames.find(name); it != m_frames.end()) {
        return it->second.get();
    }
    // insert reports true only the first time, which limits the log to one line per name. The
    // prefix keeps frame names apart from the plist paths in the same set.
    if (m_reported.insert("frame:" + name).second) {
        logWarning("SpriteFrameCache: frame \"%s\" not found", name.c_str());
    }
    return nullptr;
}

void SpriteFrameCache::removeUnusedSpriteFrames()
{
    for (auto it = m_frames.begin(); it != m_frames.end();) {
        // A count of 1 means that only this map holds the frame. erase returns the following
        // iterator, so the loop never steps from an erased one. The sheet's name list stays, which
        // is how a later load notices the gap.
        it = it->second->getReferenceCount() == 1 ? m_frames.erase(it) : std::next(it);
    }
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist)
{
    const auto it = m_framesByFile.find(plist);
    if (it == m_framesByFile.end()) {
        return;
    }
    // Names already dropped one by one are harmless here, as erasing an absent key does nothing.
    for (const std::string& name : it->second) {
        m_frames.erase(name);
    }
    m_framesByFile.erase(it);
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name)
{
    m_frames.erase(name);
}

void SpriteFrameCache::removeSpriteFrames()
{
    m_frames.clear();
    m_framesByFile.clear();
    // Forgetting the reports lets sheets that failed earlier be tried, and logged, again.
    m_reported.clear();
}

} // namespace engine
