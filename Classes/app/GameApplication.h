// The application object: launch, background and foreground.
#pragma once

class GameApplication {
public:
    /// The one instance of the process (created by the first native initialisation), or null.
    static GameApplication* sharedApplication();
    /// Creates the instance if there is none.
    static GameApplication* create();
    /// Forgets the instance (tests).
    static void destroy();

    /// The launch steps: profile, directories, audio, first-run defaults, the first scene.
    bool applicationDidFinishLaunching();
    /// Stops the animation loop, then pauses the music.
    void applicationDidEnterBackground();
    /// Starts the animation loop, then resumes the music.
    void applicationWillEnterForeground();

private:
    GameApplication() = default;
};
