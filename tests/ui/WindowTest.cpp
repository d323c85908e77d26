/*
 * Builds small trees of TMyWindow objects and checks hit testing, drawing, anchored placement,
 * lookups, key dispatch, hover and teardown. Roots live on the stack, while children are heap
 * objects hooked into a parent. The helper windows write to a vector owned by the test, so the
 * order of its entries shows the order in which the tree visited them. Many tests change one
 * property between calls on the same tree, so their steps depend on the state left by the earlier
 * ones.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/Window.h"

namespace {

// Records where it would draw: X, Y plus the draw offset its parent gave it.
struct DrawProbe : TMyWindow {
    explicit DrawProbe(std::vector<std::pair<int, int>>* out) : drawn(out) {}
    // Parent and child probes share one vector, which must outlive them all.
    void DrawSelf() override { drawn->push_back({mX + mDrawOffsetX, mY + mDrawOffsetY}); }
    std::vector<std::pair<int, int>>* drawn;
};

// The flag is read at each hit, so a test can change the answer after attaching the listener.
struct Listener : TMyWindowListener {
    bool accept = true;
    bool AcceptWindowHit(TMyWindow*, int, int) override { return accept; }
};

struct KeyTaker : TMyWindow {
    KeyTaker(bool takes, std::vector<int>* seen, int tag) : takes(takes), seen(seen), tag(tag) {}
    bool OnKeyDown(const KeyInfo&) override {
        // Recorded before the answer is given, so a refused key leaves its tag too.
        seen->push_back(tag);
        return takes;
    }
    bool takes;
    std::vector<int>* seen;
    int tag;
};

// The position is relative to the parent. The child comes from new because detaching with deletion
// frees it.
TMyWindow* MakeChild(TMyWindow* parent, int x, int y, int w, int h) {
    auto* child = new TMyWindow();
    child->SetRect(x, y, w, h);
    parent->AddChild(child);
    return child;
}

}  // namespace

TEST(Window, LaterChildWinsUntilTheEarlierIsBroughtToFront) {
    TMyWindow root;
    root.SetRect(0, 0, 200, 200);
    TMyWindow* first = MakeChild(&root, 10, 10, 50, 50);
    TMyWindow* second = MakeChild(&root, 30, 30, 50, 50);
    int lx = -1, ly = -1;
    bool handled = false;
    // The point lies in both children, and the one added last is found first. Local coordinates
    // count from the window hit: 40 - 30 = 10.
    EXPECT_EQ(root.FindWindowAt(40, 40, &handled, &lx, &ly), second);
    EXPECT_TRUE(handled);
    EXPECT_EQ(lx, 10);
    EXPECT_EQ(ly, 10);
    // The front is the end of mChildren. The same point now lands in the other child, at 40 - 10 =
    // 30.
    first->BringToFront();
    EXPECT_EQ(root.mChildren.back(), first);
    EXPECT_EQ(root.FindWindowAt(40, 40, &handled, &lx, &ly), first);
    EXPECT_EQ(lx, 30);
    // Outside every child the window itself answers; outside it nothing does.
    EXPECT_EQ(root.FindWindowAt(150, 150, &handled, nullptr, nullptr), &root);
    // The flag was true from the earlier hits, so this also shows that a miss clears it.
    EXPECT_EQ(root.FindWindowAt(250, 10, &handled, nullptr, nullptr), nullptr);
    EXPECT_FALSE(handled);
}

TEST(Window, HiddenOrTransparentChildrenAndRejectingListeners) {
    TMyWindow root;
    root.SetRect(0, 0, 200, 200);
    TMyWindow* child = MakeChild(&root, 10, 10, 100, 100);
    TMyWindow* inner = MakeChild(child, 10, 10, 20, 20);

    // The point (25, 25) lies in the inner window, which spans 20 to 39 in root coordinates.
    // Getting the root back shows that a fully transparent or hidden child takes its whole subtree
    // out of the search.
    child->mAlpha = 0.0f;
    EXPECT_EQ(root.FindWindowAt(25, 25, nullptr, nullptr, nullptr), &root);
    child->mAlpha = 1.0f;
    child->mVisible = false;
    EXPECT_EQ(root.FindWindowAt(25, 25, nullptr, nullptr, nullptr), &root);
    child->mVisible = true;

    // A rejecting listener skips the child itself, not what lies inside it.
    Listener rejecting;
    rejecting.accept = false;
    child->SetListener(&rejecting);
    EXPECT_EQ(root.FindWindowAt(25, 25, nullptr, nullptr, nullptr), inner);
    EXPECT_EQ(root.FindWindowAt(80, 80, nullptr, nullptr, nullptr), &root);
}

TEST(Window, TopLevelListenerReplacesTheVisibilityTest) {
    TMyWindow top;
    top.SetRect(100, 100, 50, 50);
    top.mVisible = false;
    EXPECT_EQ(top.FindWindowAt(120, 120, nullptr, nullptr, nullptr), nullptr);
    Listener accepting;
    // Once a listener is attached to a window without a parent, its answer alone decides: neither
    // mVisible nor a zero alpha blocks the hit any more.
    top.SetListener(&accepting);
    int lx = -1, ly = -1;
    EXPECT_EQ(top.FindWindowAt(120, 120, nullptr, &lx, &ly), &top);
    EXPECT_EQ(lx, 20);
    EXPECT_EQ(ly, 20);
    top.mVisible = true;
    top.mAlpha = 0.0f;
    EXPECT_EQ(top.FindWindowAt(120, 120, nullptr, nullptr, nullptr), &top);
    accepting.accept = false;
    EXPECT_EQ(top.FindWindowAt(120, 120, nullptr, nullptr, nullptr), nullptr);
}

// Hit tests add up every ancestor's position while a child is drawn relative to its
// direct parent only: screens rely on this one-level offset when laying out widgets.
TEST(Window, HitTestsAccumulateAncestorsButDrawOffsetsAreOneLevelDeep) {
    std::vector<std::pair<int, int>> drawn;
    DrawProbe top(&drawn);
    top.SetRect(100, 100, 300, 300);
    auto* child = new DrawProbe(&drawn);
    child->SetRect(10, 10, 100, 100);
    top.AddChild(child);
    auto* grandchild = new DrawProbe(&drawn);
    grandchild->SetRect(5, 5, 10, 10);
    child->AddChild(grandchild);

    int lx = -1, ly = -1;
    // The grandchild starts at 100 + 10 + 5 = 115, so this is its first pixel and 114 still
    // belongs to the child.
    EXPECT_EQ(top.FindWindowAt(115, 115, nullptr, &lx, &ly), grandchild);
    EXPECT_EQ(lx, 0);
    EXPECT_EQ(ly, 0);
    EXPECT_EQ(top.FindWindowAt(114, 114, nullptr, nullptr, nullptr), child);
    int ax = 0, ay = 0;
    grandchild->GetAbsolutePosition(ax, ay);
    EXPECT_EQ(ax, 115);
    EXPECT_EQ(ay, 115);

    // Parents draw before their children. The child lands at 100 + 10 = 110, but the grandchild at
    // 10 + 5 = 15, since the top window's position does not reach it.
    top.Draw();
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(drawn[0], std::make_pair(100, 100));
    EXPECT_EQ(drawn[1], std::make_pair(110, 110));
    EXPECT_EQ(drawn[2], std::make_pair(15, 15));
    EXPECT_EQ(child->mDrawOffsetX, 0);  // reset after drawing
    EXPECT_EQ(grandchild->mDrawOffsetY, 0);

    drawn.clear();
    top.Hide();
    top.Draw();
    EXPECT_TRUE(drawn.empty());
}

TEST(Window, SetRectAppliesTheAnchors) {
    // Anchor 0 centres the window on the coordinate, 1 puts its right or bottom edge there, and -1
    // or an unknown value such as 5 leaves the left or top edge there. Halves are cut to whole
    // pixels: width 41 centred on 100 gives 100 - 20 = 80.
    struct Case {
        int hAnchor, vAnchor, w, h, x, y;
    } cases[] = {
        {0, 0, 40, 20, 80, 90},   {1, 1, 40, 20, 60, 80}, {-1, -1, 40, 20, 100, 100},
        {0, -1, 41, 20, 80, 100}, {5, 1, 40, 21, 100, 79},
    };
    for (const Case& c : cases) {
        TMyWindow w;
        // The anchors must be set before SetRect, which applies them as it stores the position.
        w.mHAnchor = c.hAnchor;
        w.mVAnchor = c.vAnchor;
        w.SetRect(100, 100, c.w, c.h);
        EXPECT_EQ(w.GetX(), c.x) << c.hAnchor << "," << c.vAnchor;
        EXPECT_EQ(w.GetY(), c.y) << c.hAnchor << "," << c.vAnchor;
    }
    // Every placement passes through the anchors again: resizing a centred window moves it.
    TMyWindow centred;
    centred.mHAnchor = 0;
    centred.mVAnchor = 0;
    centred.SetRect(100, 100, 40, 20);
    // SetRect left X at 80. SetSize treats that as a new anchor point, giving 80 - 30 = 50, and
    // SetPosition with the window's own X shifts it again to 50 - 30 = 20.
    centred.SetSize(60, 20);
    EXPECT_EQ(centred.GetX(), 50);
    centred.SetPosition(centred.GetX(), centred.GetY());
    EXPECT_EQ(centred.GetX(), 20);
    EXPECT_EQ(centred.GetCenterX(), 50);
}

TEST(Window, AlphaDelayAndLookups) {
    TMyWindow grandparent;
    grandparent.mAlpha = 0.5f;
    TMyWindow* parent = MakeChild(&grandparent, 0, 0, 10, 10);
    parent->mAlpha = 0.5f;
    TMyWindow* window = MakeChild(parent, 0, 0, 10, 10);
    window->mAlpha = 0.1f;
    // The product of the ancestors' alphas, 0.5 * 0.5, without the window's own 0.1. A window with
    // no parent gets 1.
    EXPECT_FLOAT_EQ(window->GetInheritedAlpha(), 0.25f);
    EXPECT_FLOAT_EQ(grandparent.GetInheritedAlpha(), 1.0f);

    window->mShowDelay = 0.2f;
    EXPECT_FALSE(window->IsDelayOver());
    // The step overshoots the 0.2 delay, and the remainder is held at exactly 0 instead of going
    // negative.
    EXPECT_TRUE(window->TickDelay(0.3f));
    EXPECT_EQ(window->mShowDelay, 0.0f);
    EXPECT_TRUE(window->TickDelay(0.0f));

    window->mId = 7;
    window->mName = "ok";
    EXPECT_EQ(parent->FindChildById(7), window);
    EXPECT_EQ(parent->FindChildByName("ok"), window);
    EXPECT_EQ(parent->FindChildByName("OK"), nullptr);
    EXPECT_EQ(grandparent.FindChildById(7), nullptr);  // direct children only
    EXPECT_TRUE(grandparent.IsDescendant(window));
    EXPECT_FALSE(window->IsDescendant(&grandparent));

    // Reaches every level below the window but leaves the window itself enabled.
    grandparent.SetChildrenDisabled(true);
    EXPECT_FALSE(grandparent.mDisabled);
    EXPECT_TRUE(parent->mDisabled);
    EXPECT_TRUE(window->mDisabled);
}

TEST(Window, KeysGoToTheFirstChildThatTakesThem) {
    std::vector<int> seen;
    TMyWindow root;
    KeyInfo key{13, 0};
    EXPECT_FALSE(root.OnKeyDown(key));
    root.AddChild(new KeyTaker(false, &seen, 1));
    root.AddChild(new KeyTaker(true, &seen, 2));
    root.AddChild(new KeyTaker(true, &seen, 3));
    // Keys are offered in the order the children were added, the reverse of hit testing. The first
    // refuses, the second takes the key and the third is never asked.
    EXPECT_TRUE(root.OnKeyDown(key));
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
}

TEST(Window, UpdateChildHoverOnlyTakesHoverAway) {
    TMyWindow root;
    root.SetRect(100, 100, 200, 200);
    TMyWindow* a = MakeChild(&root, 0, 0, 50, 50);
    TMyWindow* b = MakeChild(&root, 100, 0, 50, 50);
    a->mHovered = true;
    // The coordinates are absolute: with the root at 100, a spans 100 to 149 and b spans 200 to
    // 249.
    root.UpdateChildHover(110, 110);  // inside a
    EXPECT_TRUE(a->mHovered);
    EXPECT_FALSE(b->mHovered);
    root.UpdateChildHover(210, 110);  // inside b: a loses hover, b gains none
    EXPECT_FALSE(a->mHovered);
    EXPECT_FALSE(b->mHovered);

    b->OnMouseEnter();
    EXPECT_TRUE(b->mHovered);
    // Hiding a window drops its hover at once, without waiting for a mouse event.
    b->Hide();
    EXPECT_FALSE(b->mHovered);
}

TEST(Window, DetachChildrenUnhooksOrDeletesTheTree) {
    TMyWindow root;
    TMyWindow* child = MakeChild(&root, 0, 0, 1, 1);
    TMyWindow* grandchild = MakeChild(child, 0, 0, 1, 1);
    // Nothing is deleted here and the links are cut at both levels, so the test owns each window
    // and must delete them separately.
    root.DetachChildren(false, true);
    EXPECT_TRUE(root.mChildren.empty());
    EXPECT_EQ(child->mParent, nullptr);
    EXPECT_EQ(grandchild->mParent, nullptr);
    EXPECT_TRUE(child->mChildren.empty());
    delete child;
    delete grandchild;

    // With deletion the whole subtree goes (AddressSanitizer reports a leak otherwise).
    TMyWindow* again = MakeChild(&root, 0, 0, 1, 1);
    MakeChild(again, 0, 0, 1, 1);
    // The pointer to the child dangles after this call, so only the root may be examined.
    root.DetachChildren(true, false);
    EXPECT_TRUE(root.mChildren.empty());
}
