// The review shown after a passed level. For now it records the level as cleared and shows the score;
// the key facts of the level are built on top of it.
#pragma once

#include "engine/scene/Scene.h"

class AnswersDisplayer : public engine::Scene {
public:
    static AnswersDisplayer* create();
    bool init() override;

private:
    AnswersDisplayer() = default;
};
