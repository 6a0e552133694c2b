// Named notifications: delivery by name, removal, and changes made while posting.
#include "engine/base/String.h"
#include "engine/director/Headless.h"
#include "engine/director/NotificationCenter.h"
#include "engine/scene/Node.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace engine;

// Registers lambdas under a target node and a name, posts by name and compares which of them ran.
// Removal is tried for one target and name, for a whole target, and from inside a callback while a
// post is still running. Both tests finish by checking the number of observers left.
TEST(NotificationCenter, DeliversByNameAndStopsAfterRemoval)
{
    Headless engine;
    NotificationCenter* centre = NotificationCenter::getInstance();
    Node* a = Node::create();
    Node* b = Node::create();
    std::vector<std::string> seen;
    // This callback casts and dereferences the posted object, so the name must be posted with a
    // String while a is registered.
    centre->addObserver(a, [&](Ref* o) { seen.push_back("a:" + static_cast<String*>(o)->getString()); },
                        "event_come_to_foreground");
    centre->addObserver(b, [&](Ref*) { seen.push_back("b"); }, "event_come_to_foreground");
    centre->addObserver(b, [&](Ref*) { seen.push_back("b:other"); }, "other");
    centre->post("event_come_to_foreground", String::create("x"));
    EXPECT_EQ(seen, (std::vector<std::string>{"a:x", "b"}));

    seen.clear();
    centre->removeObserver(a, "event_come_to_foreground");
    // The result counts removed registrations, not targets: b was listening under two names.
    EXPECT_EQ(centre->removeAllObservers(b), 2);
    // No object is passed here, which works only because a's callback has already been removed.
    centre->post("event_come_to_foreground");
    centre->post("other");
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(centre->observerCount(), 0u);
}

TEST(NotificationCenter, AnObserverRemovedWhilePostingIsNotCalled)
{
    Headless engine;
    NotificationCenter* centre = NotificationCenter::getInstance();
    Node* first = Node::create();
    Node* second = Node::create();
    int secondCalls = 0;
    // The first observer was added first and so runs first, removing the second before the post
    // reaches it.
    centre->addObserver(first, [&](Ref*) { centre->removeAllObservers(second); }, "n");
    centre->addObserver(second, [&](Ref*) { ++secondCalls; }, "n");
    centre->post("n");
    EXPECT_EQ(secondCalls, 0);
    EXPECT_EQ(centre->observerCount(), 1u);
}

} // namespace
