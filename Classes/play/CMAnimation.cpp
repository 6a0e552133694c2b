// Frame animations named the way the ninja's and the weapons' sheets name their frames.
#include "play/CMAnimation.h"

#include "engine/scene/Animation.h"
#include "engine/scene/SpriteFrameCache.h"

#include <cstdio>

namespace {

// Builds animations by composing numbered frame names and looking them up in the shared
// sprite-frame cache. Both builders count from 0 and pass each name through this helper; they
// differ in the zero padding and in the optional way back. The sheets must be loaded beforehand,
// because nothing here loads them, and each name not found makes the animation shorter.
void addFrame(engine::Animation* animation, const char* name)
{
    // An unknown name is logged by the cache and simply leaves a frame out.
    if (engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->spriteFrameByName(name)) {
        animation->addSpriteFrame(frame);
    }
}

} // namespace

engine::Animation* CMAnimation::animationWithFrame(const char* prefix, int count, float delay)
{
    engine::Animation* animation = engine::Animation::create();
    for (int i = 0; i < count; ++i) {
        char number[16];
        // Pads to two digits: 7 becomes "07", while 12 stays "12".
        if (i <= 9) {
            std::snprintf(number, sizeof number, "%d%d", 0, i);
        } else {
            std::snprintf(number, sizeof number, "%d", i);
        }
        char name[256];
        std::snprintf(name, sizeof name, "%s%s.png", prefix, number);
        addFrame(animation, name);
    }
    animation->setDelayPerUnit(delay);
    return animation;
}

engine::Animation* CMAnimation::animateWithFile(const char* prefix, int count, float delay, bool reverse)
{
    engine::Animation* animation = engine::Animation::create();
    char name[256];
    for (int i = 0; i < count; ++i) {
        std::snprintf(name, sizeof name, "%s%d.png", prefix, i);
        addFrame(animation, name);
    }
    if (reverse) {
        // The way back starts at the last frame again, so that frame shows twice: a count of 3
        // gives 0, 1, 2, 2, 1, 0.
        for (int i = count - 1; i >= 0; --i) {
            std::snprintf(name, sizeof name, "%s%d.png", prefix, i);
            addFrame(animation, name);
        }
    }
    animation->setDelayPerUnit(delay);
    return animation;
}
