#pragma once
// What the desktop loop hands over to the application: start-up, frames, input and lifecycle.
// One implementation runs the game through its entry API; without the game library a stand-in scene runs.

#include "HostOptions.h"

#include <functional>

struct HostCallbacks {
    /// The SDL window (untyped) the application's dialogs belong to; null when headless. Called before start.
    std::function<void(void* sdlWindow)> attachWindow;
    /// Before the surface is made, with the size asked for: the application may start loading its first screen.
    std::function<void(int width, int height)> prepare;
    /// Called once, after the renderer is attached, with the frame size in pixels; false aborts.
    std::function<bool(int width, int height)> start;
    std::function<void(float dt)> frame;
    /// Touches in frame pixels, y down.
    std::function<void(int id, float x, float y)> touchBegan;
    std::function<void(int id, float x, float y)> touchMoved;
    std::function<void(int id, float x, float y)> touchEnded;
    std::function<void(int id, float x, float y)> touchCancelled;
    /// The mouse wheel over a frame pixel (y down); notches positive away from the player.
    std::function<void(float x, float y, float notches)> mouseWheel;
    /// Escape, Backspace or the Android back key (an open quit prompt takes it as "no").
    std::function<void()> backKey;
    /// Enter (an open quit prompt takes it as "yes"; otherwise nothing).
    std::function<void()> confirmKey;
    std::function<void()> enterBackground;
    std::function<void()> enterForeground;
    /// True once the application asked to quit.
    std::function<bool()> wantsQuit;
    /// True while the application drives itself (an autopilot playing its level); a script waits for it.
    std::function<bool()> busy;
    std::function<void()> shutdown;
    /// The program's exit status when no script sets one; null means 0.
    std::function<int()> status;
};

/// The callbacks of this build (the game's when it is linked in).
HostCallbacks makeHostCallbacks(const HostOptions& options);
