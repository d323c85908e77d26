/*
 * Checks a new object's starting values and the ownership rules of the object tree. AddChild hands
 * the child to its parent, which deletes it with its whole subtree, so an object may hang in only
 * one place. The loop test covers the refused calls, and the deletion test counts destructor runs
 * to show that each node goes once.
 */
#include <gtest/gtest.h>

#include "scene/Object.h"

namespace {
// Counts deletions so that a test can see a subtree go exactly once.
struct CountedObject : TObject {
    explicit CountedObject(int* deaths) : mDeaths(deaths) {}
    ~CountedObject() override { ++*mDeaths; }
    int* mDeaths;
};
}  // namespace

TEST(ObjectTree, FreshObjectHasTheConstructionValues) {
    TObject o;
    EXPECT_EQ(o.GetType(), 0);
    EXPECT_EQ(o.mClickStep, -1);
    EXPECT_EQ(o.mToolStep, -1);
    EXPECT_EQ(o.mMaxClicks, kUnlimitedSteps);
    EXPECT_EQ(o.mFreezeClicks, kUnlimitedSteps);
    EXPECT_EQ(o.mFreezeToolClicks, 1);
    EXPECT_EQ(o.mTestAlpha, 25);
    EXPECT_EQ(o.mBlendMode, kObjectBlendNormal);
    EXPECT_FLOAT_EQ(o.mToolPower, -1.0f);
    EXPECT_EQ(o.mHideAfterTakeTool, 1);
    EXPECT_EQ(o.mOnClick, 1);
    EXPECT_EQ(o.mOwnedBySpace, 1);
    EXPECT_EQ(o.mPHint, 1);
    EXPECT_TRUE(o.IsVisible());
    EXPECT_FLOAT_EQ(o.mAlpha, 1.0f);
}

TEST(ObjectTree, AddChildRefusesLoopsAndLeavesTheParentUnset) {
    TObject root;
    auto* child = new TObject();
    auto* grandchild = new TObject();
    child->AddChild(grandchild);
    root.AddChild(child);
    EXPECT_EQ(child->mParent, nullptr) << "the loader sets parents, not AddChild";
    // grandchild already belongs to child; taking it here too would delete it twice when root goes
    // out of scope.
    root.AddChild(grandchild);  // already in the subtree
    grandchild->AddChild(&root);  // an ancestor
    grandchild->AddChild(grandchild);
    EXPECT_EQ(root.GetChildren().size(), 1u);
    EXPECT_TRUE(grandchild->GetChildren().empty());
    EXPECT_FALSE(root.ContainsDescendant(&root));
}

TEST(ObjectTree, DeletingAParentDeletesItsSubtreeOnce) {
    int deaths = 0;
    auto* root = new CountedObject(&deaths);
    auto* child = new CountedObject(&deaths);
    child->AddChild(new CountedObject(&deaths));
    root->AddChild(child);
    root->AddChild(new CountedObject(&deaths));
    delete root;
    // One root, two children and one grandchild make 4.
    EXPECT_EQ(deaths, 4);
}
