// A walk over every screen the directory knows, inside one program run (the desktop program's --walk): each
// stop of ScreenDirectory::walk() in turn, started as the tester's --screen option starts a screen, kept for its
// time; a played stop (the first waits through its first question untouched, for level 1's finger hint) plays
// with the autopilot cutting right plates, then wrong ones, then taps the pause button, the overlay's armory,
// the back key and the overlay's close button through the real touch dispatch, and plays on. The walk ends on
// the first screen of the table (the front door). The content sweep runs it over damaged content.
#pragma once

#include "app/ScreenDirectory.h"

#include "engine/base/Vec2.h"

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

class Autopilot;

namespace engine {
class Node;
}

class ScreenWalk {
public:
    /// `hostBackKey` is the back key as the host delivers it (with its quit question); without one the walk
    /// does not ask the front door's quit question.
    explicit ScreenWalk(std::function<void()> hostBackKey = {});
    ~ScreenWalk();

    /// After each frame: starts the next stop, counts a stop's frames, plays or taps. The plan is made at
    /// the first call, after the launch.
    void afterFrame();
    bool done() const { return m_done; }
    /// "walk: N stops, M not built, K screens: A B ..." once done.
    std::string report() const;

private:
    enum class Kind {
        Start,
        Stay,
        Play,
        PlayWrong,
        TapPause,
        TapOverlay,
        Back,
        EndLevel,
        TapMistakes,
        TapFlag,
        CloseMistakes,
        HostBack,
    };
    struct Step {
        Kind kind = Kind::Stay;
        int frames = 0;
        int tag = 0;
        WalkStop stop;
    };
    void plan();
    bool tap(engine::Node* button);

    std::function<void()> m_hostBackKey;
    std::vector<Step> m_steps;
    bool m_planned = false;
    bool m_done = false;
    std::size_t m_index = 0;
    int m_frame = 0;
    bool m_fingerDown = false;
    int m_touchId = 700;
    engine::Vec2 m_fingerAt;
    std::unique_ptr<Autopilot> m_pilot;
    int m_pilotMode = 0;
    int m_stops = 0;
    int m_notBuilt = 0;
    std::set<std::string> m_screens;
};
