// The way into play while the front-end screens are not there: one button per subject, each starting
// the subject's first level not yet passed.
#pragma once

namespace engine {
class Node;
}

/// Adds the background and a row of the three subject buttons to the screen.
void addSubjectButtons(engine::Node* screen);
