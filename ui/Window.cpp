/*
 * Implements the window tree: updating, drawing, input, placement and hit-testing all walk a
 * window's children. Positions are relative to the parent, so walks down the tree subtract each
 * window's X and Y, and GetAbsolutePosition adds them up again. A window owns its children and
 * deletes them, and its destructor tells the window manager to forget its address. Later children
 * are drawn on top and are therefore found first by FindWindowAt.
 */
#include "ui/Window.h"

#include <algorithm>

#include "core/sound/SoundManager.h"
#include "graphics/GameCursors.h"
#include "ui/WindowManager.h"

namespace {

void PlayIfNamed(const std::string& name) {
    if (!name.empty()) GetSoundManager()->PlaySound(name);
}

}  // namespace

bool TMyWindowContainer::Update(float dt) {
    // By index: a child's update may add children.
    for (size_t i = 0; i < mChildren.size(); ++i) mChildren[i]->Update(dt);
    return mFinished;
}

// Recursion up to the root, which gives 1. With a parent at 0.5 under a root at 0.8 the result is
// 1 * 0.8 * 0.5 = 0.4.
float TMyWindowContainer::GetInheritedAlpha() const {
    if (!mParent) return 1.0f;
    return mParent->GetInheritedAlpha() * mParent->mAlpha;
}

bool TMyWindowContainer::TickDelay(float dt) {
    // The clamp must land on exactly 0, because IsDelayOver compares with 0: a delay of 0.1 and a
    // dt of 0.25 give 0, not -0.15.
    if (mShowDelay > 0.0f) mShowDelay = std::max(0.0f, mShowDelay - dt);
    return IsDelayOver();
}

void TMyWindowContainer::ReloadGraphics() {
    for (TMyWindow* child : mChildren) child->ReloadGraphics();
}

void TMyWindowContainer::ReleaseGraphics() {
    for (TMyWindow* child : mChildren) child->ReleaseGraphics();
}

// The window does not take itself out of its parent's list, so whoever deletes a child directly
// must unlink it first, as DetachChildren does.
TMyWindow::~TMyWindow() {
    for (TMyWindow* child : mChildren) delete child;
    mChildren.clear();
    // Checking ContainsWindow before using a hover or capture pointer is not enough once
    // the memory is reused by a new window: the manager must not keep this address.
    if (TMyWindowManager* manager = FindWindowManager()) manager->ForgetWindow(this);
    // Only an existing cursor set is told: at shutdown the set goes before the windows.
    if (mHovered)
        if (TGameCursors* cursors = FindGameCursors()) cursors->SetDefault();
}

void TMyWindow::Draw() {
    // Hiding a window hides its whole subtree, whatever the children's own flags say.
    if (!mVisible) return;
    DrawSelf();
    // The offset is this window's position only, not accumulated down the tree.
    for (size_t i = 0; i < mChildren.size(); ++i) {
        TMyWindow* child = mChildren[i];
        child->mDrawOffsetX = mX;
        child->mDrawOffsetY = mY;
        child->Draw();
        child->mDrawOffsetX = 0;
        child->mDrawOffsetY = 0;
    }
    DrawAfterChildren();
}

// The listener must not delete the window during this call, since mDownSound is read afterwards.
void TMyWindow::OnMouseDown(const MouseInfo& info) {
    if (mListener) mListener->OnWindowMouseDown(this, info);
    PlayIfNamed(mDownSound);
}

void TMyWindow::OnMouseMove(const MouseInfo& info) {
    if (mListener) mListener->OnWindowMouseMove(this, info);
}

void TMyWindow::OnMouseUp(const MouseInfo& info) {
    if (mListener) mListener->OnWindowMouseUp(this, info);
}

void TMyWindow::OnMouseEnter() {
    PlayIfNamed(mEnterSound);
    // Set before the listener is called, so the listener already sees the new hover state.
    mHovered = true;
    if (mListener) mListener->OnWindowEnter(this);
}

void TMyWindow::OnMouseLeave() {
    PlayIfNamed(mLeaveSound);
    mHovered = false;
    if (mListener) mListener->OnWindowLeave(this);
}

void TMyWindow::SetHandCursor(bool on) {
    TGameCursors* cursors = GetGameCursors();
    if (on)
        cursors->Select("hand");
    else
        cursors->SetDefault();
}

void TMyWindow::OnShow() {
    for (size_t i = 0; i < mChildren.size(); ++i) mChildren[i]->OnShow();
}

void TMyWindow::OnHide() {
    for (size_t i = 0; i < mChildren.size(); ++i) mChildren[i]->OnHide();
}

void TMyWindow::Show() {
    mVisible = true;
    OnShow();
}

void TMyWindow::Hide() {
    // Hover is dropped without calling OnMouseLeave, so this step plays no leave sound and sends
    // no OnWindowLeave.
    mVisible = false;
    mHovered = false;
    OnHide();
}

// Children are asked whether or not they are visible or disabled, so a child that should ignore
// keys in those states has to check for itself.
bool TMyWindow::OnKeyDown(const KeyInfo& info) {
    for (size_t i = 0; i < mChildren.size(); ++i)
        if (mChildren[i]->OnKeyDown(info)) return true;
    return false;
}

bool TMyWindow::OnKeyUp(const KeyInfo& info) {
    for (size_t i = 0; i < mChildren.size(); ++i)
        if (mChildren[i]->OnKeyUp(info)) return true;
    return false;
}

// Text has no "taken" result, so it reaches every child, unlike keys.
void TMyWindow::OnTextInput(int32_t code) {
    for (size_t i = 0; i < mChildren.size(); ++i) mChildren[i]->OnTextInput(code);
}

// The right and bottom edges are outside: mX 10 with mW 5 covers 10 to 14. Touching neighbours
// never share a point, and an empty window contains none.
bool TMyWindow::ContainsPoint(int x, int y) const { return mX <= x && x < mX + mW && mY <= y && y < mY + mH; }

// The rectangle test comes first, so HitTestPixel is asked only about points that ContainsPoint
// accepts.
bool TMyWindow::HitTest(int x, int y) { return ContainsPoint(x, y) && HitTestPixel(x - GetX(), y - GetY()); }

// Moves the stored corner directly, without applying the anchors again.
void TMyWindow::MoveBy(int dx, int dy) {
    mX += dx;
    mY += dy;
}

void TMyWindow::SetRect(int x, int y, int w, int h) {
    // The size has to be stored before Align, which reads mW and mH. The given x and y are the
    // anchor point, not the corner: with mHAnchor 0 and width 40, x 100 stores mX 80.
    mW = w;
    mH = h;
    int ax = 0, ay = 0;
    Align(x, y, ax, ay);
    mX = ax;
    mY = ay;
}

void TMyWindow::UpdateChildHover(int x, int y) {
    int lx = x - GetX(), ly = y - GetY();
    for (size_t i = 0; i < mChildren.size(); ++i) {
        TMyWindow* child = mChildren[i];
        // Skips children still under the point and those that were not hovered. Only direct
        // children are looked at.
        if (child->HitTest(lx, ly) || !child->mHovered) continue;
        child->mHovered = false;
        child->OnMouseLeave();
        // A child that does not use the hand leaves the cursor alone.
        if (child->mHandCursor) child->SetHandCursor(false);
    }
}

void TMyWindow::BringToFront() {
    if (!mParent) return;
    std::vector<TMyWindow*>& list = mParent->mChildren;
    auto it = std::find(list.begin(), list.end(), this);
    // Erasing end() is undefined, so a window its parent does not list is left as it is.
    if (it == list.end()) return;
    list.erase(it);
    list.push_back(this);
}

// For x 100 and width 40, mHAnchor 0 gives 80, 1 gives 60 and -1 keeps 100. Halves are cut to
// whole pixels: width 41 shifts by 20.
void TMyWindow::Align(int x, int y, int& outX, int& outY) const {
    outX = x;
    outY = y;
    if (mHAnchor == 0)
        outX -= mW / 2;
    else if (mHAnchor == 1)
        outX -= mW;
    if (mVAnchor == 0)
        outY -= mH / 2;
    else if (mVAnchor == 1)
        outY -= mH;
}

// Passes ownership to this window. A former parent's list is not touched, so detach the child
// there first, or both would delete it. A child listed twice would be drawn and deleted twice,
// hence the search.
void TMyWindow::AddChild(TMyWindow* child) {
    if (!child) return;
    child->mParent = this;
    if (std::find(mChildren.begin(), mChildren.end(), child) == mChildren.end()) mChildren.push_back(child);
}

// Looks at direct children only, as FindChildByName does. Ids start at -1, so searching for -1
// finds the first child without an id.
TMyWindow* TMyWindow::FindChildById(int id) const {
    for (TMyWindow* child : mChildren)
        if (child->mId == id) return child;
    return nullptr;
}

TMyWindow* TMyWindow::FindChildByName(const std::string& name) const {
    for (TMyWindow* child : mChildren)
        if (child->mName == name) return child;
    return nullptr;
}

// The searched pointer is only compared, never read. A window does not count as its own
// descendant.
bool TMyWindow::IsDescendant(const TMyWindow* window) const {
    for (TMyWindow* child : mChildren)
        if (child == window || child->IsDescendant(window)) return true;
    return false;
}

void TMyWindow::GetAbsolutePosition(int& x, int& y) const {
    x = 0;
    y = 0;
    for (const TMyWindow* w = this; w; w = w->mParent) {
        x += w->GetX();
        y += w->GetY();
    }
}

// Overwrites the flag of the whole subtree, so passing false also enables children that were
// disabled one by one. This window's own flag stays as it is.
void TMyWindow::SetChildrenDisabled(bool disabled) {
    for (TMyWindow* child : mChildren) {
        child->mDisabled = disabled;
        child->SetChildrenDisabled(disabled);
    }
}

// Each child is unlinked before anything else happens to it, so the list never holds a deleted
// window. Without deletion the caller becomes the owner; with recursive set as well, every
// descendant ends up loose and must be freed separately.
void TMyWindow::DetachChildren(bool deleteChildren, bool recursive) {
    while (!mChildren.empty()) {
        TMyWindow* child = mChildren.front();
        mChildren.erase(mChildren.begin());
        child->mParent = nullptr;
        if (recursive) child->DetachChildren(deleteChildren, recursive);
        if (deleteChildren) delete child;
    }
}

TMyWindow* TMyWindow::FindWindowAt(int x, int y, bool* handled, int* localX, int* localY) {
    // Local to this window, which is the parent space the children expect.
    const int cx = x - GetX(), cy = y - GetY();
    // Counts down from the topmost child; testing before the decrement keeps the unsigned index
    // from wrapping when the list is empty.
    for (size_t i = mChildren.size(); i-- > 0;) {
        TMyWindow* child = mChildren[i];
        if (!child->mVisible || !child->IsInteractive() || child->mAlpha == 0.0f) continue;
        bool childHandled = false;
        // The child's subtree is searched before its own rectangle is tested, so a grandchild
        // sticking out of its parent can still be hit.
        if (TMyWindow* found = child->FindWindowAt(cx, cy, &childHandled, localX, localY)) {
            if (handled) *handled = true;
            return found;
        }
        TMyWindowListener* listener = child->GetListener();
        if (child->HitTest(cx, cy) && (!listener || listener->AcceptWindowHit(child, cx, cy)) &&
            child->HitTestPixel(cx - child->GetX(), cy - child->GetY())) {
            if (localX) *localX = cx - child->GetX();
            if (localY) *localY = cy - child->GetY();
            if (handled) *handled = true;
            return child;
        }
    }
    // For the window itself a listener replaces the visibility test.
    bool qualifies = mListener ? mListener->AcceptWindowHit(this, cx, cy) : (mVisible && mAlpha > 0.0f);
    if (qualifies && HitTest(x, y)) {
        if (localX) *localX = cx;
        if (localY) *localY = cy;
        if (handled) *handled = true;
        return this;
    }
    // On a miss localX and localY keep whatever the caller put there.
    if (handled) *handled = false;
    return nullptr;
}
