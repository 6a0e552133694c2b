// Scene-graph node: hierarchy, lifecycle, transforms, and the links to the scheduler and action manager.
#include "engine/scene/Node.h"

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/Touch.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {
// Global so that a reordered child goes behind every earlier arrival of the same z, whatever its parent.
unsigned long g_arrivalCounter = 0;
// Shared by all nodes and not owned: visit appends through it, so the vector must stay alive until
// the recorder is set back to null.
std::vector<Node*>* g_visitRecorder = nullptr;

// Holds a reference on each node of a snapshot, so callbacks that remove siblings cannot free them under us.
class RetainedSnapshot {
public:
    // Works on a copy of the list, so callbacks may add or remove children without invalidating
    // the loop.
    explicit RetainedSnapshot(const std::vector<Node*>& nodes) : m_nodes(nodes)
    {
        for (Node* n : m_nodes) n->retain();
    }
    ~RetainedSnapshot()
    {
        for (Node* n : m_nodes) n->release();
    }
    // A copy would release the same nodes a second time.
    RetainedSnapshot(const RetainedSnapshot&) = delete;
    RetainedSnapshot& operator=(const RetainedSnapshot&) = delete;
    const std::vector<Node*>& nodes() const { return m_nodes; }

private:
    std::vector<Node*> m_nodes;
};
} // namespace

Node* Node::create()
{
    Node* node = new Node();
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

Node::Node() = default;

Node::~Node()
{
    // A child retained elsewhere can outlive this node, so its weak parent pointer is cleared
    // before the parent's reference goes. No exit or cleanup callbacks run here.
    for (Node* child : m_children) {
        child->m_parent = nullptr;
        child->release();
    }
    m_children.clear();
}

bool Node::init()
{
    return true;
}

void Node::setPosition(const Vec2& position)
{
    m_position = position;
    m_transformDirty = true;
}

void Node::setAnchorPoint(const Vec2& anchor)
{
    m_anchorPoint = anchor;
    m_transformDirty = true;
}

// Size 80 x 30 with anchor (0.5, 0.5) gives (40, 15).
Vec2 Node::getAnchorPointInPoints() const
{
    return Vec2(m_anchorPoint.x * m_contentSize.width, m_anchorPoint.y * m_contentSize.height);
}

void Node::ignoreAnchorPointForPosition(bool ignore)
{
    m_ignoreAnchorPointForPosition = ignore;
    m_transformDirty = true;
}

void Node::setContentSize(const Size& size)
{
    m_contentSize = size;
    m_transformDirty = true;
}

void Node::setScale(float scale)
{
    m_scaleX = m_scaleY = scale;
    m_transformDirty = true;
}

void Node::setScaleX(float scaleX)
{
    m_scaleX = scaleX;
    m_transformDirty = true;
}

void Node::setScaleY(float scaleY)
{
    m_scaleY = scaleY;
    m_transformDirty = true;
}

void Node::setRotation(float degrees)
{
    m_rotation = degrees;
    m_transformDirty = true;
}

void Node::setZOrder(int z)
{
    // Under a parent the change must go through reorderChild, which marks the parent's list for
    // sorting; writing m_zOrder alone would leave the draw order stale.
    if (m_parent) {
        m_parent->reorderChild(this, z);
    } else {
        m_zOrder = z;
    }
}

// ---- hierarchy ----

void Node::addChild(Node* child)
{
    addChild(child, child ? child->m_zOrder : 0, child ? child->m_tag : -1);
}

void Node::addChild(Node* child, int zOrder)
{
    addChild(child, zOrder, child ? child->m_tag : -1);
}

void Node::addChild(Node* child, int zOrder, int tag)
{
    if (!child) {
        logWarning("Node::addChild: null child ignored");
        return;
    }
    if (child->m_parent || child == this) {
        logWarning("Node::addChild: child already has a parent (tag %d); ignored", child->m_tag);
        return;
    }
    // The parent's reference, given back in detachChild, removeAllChildrenWithCleanup or the
    // destructor.
    child->retain();
    child->m_tag = tag;
    child->m_parent = this;
    insertChild(child, zOrder);
    // Under a parent that is not running, the child waits for the parent's onEnter to reach it.
    // The child is already linked, so its callbacks can use getParent().
    if (m_running) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::insertChild(Node* child, int zOrder)
{
    child->m_zOrder = zOrder;
    child->m_arrival = ++g_arrivalCounter;
    if (!m_children.empty()) {
        const Node* last = m_children.back();
        // The newcomer has the highest arrival number, so appending keeps the order unless the
        // last child has a higher z. After z 0 and 0, another 0 needs no sort; -1 does.
        if (m_childrenDirty || last->m_zOrder > zOrder) m_childrenDirty = true;
    }
    m_children.push_back(child);
}

Node* Node::getChildByTag(int tag) const
{
    for (Node* child : m_children) {
        if (child->m_tag == tag) return child;
    }
    return nullptr;
}

// Returns the live list, not a copy: adding or removing children while iterating over it
// invalidates the iterators.
const std::vector<Node*>& Node::getChildren()
{
    sortAllChildren();
    return m_children;
}

void Node::sortAllChildren()
{
    if (!m_childrenDirty) return;
    // Arrival numbers break ties between equal z, so the result does not depend on std::sort being
    // stable.
    std::sort(m_children.begin(), m_children.end(), [](const Node* l, const Node* r) {
        return l->m_zOrder != r->m_zOrder ? l->m_zOrder < r->m_zOrder : l->m_arrival < r->m_arrival;
    });
    m_childrenDirty = false;
}

void Node::reorderChild(Node* child, int zOrder)
{
    if (!child || child->m_parent != this) return;
    child->m_zOrder = zOrder;
    child->m_arrival = ++g_arrivalCounter;
    // The sort is put off until the next visit or getChildren, so many reorders cost one sort.
    m_childrenDirty = true;
}

void Node::detachChild(Node* child, bool cleanup)
{
    child->retain(); // survive callbacks below even if someone else drops it
    if (m_running) {
        // The exit callbacks and cleanup run while the child is still attached, so they can still
        // reach the parent.
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) child->cleanup();
    // A callback may already have removed the child; checking again prevents a second release of
    // the parent's reference.
    if (child->m_parent == this) {
        auto it = std::find(m_children.begin(), m_children.end(), child);
        if (it != m_children.end()) {
            m_children.erase(it);
            child->m_parent = nullptr;
            child->release();
        }
    }
    child->release();
}

void Node::removeChild(Node* child, bool cleanup)
{
    if (!child || child->m_parent != this) return;
    detachChild(child, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup)
{
    Node* child = getChildByTag(tag);
    if (child) {
        removeChild(child, cleanup);
    }
}

// Works in two passes: first the children exit and clean up while still attached, then they are
// unlinked. The parent check in both passes skips a child that a callback has already moved or
// removed. Children added by those callbacks are not in the snapshot and stay.
void Node::removeAllChildrenWithCleanup(bool cleanup)
{
    if (m_children.empty()) return;
    RetainedSnapshot snapshot(m_children);
    for (Node* child : snapshot.nodes()) {
        if (child->m_parent != this) continue;
        if (m_running) {
            child->onExitTransitionDidStart();
            child->onExit();
        }
        if (cleanup) child->cleanup();
    }
    for (Node* child : snapshot.nodes()) {
        if (child->m_parent != this) continue;
        auto it = std::find(m_children.begin(), m_children.end(), child);
        if (it != m_children.end()) m_children.erase(it);
        child->m_parent = nullptr;
        child->release();
    }
}

void Node::removeFromParentAndCleanup(bool cleanup)
{
    if (m_parent) m_parent->removeChild(this, cleanup);
}

// ---- lifecycle ----

void Node::onEnter()
{
    // Set before the walk, so a child added from a callback is entered by addChild at once.
    m_running = true;
    resumeSchedulerAndActions();
    if (m_children.empty()) return;
    RetainedSnapshot snapshot(m_children);
    for (Node* child : snapshot.nodes()) {
        // A sibling removed and added again during the walk has already entered through addChild;
        // the m_running test stops a second onEnter.
        if (child->m_parent == this && !child->m_running) child->onEnter();
    }
}

void Node::onEnterTransitionDidFinish()
{
    if (m_children.empty()) return;
    RetainedSnapshot snapshot(m_children);
    for (Node* child : snapshot.nodes()) {
        if (child->m_parent == this) child->onEnterTransitionDidFinish();
    }
}

void Node::onExitTransitionDidStart()
{
    if (m_children.empty()) return;
    RetainedSnapshot snapshot(m_children);
    for (Node* child : snapshot.nodes()) {
        if (child->m_parent == this) child->onExitTransitionDidStart();
    }
}

void Node::onExit()
{
    // Work is frozen, not dropped, so a node that enters again carries on where it stopped.
    // Dropping it is left to cleanup.
    pauseSchedulerAndActions();
    m_running = false;
    if (m_children.empty()) return;
    RetainedSnapshot snapshot(m_children);
    for (Node* child : snapshot.nodes()) {
        if (child->m_parent == this && child->m_running) child->onExit();
    }
}

// Separate from onExit so that removal with cleanup false keeps actions and timers for a later
// addChild.
void Node::cleanup()
{
    stopAllActions();
    unscheduleAllSelectors();
    if (m_children.empty()) return;
    RetainedSnapshot snapshot(m_children);
    for (Node* child : snapshot.nodes()) {
        if (child->m_parent == this) child->cleanup();
    }
}

// ---- transforms ----

AffineTransform Node::nodeToParentTransform()
{
    // The cache covers this node's own values alone, so a moving parent does not invalidate it.
    // Each setter that feeds the matrix must set the dirty flag.
    if (!m_transformDirty) return m_transform;
    float radians = m_rotation * static_cast<float>(std::numbers::pi) / 180.0f;
    float cs = std::cos(radians);
    float sn = std::sin(radians);
    // Clockwise rotation with y up, then scale: linear part [cos*sx, sin*sy; -sin*sx, cos*sy].
    AffineTransform t;
    t.a = cs * m_scaleX;
    t.b = -sn * m_scaleX;
    t.c = sn * m_scaleY;
    t.d = cs * m_scaleY;
    Vec2 anchor = getAnchorPointInPoints();
    // The pivot is where the anchor lands in the parent. Position (100, 50) with an anchor of (40,
    // 15) points, unscaled and unrotated, gives tx, ty = (60, 35); when the anchor is ignored the
    // pivot is (140, 65) and the result (100, 50).
    Vec2 pivot = m_ignoreAnchorPointForPosition ? m_position + anchor : m_position;
    // Subtracting the turned anchor keeps it on the pivot, so rotation and scale happen around the
    // anchor.
    Vec2 turned = t.applyToVector(anchor);
    t.tx = pivot.x - turned.x;
    t.ty = pivot.y - turned.y;
    m_transform = t;
    m_transformDirty = false;
    return t;
}

AffineTransform Node::parentToNodeTransform()
{
    return nodeToParentTransform().invert();
}

AffineTransform Node::nodeToWorldTransform()
{
    AffineTransform t = nodeToParentTransform();
    // Walks up to the root and multiplies afresh on each call, so the cost grows with depth.
    for (Node* p = m_parent; p; p = p->m_parent) {
        t = t.concat(p->nodeToParentTransform());
    }
    return t;
}

AffineTransform Node::worldToNodeTransform()
{
    return nodeToWorldTransform().invert();
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint)
{
    return worldToNodeTransform().applyToPoint(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint)
{
    return nodeToWorldTransform().applyToPoint(nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint)
{
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint)
{
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch)
{
    // A null touch gives (0, 0), which callers cannot tell from a touch at the origin.
    return touch ? convertToNodeSpace(touch->getLocation()) : Vec2();
}

Vec2 Node::convertTouchToNodeSpaceAR(const Touch* touch)
{
    return touch ? convertToNodeSpaceAR(touch->getLocation()) : Vec2();
}

Rect Node::boundingBox()
{
    return nodeToParentTransform().applyToRect(Rect(0, 0, m_contentSize.width, m_contentSize.height));
}

// ---- drawing ----

void Node::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {}

void Node::setVisitRecorder(std::vector<Node*>* recorder)
{
    g_visitRecorder = recorder;
}

void Node::visit(Renderer* renderer, const AffineTransform& parentToWorld)
{
    // Returning before the recursion hides the whole subtree, whatever the children's own flags.
    if (!m_visible) return;
    AffineTransform world = nodeToParentTransform().concat(parentToWorld);
    sortAllChildren();
    std::size_t i = 0;
    // Needs the sorted list. With z -1, 0, 2 the loop stops at index 1, this node draws, and the
    // second loop goes on from there.
    for (; i < m_children.size() && m_children[i]->m_zOrder < 0; ++i) {
        m_children[i]->visit(renderer, world);
    }
    if (g_visitRecorder) g_visitRecorder->push_back(this);
    if (renderer) draw(*renderer, world);
    for (; i < m_children.size(); ++i) {
        m_children[i]->visit(renderer, world);
    }
}

} // namespace engine
