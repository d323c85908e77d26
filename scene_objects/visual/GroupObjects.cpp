/*
 * Passes scene calls and mouse events from a container on to its children, with a different rule
 * for each kind of container. The plain group lets its base handle a call and then repeats it on
 * the members, so they share its state. The founded group adds a completion test after each
 * mouse-down. The other two differ in how they offer events: one reaches every child and combines
 * the answers, the other stops at the first child that answers true.
 */
#include "scene_objects/visual/GroupObjects.h"

// --- TGroupObject -----------------------------------------------------------------------

void TGroupObject::OnLoaded() {
    TTransparentObject::OnLoaded();
    for (TObject* child : mChildren) {
        // The group's values replace whatever hints and cursor a member had loaded for itself, so
        // later changes to the group's own fields do not reach the members by this route.
        child->mHints = mHints;
        child->mHintsLocked = mHintsLocked;
        child->mHintsTool = mHintsTool;
        child->mCursor = mCursor;
        // Members of a group that wants a tool show the tool cursor unless the group names one.
        if (!mNeededTools.empty() && mCursor.empty()) child->mCursor = "tool";
    }
}

void TGroupObject::Activate(int32_t step, int32_t x, int32_t y) {
    TTransparentObject::Activate(step, x, y);
    for (TObject* child : mChildren) child->Activate(step, x, y);
}

void TGroupObject::Unlock() {
    mLocked = 0;
    for (TObject* child : mChildren) child->Unlock();
}

void TGroupObject::Lock() {
    TTransparentObject::Lock();
    for (TObject* child : mChildren) child->Lock();
}

// Members do not keep a visibility of their own across this call: one that was hidden separately
// is shown again with the group.
void TGroupObject::SetVisible(bool visible) {
    TTransparentObject::SetVisible(visible);
    for (TObject* child : mChildren) child->SetVisible(visible);
}

bool TGroupObject::OnMouseDown(const SceneMouseEvent& event) {
    // The base handles the click first, so IsStepExhausted below already counts the tool use this
    // click made.
    const bool taken = TTransparentObject::OnMouseDown(event);
    // A group that has taken its last tool stops showing a cursor over its members.
    if (taken && event.mTool && mCursor.empty() && IsStepExhausted()) {
        for (TObject* child : mChildren) child->mCursor.clear();
    }
    return taken;
}

// The emptiness test is needed because front() on an empty vector is undefined; an empty group
// offers no hint object.
void TGroupObject::CollectHintObjects(std::vector<TObject*>& out) {
    if (IsHintable() && !mChildren.empty()) out.push_back(mChildren.front());
}

// --- TFoudedGroupObject -----------------------------------------------------------------

bool TFoudedGroupObject::AllMembersUsedUp() const {
    // A group without members passes this test, since no child is there to fail it.
    for (const TObject* child : mChildren) {
        if (!child->IsStepExhausted()) return false;
    }
    return true;
}

bool TFoudedGroupObject::OnMouseDown(const SceneMouseEvent& event) {
    // The group goes first so that the click which uses up the last member can also complete the
    // group. The lists run whether or not the click was taken.
    const bool taken = TGroupObject::OnMouseDown(event);
    // The event lists raise the step's "eflags" and write its "estates" as well.
    if (AllMembersUsedUp()) RunEventStepLists(0);
    return taken;
}

// --- TMouseEventsGroup ------------------------------------------------------------------

namespace {
// Every child in document order, none skipped; true when any took the event.
template <typename Offer>
bool OfferToAll(const std::vector<TObject*>& children, Offer offer) {
    bool any = false;
    for (TObject* child : children) {
        if (offer(child)) any = true;
    }
    return any;
}

// The children in document order until one takes the event.
template <typename Offer>
bool OfferInOrder(const std::vector<TObject*>& children, Offer offer) {
    for (TObject* child : children) {
        if (offer(child)) return true;
    }
    return false;
}
}  // namespace

bool TMouseEventsGroup::OnMouseDown(const SceneMouseEvent& event) {
    // The group's own answer is stored and joined on the right of the || below. With it on the
    // left, a true answer would skip OfferToAll and the children would miss the event.
    const bool own = TObject::OnMouseDown(event);
    return OfferToAll(mChildren, [&](TObject* c) { return c->OnMouseDown(event); }) || own;
}

bool TMouseEventsGroup::OnMouseMove(const SceneMouseEvent& event, bool& hoveredAlready) {
    const bool own = TObject::OnMouseMove(event, hoveredAlready);
    // One hoveredAlready is passed by reference down the line, so a child sees what the group or
    // an earlier child has set.
    return OfferToAll(mChildren, [&](TObject* c) { return c->OnMouseMove(event, hoveredAlready); }) || own;
}

bool TMouseEventsGroup::OnMouseUp(const SceneMouseEvent& event) {
    const bool own = TObject::OnMouseUp(event);
    return OfferToAll(mChildren, [&](TObject* c) { return c->OnMouseUp(event); }) || own;
}

// Unlike the other three events, a drag goes to the children without being handled by the group
// itself.
bool TMouseEventsGroup::OnMouseDrag(const SceneMouseEvent& event) {
    return OfferToAll(mChildren, [&](TObject* c) { return c->OnMouseDrag(event); });
}

// --- TAnimFileObject --------------------------------------------------------------------

bool TAnimFileObject::OnMouseDown(const SceneMouseEvent& event) {
    return OfferInOrder(mChildren, [&](TObject* c) { return c->OnMouseDown(event); });
}

// Once a child takes the move, the children after it do not hear of that move at all.
bool TAnimFileObject::OnMouseMove(const SceneMouseEvent& event, bool& hoveredAlready) {
    return OfferInOrder(mChildren, [&](TObject* c) { return c->OnMouseMove(event, hoveredAlready); });
}

bool TAnimFileObject::OnMouseUp(const SceneMouseEvent& event) {
    return OfferInOrder(mChildren, [&](TObject* c) { return c->OnMouseUp(event); });
}

bool TAnimFileObject::OnMouseDrag(const SceneMouseEvent& event) {
    return OfferInOrder(mChildren, [&](TObject* c) { return c->OnMouseDrag(event); });
}
