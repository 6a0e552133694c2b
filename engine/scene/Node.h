// The scene-graph node: transform, children in z-order, lifecycle, actions and timers.
#pragma once

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Types.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

class Action;
class ActionManager;
class Renderer;
class Scheduler;
class Touch;

/// A node of the scene graph. Children are retained by their parent; the parent pointer is weak.
class Node : public Ref {
public:
    /// A plain node, autoreleased.
    static Node* create();
    ~Node() override;

    /// Set-up run by create(); subclasses chain to it. False makes create() discard the node.
    virtual bool init();

    // Geometry
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return m_position; }
    float getPositionX() const { return m_position.x; }
    float getPositionY() const { return m_position.y; }
    void setPositionX(float x) { setPosition(Vec2(x, m_position.y)); }
    void setPositionY(float y) { setPosition(Vec2(m_position.x, y)); }
    /// Anchor as a fraction of the content size; (0, 0) for plain nodes, (0.5, 0.5) for drawables.
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return m_anchorPoint; }
    /// The anchor in points: anchor times content size.
    Vec2 getAnchorPointInPoints() const;
    /// When set, the position places the node's origin rather than its anchor.
    virtual void ignoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return m_ignoreAnchorPointForPosition; }
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return m_contentSize; }
    virtual void setScale(float scale);
    /// scaleX (meaningful when both scales are equal).
    float getScale() const { return m_scaleX; }
    virtual void setScaleX(float scaleX);
    virtual void setScaleY(float scaleY);
    float getScaleX() const { return m_scaleX; }
    float getScaleY() const { return m_scaleY; }
    /// Degrees, clockwise positive.
    virtual void setRotation(float degrees);
    float getRotation() const { return m_rotation; }
    /// Mirrors the node's own drawing (not its children) horizontally; drawables honour it.
    virtual void setFlipX(bool flip) { m_flipX = flip; }
    virtual void setFlipY(bool flip) { m_flipY = flip; }
    bool isFlipX() const { return m_flipX; }
    bool isFlipY() const { return m_flipY; }
    virtual void setVisible(bool visible) { m_visible = visible; }
    bool isVisible() const { return m_visible; }
    /// Local z-order; children draw in ascending z, equal z in arrival order.
    virtual void setZOrder(int z);
    int getZOrder() const { return m_zOrder; }
    void setTag(int tag) { m_tag = tag; }
    int getTag() const { return m_tag; }
    /// 0..255; drawables read it when they draw.
    virtual void setOpacity(std::uint8_t opacity) { m_opacity = opacity; }
    std::uint8_t getOpacity() const { return m_opacity; }
    virtual void setColor(const Color3B& color) { m_color = color; }
    const Color3B& getColor() const { return m_color; }

    /// Free pointer for the game; never owned or touched by the engine.
    void setUserData(void* data) { m_userData = data; }
    void* getUserData() const { return m_userData; }
    /// Retains the object; the previous one is released.
    void setUserObject(Ref* object) { m_userObject.reset(object); }
    Ref* getUserObject() const { return m_userObject.get(); }

    // Hierarchy
    /// Retains the child; a child that already has a parent is refused with a log line.
    void addChild(Node* child);
    void addChild(Node* child, int zOrder);
    virtual void addChild(Node* child, int zOrder, int tag);
    /// First child with the tag, or null.
    Node* getChildByTag(int tag) const;
    /// Children in draw order (z, then arrival); not retained for the caller.
    const std::vector<Node*>& getChildren();
    std::size_t getChildrenCount() const { return m_children.size(); }
    Node* getParent() const { return m_parent; }
    /// Detaches and releases the child; cleanup stops its actions and timers (recursively).
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    virtual void reorderChild(Node* child, int zOrder);
    /// Sorts children by z then arrival if anything changed since the last sort.
    void sortAllChildren();

    // Lifecycle (called by the parent or the director; subclasses chain to the base)
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    /// Stops actions and timers of this node and all descendants.
    virtual void cleanup();
    bool isRunning() const { return m_running; }

    // Transforms
    /// Node space to parent space; overridable (physics-driven nodes compute it from their body).
    virtual AffineTransform nodeToParentTransform();
    AffineTransform parentToNodeTransform();
    AffineTransform nodeToWorldTransform();
    AffineTransform worldToNodeTransform();
    Vec2 convertToNodeSpace(const Vec2& worldPoint);
    Vec2 convertToWorldSpace(const Vec2& nodePoint);
    /// As convertToNodeSpace, relative to the anchor point.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint);
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint);
    /// The touch's location in this node's space.
    Vec2 convertTouchToNodeSpace(const Touch* touch);
    Vec2 convertTouchToNodeSpaceAR(const Touch* touch);
    /// The content rectangle in the parent's space.
    Rect boundingBox();

    // Drawing
    /// Draws this node only; nodeToWorld maps its content space to design space. Default: nothing.
    virtual void draw(Renderer& renderer, const AffineTransform& nodeToWorld);
    /// Skips invisible nodes, then children with z < 0, this node, the rest. A null renderer only walks.
    virtual void visit(Renderer* renderer, const AffineTransform& parentToWorld);
    /// Test hook: while set, every visited node is appended in visit order (not retained).
    static void setVisitRecorder(std::vector<Node*>* recorder);

    // Actions
    /// Runs the action on this node; the action manager retains it. Returns the action.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    /// A running action with the tag (not retained for the caller), or null.
    Action* getActionByTag(int tag);
    unsigned numberOfRunningActions();

    // Timers
    /// Calls update(dt) every frame until unscheduleUpdate().
    void scheduleUpdate();
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    virtual void update(float dt);
    /// Calls fn every interval seconds (0 = every frame) under the key; re-scheduling a key changes its interval.
    void schedule(std::function<void(float)> fn, float interval, const std::string& key);
    /// As schedule, with the number of calls after the first (kRepeatForever for no limit) and a first delay.
    void schedule(std::function<void(float)> fn, float interval, unsigned repeat, float delay, const std::string& key);
    /// Calls fn once, after delay seconds.
    void scheduleOnce(std::function<void(float)> fn, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    /// Removes every timer of this node, the update callback included.
    void unscheduleAllSelectors();
    /// Freezes this node's timers and actions (not its children's).
    void pauseSchedulerAndActions();
    void resumeSchedulerAndActions();

    Scheduler* getScheduler() const;
    ActionManager* getActionManager() const;

protected:
    Node();
    /// Set when position, anchor, size, scale or rotation change.
    void setTransformDirty() { m_transformDirty = true; }
    /// Children in their current (maybe unsorted) order.
    std::vector<Node*> m_children;

private:
    void detachChild(Node* child, bool cleanup);
    void insertChild(Node* child, int zOrder);

    Vec2 m_position;
    Vec2 m_anchorPoint;
    Size m_contentSize;
    float m_scaleX = 1.0f;
    float m_scaleY = 1.0f;
    float m_rotation = 0.0f;
    bool m_ignoreAnchorPointForPosition = false;
    bool m_flipX = false;
    bool m_flipY = false;
    bool m_visible = true;
    bool m_running = false;
    bool m_paused = false;
    bool m_childrenDirty = false;
    bool m_transformDirty = true;
    int m_zOrder = 0;
    int m_tag = -1;
    unsigned long m_arrival = 0;
    std::uint8_t m_opacity = 255;
    Color3B m_color;
    void* m_userData = nullptr;
    RefPtr<Ref> m_userObject;
    Node* m_parent = nullptr;
    AffineTransform m_transform;
};

} // namespace engine
