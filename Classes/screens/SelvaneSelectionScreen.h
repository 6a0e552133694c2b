// The first subject screen: biology, the physical sciences and psychology. The choice is kept for the rest of
// the process (never stored); biology goes straight on to its levels, the other two to their level groups.
#pragma once

#include "engine/base/Types.h"
#include "engine/scene/Scene.h"

namespace engine {
class Menu;
class Ref;
} // namespace engine

class SelvaneSelectionScreen : public engine::Scene {
public:
    static SelvaneSelectionScreen* create();
    ~SelvaneSelectionScreen() override;
    bool init() override;
    void onEnter() override;
    /// Removes every child with clean-up and drops the sprite frames no longer in use.
    void onExit() override;
    /// The buttons' one handler, by the sender's tag; other tags do nothing.
    void menuCallBack(engine::Ref* sender);

    enum Tag { kBack = 1, kPsychology = 2, kBiology = 3, kPhysical = 4 };

private:
    SelvaneSelectionScreen() = default;

    engine::Size m_winSize;
    engine::Menu* m_backMenu = nullptr;
    engine::Menu* m_subjectMenu = nullptr;
};
