#pragma once
// A seeded monkey for the desktop program (--monkey SEED): random taps, swipes, held touches and back keys,
// sent frame by frame through the same touch and back-key path as a finger, from the front door through every
// screen it reaches. Half of its taps go to a button on screen, so that it walks on instead of tapping the
// background; the rest land anywhere. It never presses back on the front door, which would quit the game.

#include <cstdint>
#include <random>
#include <set>
#include <string>

struct HostCallbacks;

class Monkey {
public:
    explicit Monkey(std::uint32_t seed) : m_random(seed) {}

    /// Queues this frame's input through the host callbacks.
    void beforeFrame(HostCallbacks& app);
    /// The class names of the screens that were running at some frame, sorted.
    const std::set<std::string>& screensReached() const { return m_screens; }
    /// "monkey: N frames, M screens: A, B, ..." for the end of a run.
    std::string report() const;

private:
    enum class Gesture { None, Tap, Swipe, Hold };
    void startGesture(HostCallbacks& app);
    float uniform(float low, float high);

    std::mt19937 m_random;
    std::set<std::string> m_screens;
    long m_frames = 0;
    Gesture m_gesture = Gesture::None;
    int m_framesLeft = 0;
    int m_framesTotal = 0;
    float m_x0 = 0, m_y0 = 0, m_x1 = 0, m_y1 = 0;
};
