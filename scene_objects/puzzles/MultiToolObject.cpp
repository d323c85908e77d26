/*
 * Routes clicks and tools given to a composite object to its child parts. OnMouseDown splits the
 * event: without a tool PlainClick advances the click step, with one ApplyTool checks the tool,
 * picks a part through ToolTarget and runs that part's tool action. When IsInPlace then finds no
 * part still waiting, mDone is set and the object runs its own tool step. In group mode the object
 * is itself the target, and mouse events also go to the children, last child first. mDone stops
 * further presses and is saved after the base state.
 */
#include "scene_objects/puzzles/MultiToolObject.h"

#include <tinyxml.h>

#include <algorithm>

#include "core/BufferBin.h"
#include "core/Xml.h"
#include "scene/Tool.h"
#include "scene/ToolList.h"
#include "scene_objects/puzzles/ContainerRect.h"

void TMultyToolObject::Load(const TiXmlElement* e, const std::string& folder) {
    TObject::Load(e, folder);
    mKeepOrder = GetXmlBool(e, "keeporder", false) ? 1 : 0;
    mCheckCoords = GetXmlBool(e, "checkcoords", false) ? 1 : 0;
    mGroup = GetXmlBool(e, "group", false) ? 1 : 0;
}

bool TMultyToolObject::AcceptsTools() const {
    if (TObject::AcceptsTools()) return true;
    for (const TObject* child : mChildren) {
        if (child->AcceptsTools()) return true;
    }
    return false;
}

// The object's own tool list is asked first and is not subject to the part order. With keep order
// and parts A then B both waiting, B's tool meets A first, sets spoiled and is refused, while A's
// tool returns before anything is spoiled. The qualified calls use the plain TObject test on a
// part, passing over any override.
bool TMultyToolObject::AcceptsTool(TTool* tool) {
    if (TObject::AcceptsTool(tool)) return true;
    // With keep order a part still waiting for another tool in front of the first part
    // that takes this one spoils the answer.
    bool spoiled = false;
    for (TObject* child : mChildren) {
        if (child->TObject::AcceptsTool(tool)) return !spoiled;
        if (mKeepOrder && child->TObject::AcceptsTools() && !child->mUsedWithTool) spoiled = true;
    }
    return false;
}

bool TMultyToolObject::IsInPlace() const {
    // ApplyTool therefore leaves a group's mDone at 0. Without parts that take tools the loop
    // finds nothing and the answer is true.
    if (mGroup) return false;
    for (const TObject* child : mChildren) {
        if (child->AcceptsTools() && !child->mUsedWithTool) return false;
    }
    return true;
}

void TMultyToolObject::GetRect(float& x, float& y, float& w, float& h) const {
    ContainerRect(*this, true, x, y, w, h);
}

bool TMultyToolObject::OnMouseDown(const SceneMouseEvent& event) {
    const bool hit = HitTest(event.mX, event.mY, true);
    if (!hit || mDone) return false;
    if (!event.mTool)
        PlainClick(event);
    else if (AcceptsTools())
        ApplyTool(event);
    if (mGroup) {
        // The object has already handled the press itself; the first child to take it, counted
        // from the last, ends the loop.
        for (auto it = mChildren.rbegin(); it != mChildren.rend(); ++it) {
            if ((*it)->OnMouseDown(event)) break;
        }
    }
    return hit;
}

void TMultyToolObject::PlainClick(const SceneMouseEvent& event) {
    if (!mNeededTools.empty() && !IsStepExhausted()) PlaySoundThroughSpace(mSoundNeedTool);
    if (static_cast<int64_t>(mClickStep) < static_cast<int64_t>(mMaxClicks) - 1) {
        ++mClickStep;
        // Holds the step at the freeze limit: with mMaxClicks 3 and mFreezeClicks 2, step 1 goes
        // to 2 and back to 1, so later clicks repeat step 1's flags and sound.
        if (static_cast<int64_t>(mClickStep) > static_cast<int64_t>(mFreezeClicks) - 1) mClickStep = mFreezeClicks - 1;
        if (mClickStep >= 0) RaiseStepFlags(mClickStep, mFlags);
        OnClicked(mClickStep + 1, event.mX, event.mY);
        PlaySoundThroughSpace(mSound);
    }
    RunClickStepLists(event.mX, event.mY);
    if (mClickStep >= 0 && static_cast<size_t>(mClickStep) < mTools.size()) {
        const ToolUseRecord& record = mTools[static_cast<size_t>(mClickStep)];
        gUsedToolList.push_back(record);
        // A record whose second field is empty or "true" waits; any other is handed out now.
        if (record.mMode != 0 && mListener) mListener->OnToolsGiven({record}, this, 0.1f);
        if (mListener) mListener->OnObjectClicked(this);
        SetVisible(false);
        Lock();
        return;
    }
    if (mListener) mListener->OnObjectClicked(this);
    if (mHideOnClick) SetVisible(false);
}

TObject* TMultyToolObject::ToolTarget(const SceneMouseEvent& event) {
    if (mGroup) return this;
    const std::string& id = event.mTool->GetCurrentId();
    for (TObject* child : mChildren) {
        // A used part is passed over, so of two parts needing the same tool the second gets the
        // next one.
        if (child->mUsedWithTool) continue;
        if (std::find(child->mNeededTools.begin(), child->mNeededTools.end(), id) == child->mNeededTools.end())
            continue;
        if (mCheckCoords && !child->PointInside(event.mX, event.mY)) continue;
        return child;
    }
    return nullptr;
}

void TMultyToolObject::ApplyTool(const SceneMouseEvent& event) {
    TTool* tool = event.mTool;
    if (!AcceptsTool(tool) || !tool->IsComplete()) {
        mWrongClick = 1;
        // The message belongs to the step this tool would have reached: mToolStep -1 picks message
        // 0. Past the end of the list no message is sent.
        const int64_t next = static_cast<int64_t>(mToolStep) + 1;
        if (mListener && next >= 0 && next < static_cast<int64_t>(mStepMessages.size()))
            mListener->OnStepMessage(mStepMessages[static_cast<size_t>(next)], this);
        return;
    }
    TObject* target = ToolTarget(event);
    if (!target || !AdvanceStep(target->mToolStep, target->mMaxClicksTool)) return;
    target->ToolAction(event);
    // Asked after the part's action. For a group the target was the object itself, and the false
    // answer here keeps its step from advancing twice.
    mDone = IsInPlace() ? 1 : 0;
    if (mDone) {
        AdvanceStep(mToolStep, mMaxClicksTool);
        ToolAction(event);
    }
}

bool TMultyToolObject::OnMouseMove(const SceneMouseEvent& event, bool& hoveredAlready) {
    if (TObject::OnMouseMove(event, hoveredAlready)) return true;
    if (!mGroup) return false;
    for (auto it = mChildren.rbegin(); it != mChildren.rend(); ++it) {
        if ((*it)->OnMouseMove(event, hoveredAlready)) return true;
    }
    return false;
}

bool TMultyToolObject::OnMouseUp(const SceneMouseEvent& event) {
    if (TObject::OnMouseUp(event)) return true;
    if (!mGroup) return false;
    for (auto it = mChildren.rbegin(); it != mChildren.rend(); ++it) {
        if ((*it)->OnMouseUp(event)) return true;
    }
    return false;
}

bool TMultyToolObject::OnMouseDrag(const SceneMouseEvent& event) {
    if (!mGroup) return false;
    for (auto it = mChildren.rbegin(); it != mChildren.rend(); ++it) {
        if ((*it)->OnMouseDrag(event)) return true;
    }
    return false;
}

void TMultyToolObject::SaveState(TBaseBuffer& buffer) {
    TObject::SaveState(buffer);
    buffer.PutByte(mDone);
}

void TMultyToolObject::LoadState(TBaseBuffer& buffer) {
    TObject::LoadState(buffer);
    mDone = buffer.GetByte() != 0 ? 1 : 0;
}
