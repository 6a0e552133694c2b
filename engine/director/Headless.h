// Drives the director without a window: fixed-step frames and input through the host's own dispatch path.
#pragma once

#include "engine/base/Types.h"

#include <string>

namespace engine {

class Director;
class Node;

/// Resets the director (and the settings store and file lookup when asked for a temporary data directory)
/// on construction and again on destruction, so each user starts from a clean engine.
class Headless {
public:
    struct Options {
        Size designSize{1024, 768};
        /// Window pixels; zero means the same as the design size.
        Size frameSize{0, 0};
        /// Points the writable directory and the settings store at a fresh temporary directory.
        bool temporaryDataDirectory = true;
    };

    Headless();
    explicit Headless(const Options& options);
    ~Headless();
    Headless(const Headless&) = delete;
    Headless& operator=(const Headless&) = delete;

    Director* director() const;
    /// Runs the scene (applied by the next step()).
    void runWithScene(Node* scene);
    /// Runs `frames` frames of dt seconds each.
    void step(int frames = 1, float dt = 1.0f / 60.0f);
    /// Runs frames of dt until `seconds` of game time have passed (rounded to the nearest frame).
    void advance(float seconds, float dt = 1.0f / 60.0f);

    /// Touch input in design points (y up); queued and dispatched by the next step().
    void touchBegan(int id, const Vec2& location);
    void touchMoved(int id, const Vec2& location);
    void touchEnded(int id, const Vec2& location);
    void touchCancelled(int id, const Vec2& location);
    /// Down and up at one point, one frame each.
    void tap(const Vec2& location, int id = 0);
    /// Down at `from`, `moves` moves evenly to `to`, up at `to`; one frame per event.
    void swipe(const Vec2& from, const Vec2& to, int moves = 8, int id = 0);
    /// The back key, dispatched by the next step().
    void backKey();

    /// The temporary data directory ("" when not used).
    const std::string& dataDirectory() const { return m_dataDirectory; }

private:
    void setUp(const Options& options);
    std::string m_dataDirectory;
};

} // namespace engine
