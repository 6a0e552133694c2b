// The level-group picker of the chosen subject. For now a plain screen with one button per subject;
// the subject and group buttons are built on top of it.
#pragma once

#include "engine/scene/Scene.h"

class SubjectSelectionScreen : public engine::Scene {
public:
    static SubjectSelectionScreen* create();
    bool init() override;

private:
    SubjectSelectionScreen() = default;
};
