#pragma once
// The desktop's drawing surface: a real SDL window with an accelerated renderer, or (headless) an off-screen
// software renderer with no window at all.

#include "HostOptions.h"

#include "engine/render/sdl/SdlRenderer.h"

#include <memory>
#include <string>

class DesktopWindow {
public:
    DesktopWindow() = default;
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    /// Starts SDL and makes the surface of the requested size; false with a message on failure.
    bool open(const HostOptions& options, std::string& error);
    /// The renderer for the director (once).
    std::unique_ptr<engine::SdlRenderer> takeRenderer() { return std::move(m_renderer); }
    /// The SDL_Window (untyped), or null when headless.
    void* getNativeWindow() const { return m_window; }
    int getWidth() const { return m_width; }
    int getHeight() const { return m_height; }
    /// Reads the window's current size (after a resize).
    void refreshSize();

private:
    void* m_window = nullptr;
    std::unique_ptr<engine::SdlRenderer> m_renderer;
    int m_width = 0;
    int m_height = 0;
    bool m_sdlStarted = false;
};
