// The study tool's buttons on level selection: "Practice" with the number of the subject's questions due now
// (left out when none is due) and "Progress", at the bottom right, mirroring the back button at the left.
#pragma once

#include "engine/scene/MenuItem.h"

namespace engine {
class LabelBMFont;
class Menu;
class Node;
} // namespace engine

namespace StudyButtons {

/// Tag of the label with the number due, on the practice button.
inline constexpr int kDueCountTag = 61;

/// Adds the menu to the screen at z-order 10, its items tagged LevelSelectionScreen::kPracticeTag and
/// kProgressTag; the handler is the screen's own. The number due is that of the
/// current subject on the study clock's day.
engine::Menu* addToLevelSelection(engine::Node* screen, const engine::MenuCallback& handler);

} // namespace StudyButtons
