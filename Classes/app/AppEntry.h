// The one entry API both hosts call (the desktop program and the Android native entries), so that the
// start-up order lives in one place.
#pragma once

#include <string>

struct ScreenRequest;

namespace AppEntry {

/// The renderer's native initialisation with the surface size in pixels. The first call sets the frame
/// size, creates the application and launches it; later calls (a lost graphics context) rebuild graphics
/// state only. Returns true on the first call.
bool nativeInit(int width, int height);
/// Before the surface exists (a window takes a while to open): starts decoding the first screen's pictures for
/// a surface of that size, so that they are ready when the launch builds it. Optional.
void prepareFirstScreen(int width, int height);
bool isLaunched();

void enterBackground();
void enterForeground();
/// The Android back key.
void backKey();
/// Touches in surface pixels, y down.
void touchBegan(int id, float x, float y);
void touchMoved(int id, float x, float y);
void touchEnded(int id, float x, float y);
void touchCancelled(int id, float x, float y);
/// A mouse wheel over a surface pixel (y down), notches positive away from the player.
void mouseWheel(float x, float y, float notches);
/// An incoming bridge call (JSON envelope); safe from any thread.
void bridgeCall(const std::string& json);
/// One frame of dt seconds on the main thread: pending bridge calls, then the engine's frame.
void frame(float dt);

/// Starts a level directly after launch (tester's shortcut): subject "bio", "physical" or "psych".
/// False for an unknown subject.
bool startLevel(const std::string& subject, int level);
/// Starts at any screen by its class name after launch (tester's shortcut); false with a reason.
bool startScreen(const ScreenRequest& request, std::string& error);

/// Tears everything down so that a test can launch again: director, application, process values.
void shutdown();

} // namespace AppEntry
