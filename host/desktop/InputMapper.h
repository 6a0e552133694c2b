#pragma once
// Turns SDL's input events into the application's touches, back key and lifecycle calls.

#include "HostCallbacks.h"

#include <cstdint>
#include <map>

class DesktopWindow;

class InputMapper {
public:
    InputMapper(HostCallbacks& callbacks, DesktopWindow& window) : m_callbacks(callbacks), m_window(window) {}

    /// Handles every pending event; false once the window was closed (or the process was asked to quit).
    bool pumpEvents();

private:
    int touchIdFor(std::int64_t finger);

    HostCallbacks& m_callbacks;
    DesktopWindow& m_window;
    bool m_mouseDown = false;
    std::map<std::int64_t, int> m_fingers;
    int m_nextFingerId = 1;
};
