// The root of a screen: a node the size of the window.
#pragma once

#include "engine/scene/Node.h"

namespace engine {

/// A screen's root node; its content size is the window (design) size.
class Scene : public Node {
public:
    /// An empty scene, autoreleased.
    static Scene* create();
    bool init() override;

protected:
    Scene() = default;
};

} // namespace engine
