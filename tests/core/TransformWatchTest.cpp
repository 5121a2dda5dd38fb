// A transform watcher hears of every change that leaves its object's world placement out of date, once
// until the placement is read again, and is told apart a turn of the object alone.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Objects.h"
#include "tests/core/TestBehaviours.h"

using namespace platform;
using testing_support::CoreEngine;

namespace {

struct Listener : TransformWatcher {
    std::vector<bool> heard;  // ownTurnOnly of each telling
    void TransformChanged(bool ownTurnOnly) override { heard.push_back(ownTurnOnly); }
};

struct Tree {
    SceneObject* root = Objects::Create("Root");
    SceneObject* mid = Objects::Create("Mid", root);
    SceneObject* leaf = Objects::Create("Leaf", mid);
    SceneObject* other = Objects::Create("Other");
    Listener listener;
    Tree() {
        leaf->Watch(listener);
        (void)leaf->Position();
    }
    ~Tree() { leaf->Unwatch(listener); }
};

}  // namespace

TEST(TransformWatch, EveryChangeThatMovesTheObjectIsTold) {
    struct Change {
        const char* what;
        void (*apply)(Tree&);
        bool ownTurnOnly;
    };
    const Change changes[] = {
        {"its own move",
         [](Tree& t) {
             t.leaf->SetLocalPosition({1, 0, 0});
         },
         false},
        {"its own scale",
         [](Tree& t) {
             t.leaf->SetLocalScale({2, 2, 2});
         },
         false},
        {"its own turn",
         [](Tree& t) {
             t.leaf->Rotate({0, 1, 0}, 5);
         },
         true},
        {"a move two levels up",
         [](Tree& t) {
             t.root->SetPosition({0, 0, 30});
         },
         false},
        {"a turn above",
         [](Tree& t) {
             t.mid->Rotate({0, 1, 0}, 90);
         },
         false},
        {"a new parent", [](Tree& t) { t.leaf->SetParent(t.other); }, false},
        {"its parent under a new parent", [](Tree& t) { t.mid->SetParent(t.other, false); }, false},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        CoreEngine engine;
        Tree t;
        change.apply(t);
        ASSERT_EQ(t.listener.heard.size(), 1u);
        EXPECT_EQ(t.listener.heard[0], change.ownTurnOnly);
    }
}

TEST(TransformWatch, ToldOnceUntilReadAndAlwaysOfAMoveAfterATurn) {
    CoreEngine engine;
    Tree t;
    t.root->SetPosition({1, 0, 0});
    t.root->SetPosition({2, 0, 0});
    t.leaf->SetLocalPosition({0, 1, 0});
    EXPECT_EQ(t.listener.heard.size(), 1u) << "nothing read since the first change";
    (void)t.leaf->Position();
    t.mid->SetLocalScale({3, 3, 3});
    EXPECT_EQ(t.listener.heard.size(), 2u) << "read, so told again";

    // A watcher that lets its object's own turns pass never reads the placement: a move afterwards,
    // of the object or of one above it, must still reach it.
    (void)t.leaf->Position();
    t.leaf->Rotate({0, 1, 0}, 5);
    t.leaf->Rotate({0, 1, 0}, 5);
    t.root->SetPosition({0, 0, 60});
    ASSERT_EQ(t.listener.heard.size(), 4u) << "the move above came after a turn";
    EXPECT_TRUE(t.listener.heard[2]);
    EXPECT_FALSE(t.listener.heard[3]);
    t.leaf->Rotate({0, 1, 0}, 5);
    t.leaf->SetLocalPosition({0, 2, 0});
    EXPECT_EQ(t.listener.heard.size(), 4u) << "still not read since";
    EXPECT_NEAR(t.leaf->Position().z, 60, 1e-4f);

    t.leaf->Unwatch(t.listener);
    t.leaf->SetLocalPosition({0, 3, 0});
    EXPECT_EQ(t.listener.heard.size(), 4u) << "no longer watching";
    t.leaf->Watch(t.listener);  // for the tree's own unwatching
}
