// The level-group screen of the chosen subject: the normal and bonus levels of psychology, or physics and
// chemistry (any other subject code shows these two). Building it re-reads the subject's level counts.
#pragma once

#include "engine/base/Types.h"
#include "engine/scene/Scene.h"

namespace engine {
class Menu;
class Ref;
} // namespace engine

class SubjectSelectionScreen : public engine::Scene {
public:
    static SubjectSelectionScreen* create();
    ~SubjectSelectionScreen() override;
    bool init() override;
    void onEnter() override;
    /// Removes every child with clean-up and drops the sprite frames no longer in use.
    void onExit() override;
    /// The buttons' one handler, by the sender's tag; other tags do nothing.
    void menuCallBack(engine::Ref* sender);

    enum Tag { kBack = 1, kUpperGroup = 2, kLowerGroup = 3 };

private:
    SubjectSelectionScreen() = default;

    engine::Size m_winSize;
    engine::Menu* m_backMenu = nullptr;
    engine::Menu* m_groupMenu = nullptr;
};
