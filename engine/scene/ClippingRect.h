#pragma once
// A node that clips its children to its content rectangle; clips nest by intersection.

#include "engine/scene/Node.h"

namespace engine {

/// The clip is the node's content box (0, 0, width, height) in world space (its bounding box there).
class ClippingRect : public Node {
public:
    /// A clipping node of the size, autoreleased.
    static ClippingRect* create(const Size& size);

    void visit(Renderer* renderer, const AffineTransform& parentToWorld) override;

protected:
    ClippingRect() = default;
};

} // namespace engine
