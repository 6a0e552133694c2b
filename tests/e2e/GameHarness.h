// Launches the real game headless on a chosen surface, starts levels, runs frames with an optional
// autopilot and reads back what a player would see.
#pragma once

#include "play/Autopilot.h"

#include "engine/director/Headless.h"
#include "engine/render/Image.h"

#include <memory>
#include <string>

class GameLayer;
class HUDLayer;

namespace engine {
class Node;
}

class GameHarness {
public:
    struct Options {
        int frameWidth = 1024;
        int frameHeight = 768;
        /// Draw every frame with the software renderer (screenshots); off runs the logic only.
        bool draw = false;
        unsigned seed = 7;
        /// The writable directory (profile, database copies, study record); empty: a fresh temporary one.
        /// A directory given is kept, so that a second harness on it is the next run of the game.
        std::string dataDirectory;
    };

    GameHarness();
    explicit GameHarness(const Options& options);
    ~GameHarness();

    /// Ends this run of the game and launches it again on the same data directory and window, as the next run
    /// of the application would (the profile store is opened again from its file).
    void relaunch();
    /// Starts a level after the launch steps, as the tester's shortcut does.
    bool startLevel(const std::string& subject, int level);
    /// One frame of 1/60 s, then the autopilot (if any) queues its touches.
    void frame();
    void frames(int count);
    /// Runs frames until the predicate holds or the frame budget is spent; true when it held.
    template <typename Predicate>
    bool runUntil(Predicate predicate, int maxFrames)
    {
        for (int i = 0; i < maxFrames; ++i) {
            if (predicate()) {
                return true;
            }
            frame();
        }
        return predicate();
    }
    void setAutopilot(Autopilot::Mode mode) { m_autopilot = std::make_unique<Autopilot>(mode); }
    Autopilot* autopilot() const { return m_autopilot.get(); }

    /// The running scene (a layer run as a scene counts), or null.
    static engine::Node* runningScene();
    /// The running scene as T, or null when it is something else.
    template <typename T>
    static T* running()
    {
        return dynamic_cast<T*>(runningScene());
    }
    /// The first visible node with the tag in the running scene's tree, depth first in drawing order.
    static engine::Node* findByTag(int tag);
    /// The centre of the node's box in window points.
    static engine::Vec2 centreOf(engine::Node* node);
    /// A finger down at the point, a frame, up, and two frames more.
    void tap(const engine::Vec2& at);
    /// Taps the centre of the visible node with the tag; false when there is none.
    bool tapTag(int tag);

    GameLayer* layer() const;
    HUDLayer* display() const;
    engine::Headless& headless() { return *m_headless; }
    /// The last drawn frame (needs draw = true).
    engine::Image screenshot() const;

private:
    void launch();

    Options m_options;
    std::unique_ptr<engine::Headless> m_headless;
    std::unique_ptr<Autopilot> m_autopilot;
};
