// Window and renderer creation on SDL2.

#include "DesktopWindow.h"

#include "engine/director/Director.h"

#include <SDL.h>

// Brings SDL up, makes one of two kinds of surface and takes it all down again. open records each
// step as it succeeds, so the destructor can also undo an open that stopped half way: the renderer
// goes before the window it draws into, and SDL_Quit comes last. Once takeRenderer has handed the
// renderer out, the reset here finds nothing, and its new holder has to release it before this
// object goes.
DesktopWindow::~DesktopWindow()
{
    m_renderer.reset();
    if (m_window != nullptr) {
        SDL_DestroyWindow(static_cast<SDL_Window*>(m_window));
    }
    if (m_sdlStarted) {
        SDL_Quit();
    }
}

bool DesktopWindow::open(const HostOptions& options, std::string& error)
{
    // Has to come before SDL_Init, which picks the video driver.
    if (options.headless) {
        // No display is touched: the dummy driver only keeps SDL's event queue working.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("SDL: ") + SDL_GetError();
        return false;
    }
    m_sdlStarted = true;
    m_width = options.windowWidth;
    m_height = options.windowHeight;
    const engine::Size size(static_cast<float>(m_width), static_cast<float>(m_height));
    if (options.headless) {
        m_renderer = engine::SdlRenderer::createHeadless(size, size);
        if (!m_renderer) {
            error = "no software renderer";
            return false;
        }
        return true;
    }
    SDL_Window* window = SDL_CreateWindow("Slice Quiz", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, m_width,
                                          m_height, SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
    if (window == nullptr) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    m_window = window;
    // The scroll lists tell a drag from a tap by inches on the screen; headless runs keep the engine's default.
    float dpi = 0.0f;
    // SDL returns 0 on success; a failed or zero reading leaves the director's own value in place.
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window), &dpi, nullptr, nullptr) == 0 && dpi > 0.0f) {
        engine::Director::getInstance()->setScreenDpi(dpi);
    }
    // SDL reads this hint while it creates a renderer, so setting it after createForWindow would
    // have no effect.
    if (!options.frames) {
        SDL_SetHint(SDL_HINT_RENDER_VSYNC, "1");
    }
    m_renderer = engine::SdlRenderer::createForWindow(window, size, true);
    if (!m_renderer) {
        error = std::string("no renderer for the window: ") + SDL_GetError();
        return false;
    }
    m_renderer->setKeepFrames(!options.screenshot.empty());
    return true;
}

void DesktopWindow::refreshSize()
{
    // Without a window the size asked for in open stays in force.
    if (m_window != nullptr) {
        SDL_GetWindowSize(static_cast<SDL_Window*>(m_window), &m_width, &m_height);
    }
}
