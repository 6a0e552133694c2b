// Every screen of the game by its class name, so that a tester (the desktop's --screen option) or a test
// can start at any of them after the launch steps. A new screen adds its line to the table in the source.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Node;
}

struct ScreenRequest {
    /// The screen's class name, e.g. "LevelSelectionScreen".
    std::string name;
    /// "bio", "physical" or "psych"; chosen before the screen is built when given.
    std::string subject;
    /// Level group 1 or 2; 0 means the screen's own default.
    int group = 0;
    /// Current level; 0 means the stored one (or 1 where a screen needs a level).
    int level = 0;
    /// The mode of screens built with one (the armory's, the instructions'); 0 means the default.
    int mode = 0;
    /// The result board: the congratulations board instead of the game-over board.
    bool won = false;
};

/// One stop of a walk over every screen (ScreenWalk): the screen, the profile choices made before it is built
/// (as the player's earlier choices would have made them), and how long it stays. A played stop plays its
/// level for that long, opens the pause overlay and the armory over it, and plays on.
struct WalkStop {
    ScreenRequest request;
    std::function<void()> prepare;
    float seconds = 0.25f;
    bool play = false;
};

namespace ScreenDirectory {

/// The names that can be started, in table order.
std::vector<std::string> names();
/// Sets the subject, group and level the request gives, then builds the screen (autoreleased). Null with a
/// reason for an unknown name, a missing subject where the screen needs one, or a screen that failed to build.
engine::Node* create(const ScreenRequest& request, std::string& error);
/// Every screen of the table in table order: once (once per subject where it needs a subject) or, where
/// what it is given changes the files it loads, once per variant: the level groups, every level's review,
/// both result boards, the modes, and play with every arena, ninja look, mask and in-hand weapon, with a few
/// seconds of play on each subject. Reads each subject's level counts (selecting the subjects in turn).
std::vector<WalkStop> walk();

} // namespace ScreenDirectory
