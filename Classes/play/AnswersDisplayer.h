// The review shown after a passed level. For now it records the level as cleared, shows the score and
// leads on to the congratulations board; the key facts of the level are built on top of it.
#pragma once

#include "engine/scene/Scene.h"

class AnswersDisplayer : public engine::Scene {
public:
    static AnswersDisplayer* create();
    bool init() override;

private:
    AnswersDisplayer() = default;
};
