#pragma once
// A rectangle of a texture shown by a sprite: a whole picture or one frame of a sheet (maybe trimmed, maybe rotated).

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Types.h"
#include "engine/render/Texture2D.h"

namespace engine {

/// Retains its texture.
class SpriteFrame : public Ref {
public:
    /// The whole rectangle, untrimmed and unrotated, autoreleased; null without a texture.
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect);
    /// A sheet frame: rect in texture pixels (unrotated size; stored turned 90 degrees clockwise when rotated),
    /// offset of the trimmed centre from the original centre (y up), original untrimmed size. Autoreleased.
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                          const Size& originalSize);

    Texture2D* getTexture() const { return m_texture.get(); }
    const Rect& getRect() const { return m_rect; }
    bool isRotated() const { return m_rotated; }
    const Vec2& getOffset() const { return m_offset; }
    const Size& getOriginalSize() const { return m_originalSize; }

private:
    SpriteFrame() = default;
    RefPtr<Texture2D> m_texture;
    Rect m_rect;
    bool m_rotated = false;
    Vec2 m_offset;
    Size m_originalSize;
};

} // namespace engine
