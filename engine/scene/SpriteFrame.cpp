// Sprite frames: plain value holders with a retained texture.

#include "engine/scene/SpriteFrame.h"

namespace engine {

// Both factories end in the long overload, so there is one null check; the short one fills in no
// rotation, a default offset and the rectangle's own size.
SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect)
{
    return createWithTexture(texture, rect, false, Vec2(), rect.size);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                            const Size& originalSize)
{
    if (texture == nullptr) {
        return nullptr;
    }
    auto* frame = new SpriteFrame();
    frame->m_texture = texture;
    frame->m_rect = rect;
    frame->m_rotated = rotated;
    frame->m_offset = offset;
    frame->m_originalSize = originalSize;
    // The caller does not own the result and must retain it to keep it past the pool's next
    // clearing.
    frame->autorelease();
    return frame;
}

} // namespace engine
