// Mouse (left button) is touch 0; touch-screen fingers get ids from 1; the wheel scrolls what lies under the
// pointer; Escape, Backspace and the Android back key are the back key, Enter the confirm key (both answer an
// open quit prompt); minimising the window sends the application to the background.

#include "InputMapper.h"

#include "DesktopWindow.h"

#include "engine/director/Director.h"

#include <SDL.h>

// Empties SDL's event queue on each pumpEvents call and passes what concerns the game to the
// callbacks, with positions in window pixels. m_mouseDown and m_fingers remember which touches are
// open, so a move or an end goes out only for a touch that began here. touchIdFor gives a finger
// its number at first sight, and the number holds until the finger lifts; the counter only goes
// up, so a finger set down again gets a new one.
int InputMapper::touchIdFor(std::int64_t finger)
{
    const auto it = m_fingers.find(finger);
    if (it != m_fingers.end()) {
        return it->second;
    }
    const int id = m_nextFingerId++;
    m_fingers[finger] = id;
    return id;
}

bool InputMapper::pumpEvents()
{
    // A quit event only clears this flag; the events queued behind it are still delivered before
    // the caller hears of it.
    bool running = true;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        // Read afresh for each event, because a resize earlier in the same queue changes the size
        // that finger positions are scaled by.
        const auto w = static_cast<float>(m_window.getWidth());
        const auto h = static_cast<float>(m_window.getHeight());
        switch (event.type) {
        case SDL_QUIT:
            running = false;
            break;
        case SDL_WINDOWEVENT:
            // refreshSize has to run first: getWidth and getHeight return stored values, and the
            // director would otherwise be given the old size.
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                m_window.refreshSize();
                engine::Director::getInstance()->setFrameSize(static_cast<float>(m_window.getWidth()),
                                                              static_cast<float>(m_window.getHeight()));
            } else if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                m_callbacks.enterBackground();
            } else if (event.window.event == SDL_WINDOWEVENT_RESTORED) {
                m_callbacks.enterForeground();
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            // Fingers come as their own events; SDL's mouse copies of them are skipped.
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT && !m_mouseDown) {
                m_mouseDown = true;
                m_callbacks.touchBegan(0, static_cast<float>(event.button.x), static_cast<float>(event.button.y));
            }
            break;
        case SDL_MOUSEMOTION:
            // Movement with the button up is mere hovering and is no touch, so it is dropped.
            if (event.motion.which != SDL_TOUCH_MOUSEID && m_mouseDown) {
                m_callbacks.touchMoved(0, static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT && m_mouseDown) {
                m_mouseDown = false;
                m_callbacks.touchEnded(0, static_cast<float>(event.button.x), static_cast<float>(event.button.y));
            }
            break;
        case SDL_MOUSEWHEEL: {
            if (event.wheel.which == SDL_TOUCH_MOUSEID) {
                break;
            }
            int x = 0;
            int y = 0;
            SDL_GetMouseState(&x, &y);
            // A flipped wheel reports its y with the opposite sign, so -1 becomes 1 here and the
            // callback sees one direction on either setting.
            const float notches = static_cast<float>(event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y
                                                                                                   : event.wheel.y);
            m_callbacks.mouseWheel(static_cast<float>(x), static_cast<float>(y), notches);
            break;
        }
        case SDL_FINGERDOWN:
            // SDL gives finger positions as fractions of the window: x 0.5 in a window 1024 wide
            // becomes 512.
            m_callbacks.touchBegan(touchIdFor(event.tfinger.fingerId), event.tfinger.x * w, event.tfinger.y * h);
            break;
        case SDL_FINGERMOTION:
            // Looked up before touchIdFor is called, since that would register an unknown finger
            // and send a move for a touch that never began.
            if (m_fingers.count(event.tfinger.fingerId) != 0) {
                m_callbacks.touchMoved(touchIdFor(event.tfinger.fingerId), event.tfinger.x * w, event.tfinger.y * h);
            }
            break;
        case SDL_FINGERUP:
            if (m_fingers.count(event.tfinger.fingerId) != 0) {
                m_callbacks.touchEnded(touchIdFor(event.tfinger.fingerId), event.tfinger.x * w, event.tfinger.y * h);
                // Erased only after touchEnded has gone out, because touchIdFor needs the entry to
                // find the id the touch began with.
                m_fingers.erase(event.tfinger.fingerId);
            }
            break;
        case SDL_KEYDOWN:
            // Key repeats are ignored, so holding Escape sends one back key and does not leave
            // several screens in a row.
            if (event.key.repeat == 0 &&
                (event.key.keysym.scancode == SDL_SCANCODE_ESCAPE || event.key.keysym.scancode == SDL_SCANCODE_BACKSPACE ||
                 event.key.keysym.scancode == SDL_SCANCODE_AC_BACK)) {
                m_callbacks.backKey();
            } else if (event.key.repeat == 0 && (event.key.keysym.scancode == SDL_SCANCODE_RETURN ||
                                                 event.key.keysym.scancode == SDL_SCANCODE_KP_ENTER)) {
                m_callbacks.confirmKey();
            }
            break;
        default:
            break;
        }
    }
    return running;
}
