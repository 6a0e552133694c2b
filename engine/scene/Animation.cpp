// Frame lists for Animate.

#include "engine/scene/Animation.h"

#include "engine/base/Array.h"
#include "engine/render/TextureCache.h"

namespace engine {

// Builds animations from lists of sprite frames, a delay per frame and a loop count. Both list
// overloads start from create and pass every item through addSpriteFrame, which drops nulls, so an
// animation can hold fewer frames than it was given.
Animation* Animation::create()
{
    auto* animation = new Animation();
    animation->autorelease();
    return animation;
}

Animation* Animation::createWithSpriteFrames(Array* frames, float delayPerUnit, unsigned loops)
{
    Animation* animation = create();
    animation->m_delayPerUnit = delayPerUnit;
    animation->m_loops = loops;
    if (frames != nullptr) {
        for (Ref* item : *frames) {
            // The cast yields null for an item of another type, which is then skipped. A null
            // array gives an animation without frames.
            animation->addSpriteFrame(dynamic_cast<SpriteFrame*>(item));
        }
    }
    return animation;
}

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned loops)
{
    Animation* animation = create();
    animation->m_delayPerUnit = delayPerUnit;
    animation->m_loops = loops;
    for (SpriteFrame* frame : frames) {
        animation->addSpriteFrame(frame);
    }
    return animation;
}

void Animation::addSpriteFrame(SpriteFrame* frame)
{
    if (frame != nullptr) {
        m_frames.emplace_back(frame);
    }
}

void Animation::addSpriteFrameWithFileName(const std::string& file)
{
    // The whole picture becomes one frame; without a texture nothing is added.
    Texture2D* texture = TextureCache::getInstance()->addImage(file);
    if (texture != nullptr) {
        addSpriteFrame(SpriteFrame::createWithTexture(texture, Rect(Vec2(), texture->getContentSize())));
    }
}

float Animation::getDuration() const
{
    // Covers one pass, without loops: 8 frames at 0.1 give 0.8, no frames give 0.
    return m_delayPerUnit * static_cast<float>(m_frames.size());
}

} // namespace engine
