// Plays a level by itself through the real touch dispatch, for tests, benchmarks and the desktop
// program's --autopilot option: it taps the right plates, a wrong one, or nothing.
#pragma once

#include <string>

class GameLayer;

class Autopilot {
public:
    enum class Mode { None, Right, Wrong };

    /// "right", "wrong" or "none"; false for anything else.
    static bool parseMode(const std::string& text, Mode& mode);

    explicit Autopilot(Mode mode) : m_mode(mode) {}

    /// Looks at the running level after a frame and queues the touches for the next one.
    void afterFrame();
    /// True once a level that was being played has ended.
    bool levelEnded() const { return m_levelEnded; }
    /// "level-end score=<n> lives=<n> coins=<n> questions=<n> next=<review|gameover>".
    std::string report() const;
    /// Taps made so far.
    int taps() const { return m_taps; }
    /// True while a tap's finger is down (it comes up at the next afterFrame()).
    bool touching() const { return m_fingerDown; }

    /// The game layer of the running play scene, or null.
    static GameLayer* runningGameLayer();

private:
    Mode m_mode;
    bool m_sawLevel = false;
    bool m_levelEnded = false;
    bool m_fingerDown = false;
    int m_taps = 0;
    int m_touchId = 100;
    int m_pendingPlate = 0;
    int m_question = -1;
};
