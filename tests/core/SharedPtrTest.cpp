#include <gtest/gtest.h>

#include "OrvaneCommon/SharedPtr.h"

namespace {
struct Counted {
    explicit Counted(int* deaths) : mDeaths(deaths) {}
    virtual ~Counted() { ++*mDeaths; }
    int* mDeaths;
};
using Ptr = SharedPtr<Counted>;
// An object holding a handle of another.
struct Node {
    explicit Node(int* deaths) : mDeaths(deaths) {}
    ~Node() { ++*mDeaths; }
    int* mDeaths;
    SharedPtr<Node> mChild;
};
using NodePtr = SharedPtr<Node>;
}  // namespace

TEST(SharedPtr, HandlesMadeFromOnePlainPointerShareOneCount) {
    int deaths = 0;
    Counted* object = new Counted(&deaths);
    {
        Ptr first(object);
        {
            Ptr second(object);  // joins the existing count
            Ptr copy = second;
            EXPECT_EQ(Ptr::CountOf(object), 3);
        }
        EXPECT_EQ(deaths, 0);
        EXPECT_EQ(Ptr::CountOf(object), 1);
        EXPECT_TRUE(first == object);
    }
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(Ptr::mAllPtrs.count(object), 0u);
}

TEST(SharedPtr, AssignmentCountsTheNewPointeeBeforeReleasingTheOld) {
    int deaths = 0;
    Counted* a = new Counted(&deaths);
    Ptr p(a);
    Ptr& same = p;  // through a reference, as a real self-assignment comes
    p = same;
    p = a;
    EXPECT_EQ(Ptr::CountOf(a), 1);
    EXPECT_EQ(deaths, 0);

    Ptr q(a);
    q = q.Get();  // replacing an object by itself never deletes it
    EXPECT_EQ(Ptr::CountOf(a), 2);

    Counted* b = new Counted(&deaths);
    p = b;
    EXPECT_EQ(Ptr::CountOf(a), 1);
    EXPECT_EQ(Ptr::CountOf(b), 1);
    q.Reset();
    EXPECT_EQ(deaths, 1);
    EXPECT_FALSE(q);
    EXPECT_TRUE(q.IsNull());
    p = Ptr();
    EXPECT_EQ(deaths, 2);
    EXPECT_TRUE(Ptr::mAllPtrs.empty());
}

// The old pointee may hold the only other handle of the new one: counting the new one
// first keeps it alive when the old one goes (released first, it went with it).
TEST(SharedPtr, AssignmentKeepsANewPointeeThatOnlyTheOldOneHeld) {
    int deaths = 0;
    Node* parent = new Node(&deaths);
    Node* child = new Node(&deaths);
    parent->mChild = child;
    NodePtr p(parent);
    p = child;
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(NodePtr::CountOf(child), 1);
    EXPECT_EQ(p->mDeaths, &deaths);
    p.Reset();
    EXPECT_EQ(deaths, 2);
    EXPECT_TRUE(NodePtr::mAllPtrs.empty());
}

TEST(SharedPtr, NullHandlesTouchNoRegistry) {
    Ptr empty;
    Ptr fromNull(nullptr);
    Ptr copy = empty;
    EXPECT_TRUE(Ptr::mAllPtrs.empty());
    EXPECT_TRUE(empty == fromNull);
}

TEST(SharedPtrDeathTest, ReleasingAnUnknownPointerEndsTheProcess) {
    int deaths = 0;
    Counted object(&deaths);
    EXPECT_DEATH(Ptr::Release(&object), "OrvaneCommon/SharedPtr:102: Assertion `it != mAllPtrs.end\\(\\)' failed");
    Ptr::mAllPtrs[&object] = 0;
    EXPECT_DEATH(Ptr::Release(&object), "OrvaneCommon/SharedPtr:103: Assertion `it->second > 0' failed");
    Ptr::mAllPtrs.clear();
}
