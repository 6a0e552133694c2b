// Builders of frame animations from the sprite-frame cache.
#pragma once

namespace engine {
class Animation;
}

class CMAnimation {
public:
    /// Frames prefix + "00".."09", "10", ... + ".png" for 0 to count - 1; autoreleased.
    static engine::Animation* animationWithFrame(const char* prefix, int count, float delay);
    /// Frames prefix + "0", "1", ... + ".png" for 0 to count - 1, then back down to 0 when reverse; autoreleased.
    static engine::Animation* animateWithFile(const char* prefix, int count, float delay, bool reverse);
};
