// Scissor around a subtree.

#include "engine/scene/ClippingRect.h"

#include "engine/render/Renderer.h"

namespace engine {

// Brackets the drawing of a subtree with a clip: visit() pushes the content box in world space,
// lets Node::visit() run, then pops it.
ClippingRect* ClippingRect::create(const Size& size)
{
    auto* node = new ClippingRect();
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    node->setContentSize(size);
    node->autorelease();
    return node;
}

void ClippingRect::visit(Renderer* renderer, const AffineTransform& parentToWorld)
{
    if (renderer == nullptr || !isVisible()) {
        Node::visit(renderer, parentToWorld);
        return;
    }
    // Serves the clip alone; Node::visit() still gets parentToWorld, as in the unclipped branch.
    const AffineTransform world = nodeToParentTransform().concat(parentToWorld);
    const Size size = getContentSize();
    renderer->pushClip(world.applyToRect(Rect(0, 0, size.width, size.height)));
    Node::visit(renderer, parentToWorld);
    renderer->popClip();
}

} // namespace engine
