// Scene-graph nodes: draw order, lifecycle propagation, transforms and space conversion.
#include "engine/actions/ActionManager.h"
#include "engine/actions/MoveBy.h"
#include "engine/base/Log.h"
#include "engine/base/String.h"
#include "engine/director/Director.h"
#include "engine/director/Headless.h"
#include "engine/director/Touch.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using engine::Headless;
using engine::Node;
using engine::Vec2;

// Drives Node through a Headless engine, mostly without drawing, and checks order, lifecycle
// events, transforms and ownership. Each test creates its engine before its nodes, and visitTags
// records one walk of a tree by installing a recorder that Node shares, then removing it so later
// visits do not write to a dead vector. LifecycleNode logs the callbacks it receives, and
// BodyDrivenNode replaces the transform that the space conversions are built on.
std::vector<int> visitTags(Node* root)
{
    std::vector<Node*> visited;
    Node::setVisitRecorder(&visited);
    root->visit(nullptr, engine::AffineTransform::identity());
    Node::setVisitRecorder(nullptr);
    std::vector<int> tags;
    for (Node* n : visited) tags.push_back(n->getTag());
    return tags;
}

TEST(Node, VisitsNegativeZFirstThenItselfThenTheRestInZThenArrivalOrder)
{
    Headless engine;
    Node* root = Node::create();
    root->setTag(0);
    // Pairs of z and tag, out of z order on purpose. Sorted by z, with ties in order of arrival,
    // they give 2, 5, then the root 0, then 3, 6, 1, 4.
    const std::pair<int, int> children[] = {{1, 1}, {-1, 2}, {0, 3}, {1, 4}, {-1, 5}, {0, 6}};
    std::map<int, Node*> byTag;
    for (auto [z, tag] : children) {
        Node* child = Node::create();
        root->addChild(child, z, tag);
        byTag[tag] = child;
    }
    EXPECT_EQ(visitTags(root), (std::vector<int>{2, 5, 0, 3, 6, 1, 4}));

    // Reordering counts as a new arrival: tag 1 now goes after tag 4 at the same z.
    root->reorderChild(byTag[1], 1);
    // Moves tag 5 from z -1, before the root, to z 2, after the other children.
    byTag[5]->setZOrder(2);
    EXPECT_EQ(visitTags(root), (std::vector<int>{2, 0, 3, 6, 4, 1, 5}));

    // An invisible node hides its whole subtree.
    Node* grandChild = Node::create();
    byTag[3]->addChild(grandChild, 0, 30);
    byTag[3]->setVisible(false);
    EXPECT_EQ(visitTags(root), (std::vector<int>{2, 0, 6, 4, 1, 5}));

    // The child list has the same order as the visit, but it leaves out the root and still holds
    // the invisible tag 3.
    std::vector<int> childOrder;
    for (Node* n : root->getChildren()) childOrder.push_back(n->getTag());
    EXPECT_EQ(childOrder, (std::vector<int>{2, 3, 6, 4, 1, 5}));
}

// Writes down each lifecycle call after passing it to Node. Node hands the call on to the children
// first, so a child's entry comes before its parent's.
class LifecycleNode : public Node {
public:
    static LifecycleNode* create(std::vector<std::string>* events, const std::string& name)
    {
        auto* node = new LifecycleNode();
        node->m_events = events;
        node->m_name = name;
        // The pool takes over the reference from new, so a caller that needs the node for longer
        // must retain it or add it to a parent.
        node->autorelease();
        return node;
    }
    void onEnter() override
    {
        Node::onEnter();
        m_events->push_back(m_name + ":enter");
    }
    void onEnterTransitionDidFinish() override
    {
        Node::onEnterTransitionDidFinish();
        m_events->push_back(m_name + ":enterDone");
    }
    void onExitTransitionDidStart() override
    {
        Node::onExitTransitionDidStart();
        m_events->push_back(m_name + ":exitStart");
    }
    void onExit() override
    {
        Node::onExit();
        m_events->push_back(m_name + ":exit");
    }
    void cleanup() override
    {
        Node::cleanup();
        m_events->push_back(m_name + ":cleanup");
    }

private:
    // Not owned. The vector must outlive the node, because callbacks can still arrive while the
    // engine shuts down.
    std::vector<std::string>* m_events = nullptr;
    std::string m_name;
};

TEST(Node, AddingToAndRemovingFromARunningParentPropagatesLifecycle)
{
    std::vector<std::string> events; // declared first: it outlives the engine's teardown
    Headless engine;
    engine::Scene* scene = engine::Scene::create();
    engine.runWithScene(scene);
    // Puts the scene on stage, so that the child below joins a parent that is already running.
    engine.step();

    LifecycleNode* child = LifecycleNode::create(&events, "child");
    // Added while the child is still off stage, so it logs nothing yet; both nodes enter together
    // when the child joins the scene.
    child->addChild(LifecycleNode::create(&events, "grand"));
    scene->addChild(child);
    EXPECT_TRUE(child->isRunning());
    EXPECT_EQ(events, (std::vector<std::string>{"grand:enter", "child:enter", "grand:enterDone", "child:enterDone"}));

    events.clear();
    // Removal gives up the parent's reference. This one keeps the child valid for the checks below
    // and is returned at the end.
    child->retain();
    child->removeFromParentAndCleanup(true);
    EXPECT_FALSE(child->isRunning());
    EXPECT_EQ(child->getParent(), nullptr);
    // Each stage runs through the whole subtree before the next begins: exitStart, exit, then
    // cleanup. The last stage is there because removal was asked to clean up.
    EXPECT_EQ(events, (std::vector<std::string>{"grand:exitStart", "child:exitStart", "grand:exit", "child:exit",
                                                "grand:cleanup", "child:cleanup"}));
    child->release();
}

TEST(Node, RemovalWithoutCleanupKeepsActionsForWhenTheNodeComesBack)
{
    Headless engine;
    engine::Scene* scene = engine::Scene::create();
    engine.runWithScene(scene);
    engine.step();
    Node* node = Node::create();
    scene->addChild(node);
    node->runAction(engine::MoveBy::create(1.0f, Vec2(60, 0)));
    int ticks = 0;
    // An interval of 0 calls the function on each step, so the tick count equals the number of
    // steps spent on stage.
    node->schedule([&](float) { ++ticks; }, 0.0f, "tick");
    // The move covers 60 points in one second and a step lasts 1/60 s, so ten steps bring the node
    // to x = 10.
    engine.step(10);

    // Needed while the node has no parent; the scene takes its own reference again on addChild, so
    // release can follow it.
    node->retain();
    node->removeFromParentAndCleanup(false);
    engine.step(10); // off stage: frozen
    EXPECT_NEAR(node->getPositionX(), 10.0f, 1e-3f);
    EXPECT_EQ(ticks, 10);
    scene->addChild(node);
    node->release();
    engine.step(10);
    // 20 and not 30: the ten steps off stage count neither for the move nor for the ticks.
    EXPECT_NEAR(node->getPositionX(), 20.0f, 1e-3f);
    EXPECT_EQ(ticks, 20);

    scene->removeChild(node, true); // the last reference: the node is gone and so are its actions
    EXPECT_EQ(engine::Director::getInstance()->getActionManager()->targetCount(), 0u);
}

TEST(Node, RefusesASecondParentWithALogLine)
{
    Headless engine;
    Node* a = Node::create();
    Node* b = Node::create();
    Node* child = Node::create();
    // The first parent must keep the child, since the refused call may not detach it on the way.
    a->addChild(child, 0, 7);
    engine::LogCapture capture;
    b->addChild(child);
    EXPECT_EQ(capture.countContaining("already has a parent"), 1u);
    EXPECT_EQ(child->getParent(), a);
    EXPECT_EQ(b->getChildrenCount(), 0u);
}

struct TransformRow {
    const char* name;
    Vec2 position;
    Vec2 anchor;
    engine::Size size;
    float scaleX, scaleY, rotation;
    bool ignoreAnchor;
    // A point in the node's own content space; expected is the same point in the parent's space.
    Vec2 local;
    Vec2 expected;
};

// A point is taken relative to the anchor, scaled, rotated, then moved to the position. For
// "anchor centre", (0,0) - (20,10) + (100,50) gives (80,40). With the anchor ignored, the origin
// sits at the position and the anchor at (105,105), so scale 2 takes the origin to 105 - 5 * 2 =
// 95.
TEST(Node, NodeToParentTransformPlacesPointsByAnchorScaleAndClockwiseRotation)
{
    Headless engine;
    const TransformRow rows[] = {
        {"anchor centre", {100, 50}, {0.5f, 0.5f}, {40, 20}, 1, 1, 0, false, {0, 0}, {80, 40}},
        {"anchor centre, far corner", {100, 50}, {0.5f, 0.5f}, {40, 20}, 1, 1, 0, false, {40, 20}, {120, 60}},
        {"rotation 90 is clockwise", {10, 10}, {0, 0}, {0, 0}, 1, 1, 90, false, {1, 0}, {10, 9}},
        {"rotation -90 is anticlockwise", {10, 10}, {0, 0}, {0, 0}, 1, 1, -90, false, {1, 0}, {10, 11}},
        {"scale about the anchor", {0, 0}, {0.5f, 0.5f}, {10, 10}, 2, 2, 0, false, {10, 10}, {10, 10}},
        {"ignore anchor puts origin at position", {100, 100}, {0.5f, 0.5f}, {10, 10}, 1, 1, 0, true, {0, 0}, {100, 100}},
        {"ignore anchor still scales about it", {100, 100}, {0.5f, 0.5f}, {10, 10}, 2, 2, 0, true, {0, 0}, {95, 95}},
        {"negative scale mirrors", {50, 50}, {0.5f, 0.5f}, {10, 10}, -1, 1, 0, false, {0, 0}, {55, 45}},
    };
    for (const TransformRow& row : rows) {
        Node* node = Node::create();
        node->setContentSize(row.size);
        node->setAnchorPoint(row.anchor);
        node->ignoreAnchorPointForPosition(row.ignoreAnchor);
        node->setPosition(row.position);
        node->setScaleX(row.scaleX);
        node->setScaleY(row.scaleY);
        node->setRotation(row.rotation);
        Vec2 p = node->nodeToParentTransform().applyToPoint(row.local);
        EXPECT_NEAR(p.x, row.expected.x, 1e-4f) << row.name;
        EXPECT_NEAR(p.y, row.expected.y, 1e-4f) << row.name;
        // Going back through the inverse must return the starting point. No row has a zero scale,
        // which would leave no inverse.
        Vec2 back = node->parentToNodeTransform().applyToPoint(p);
        EXPECT_NEAR(back.x, row.local.x, 1e-3f) << row.name << " (inverse)";
        EXPECT_NEAR(back.y, row.local.y, 1e-3f) << row.name << " (inverse)";
    }
}

TEST(Node, ConvertsBetweenWorldAndNodeSpaceThroughAncestorsAndTouches)
{
    Headless engine;
    Node* parent = Node::create();
    parent->setPosition(100, 100);
    parent->setScale(2.0f);
    Node* child = Node::create();
    child->setPosition(10, 10);
    child->setContentSize(engine::Size(8, 4));
    child->setAnchorPoint(Vec2(0.5f, 0.5f));
    parent->addChild(child);

    // Child local (4, 2) is its anchor, at parent (10, 10), at world (120, 120).
    Vec2 world = child->convertToWorldSpace(Vec2(4, 2));
    EXPECT_NEAR(world.x, 120.0f, 1e-4f);
    EXPECT_NEAR(world.y, 120.0f, 1e-4f);
    // World (122,124) is (11,12) in the parent, after taking off 100 and halving. The child's
    // origin lies at (10,10) - (4,2) = (6,8), which leaves (5,4).
    Vec2 local = child->convertToNodeSpace(Vec2(122, 124));
    EXPECT_NEAR(local.x, 5.0f, 1e-4f);
    EXPECT_NEAR(local.y, 4.0f, 1e-4f);
    // Measured from the anchor instead of the corner: (5,4) - (4,2) = (1,2).
    Vec2 ar = child->convertToNodeSpaceAR(Vec2(122, 124));
    EXPECT_NEAR(ar.x, 1.0f, 1e-4f);
    EXPECT_NEAR(ar.y, 2.0f, 1e-4f);

    engine::RefPtr<engine::Touch> touch(engine::Touch::create(0, Vec2(122, 124)));
    Vec2 fromTouch = child->convertTouchToNodeSpace(touch.get());
    EXPECT_NEAR(fromTouch.x, 5.0f, 1e-4f);
    EXPECT_NEAR(fromTouch.y, 4.0f, 1e-4f);

    // Bounding box is in the parent's space and covers the rotated content.
    child->setRotation(90);
    // Turned by 90 degrees, the 8 x 4 content becomes 4 x 8 around (10,10), so it starts at (8,6).
    // The parent's scale of 2 plays no part.
    engine::Rect box = child->boundingBox();
    EXPECT_NEAR(box.getMinX(), 8.0f, 1e-4f);
    EXPECT_NEAR(box.getMinY(), 6.0f, 1e-4f);
    EXPECT_NEAR(box.size.width, 4.0f, 1e-4f);
    EXPECT_NEAR(box.size.height, 8.0f, 1e-4f);
}

// A node whose placement comes from elsewhere (a physics body) overrides the transform itself.
class BodyDrivenNode : public Node {
public:
    static BodyDrivenNode* create()
    {
        auto* node = new BodyDrivenNode();
        node->autorelease();
        return node;
    }
    // Constant, so position, scale and rotation set on the node have no effect on where it and its
    // children are placed.
    engine::AffineTransform nodeToParentTransform() override { return engine::AffineTransform::translation(300, 200); }
};

TEST(Node, OverriddenNodeToParentTransformDrivesConversions)
{
    Headless engine;
    BodyDrivenNode* plate = BodyDrivenNode::create();
    plate->setPosition(5, 5); // ignored by the override
    Node* label = Node::create();
    label->setPosition(10, 0);
    plate->addChild(label);
    Vec2 world = label->convertToWorldSpace(Vec2());
    // The label's (10,0) plus the override's (300,200). Had the position (5,5) been used, the
    // result would be (15,5).
    EXPECT_EQ(world, Vec2(310, 200));
    // The opposite direction must invert the override too, not the node's own fields.
    EXPECT_EQ(plate->convertToNodeSpace(Vec2(301, 201)), Vec2(1, 1));
}

TEST(Node, UserObjectIsRetainedAndUserDataIsNot)
{
    Headless engine;
    Node* node = Node::create();
    engine::String* text = engine::String::create("kept");
    // Later counts are compared with this one, so the test does not depend on how many references
    // create leaves.
    unsigned before = text->getReferenceCount();
    node->setUserObject(text);
    EXPECT_EQ(text->getReferenceCount(), before + 1);
    // A plain int on the stack has no reference count, so the node can do no more than store its
    // address; the caller must keep it alive.
    int payload = 3;
    node->setUserData(&payload);
    EXPECT_EQ(node->getUserData(), &payload);
    node->setUserObject(nullptr);
    EXPECT_EQ(text->getReferenceCount(), before);
}

} // namespace
