// Hit tests, presses, hover and tool decisions of scene objects.
#include <algorithm>

#include "core/Random.h"
#include "core/Saturate.h"
#include "core/ValueTypes.h"
#include "core/sound/SoundManager.h"
#include "graphics/StaticImage.h"
#include "scene/Executer.h"
#include "scene/Object.h"
#include "scene/Tool.h"
#include "scene/ToolList.h"

bool TObject::PointInside(int32_t x, int32_t y) {
    if (!mVisible || mAlpha <= 0.0f) return false;
    // The upright rectangle below does not fit a turned object, so the image decides alone, and
    // without an image there is no hit.
    if (mAngle != 0.0f) return mImage && mImage->HitTest(x, y);
    const float gx = GetX(), gy = GetY();
    const float px = static_cast<float>(x), py = static_cast<float>(y);
    // The far edges are left out: gx 100 with width 50 takes 100 to 149, so an object starting at
    // 150 does not share a column with it.
    const bool inRect = gx <= px && px < gx + mWidth && gy <= py && py < gy + mHeight;
    if (mCheckOnlyBounds || mTestAlpha == 0) return inRect;
    if (!inRect || !mImage) return false;
    // The image is asked in coordinates from the drawn corner: x 130 with gx 100.7 asks for column
    // 30. mTestAlpha is handed on as the threshold.
    return mImage->IsOpaqueAt(x - TruncToInt32(gx), y - TruncToInt32(gy), mTestAlpha);
}

// Leaves its result in mLastHit and mHitChild for later questions, so both are reset before any
// return. The object's own area comes before its children, and children go from last to first, so
// the one drawn on top wins.
bool TObject::HitTest(int32_t x, int32_t y, bool respectLock) {
    mHitChild = nullptr;
    mLastHit = 0;
    // An invisible object that checks only bounds goes on: PointInside still refuses its own area,
    // but its children are tested.
    if (!mCheckOnlyBounds && !mVisible) return false;
    if (respectLock && mLocked) return false;
    mLastHit = PointInside(x, y) ? 1 : 0;
    if (mLastHit) return true;
    for (auto it = mChildren.rbegin(); it != mChildren.rend(); ++it) {
        if ((*it)->HitTest(x, y, respectLock)) {
            mHitChild = (*it)->GetHitTarget();
            return true;
        }
    }
    return false;
}

// The coordinates are not used: the answer is that of the last HitTest. It covers the object's own
// area only, so a hit on a child gives false.
bool TObject::GetLastHit(int32_t, int32_t, bool respectLock) {
    if (!mCheckOnlyBounds && !mVisible) return false;
    if (respectLock && mLocked) return false;
    return mLastHit != 0;
}

// Descendants are asked before the child that holds them, so the deepest match is returned.
// Siblings go first to last, the reverse of HitTest, and this object itself is not tested.
TObject* TObject::FindChildAt(int32_t x, int32_t y, bool respectLock) {
    for (TObject* child : mChildren) {
        if (TObject* found = child->FindChildAt(x, y, respectLock)) return found;
        if (child->HitTest(x, y, respectLock)) return child;
    }
    return nullptr;
}

namespace {
// The event's point, moved by the held tool's hit offset.
void PointWithToolOffset(const SceneMouseEvent& event, bool onlyWhileTaken, int32_t& x, int32_t& y) {
    x = event.mX;
    y = event.mY;
    const TTool* tool = event.mTool;
    // OnMouseDown applies the offset only in use state 1, while moves and releases apply it for
    // any tool in the event.
    if (!tool || (onlyWhileTaken && tool->mUseState != 1)) return;
    x = static_cast<int32_t>(static_cast<int64_t>(x) + tool->mHitOffsetX);
    y = static_cast<int32_t>(static_cast<int64_t>(y) + tool->mHitOffsetY);
}

bool Contains(const std::vector<std::string>& ids, const std::string& id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}
}  // namespace

bool TObject::OnMouseDown(const SceneMouseEvent& event) {
    mWrongClick = 0;
    int32_t x, y;
    PointWithToolOffset(event, true, x, y);
    if (!HitTest(x, y, true)) return false;
    // The executer hears of the press even while the click delay runs, and its refusal ends the
    // press before the listener is told.
    if (mExecuter && !mExecuter->OnMouseDown(this, event)) return false;
    if (mDelayClickTimer > 0.0f) return false;
    if (TTool* tool = event.mTool) {
        if (!AcceptsTools() || !AcceptsTool(tool)) {
            // A refused tool still counts as a handled press: the listener is told and true is
            // returned. The mark stays until the next press or until GetWrongToolReaction clears
            // it.
            mWrongClick = 1;
        } else if (tool->IsComplete()) {
            if (!mToolsToOpenPocket.empty() || !mToolsToOpenMinigame.empty()) {
                // The room opens the pocket or mini-game; no tool step runs here.
                if (mListener) {
                    mListener->OnObjectClicked(this);
                    mListener->OnObjectMouseDown(this, event);
                }
                return true;
            }
            if (AdvanceStep(mToolStep, mMaxClicksTool)) ToolAction(event);
        }
    } else {
        // AdvanceStep stands last in the condition, so a click that is not allowed never reaches
        // it.
        if (mOnClick && (mAllowClickWithTool || mNeededTools.empty()) && AdvanceStep(mClickStep, mMaxClicks))
            ClickAction(event);
        // Can follow a click action in the same press, when clicks with needed tools are allowed
        // and steps are left.
        if (!mNeededTools.empty() && !IsStepExhausted()) PlaySoundThroughSpace(mSoundNeedTool);
    }
    if (mListener) mListener->OnObjectMouseDown(this, event);
    return true;
}

bool TObject::OnMouseMove(const SceneMouseEvent& event, bool& hoveredAlready) {
    int32_t x, y;
    PointWithToolOffset(event, false, x, y);
    const bool hit = HitTest(x, y, true);
    if (hit && mExecuter) mExecuter->OnMouseMove(this, event);
    // Only the topmost hit object counts as under the pointer: an object covered by another
    // hears neither enter nor leave (and plays no enter sound) until it is the topmost one.
    const bool hovered = hit && !hoveredAlready;
    // Compares with the state of the previous move, so it must run before mMouseOver is reset
    // below. Without a listener neither OnMouseEnter nor OnMouseLeave is called.
    if (mListener) {
        if (!mMouseOver && hovered) {
            mListener->OnObjectEnter(this, event);
            OnMouseEnter(event.mX, event.mY);
        } else if (mMouseOver && !hovered) {
            mListener->OnObjectLeave(this, event);
            OnMouseLeave(event.mX, event.mY);
        }
    }
    mMouseOver = 0;
    if (hovered) {
        if (mListener) mListener->OnObjectHovered(this, event);
        mMouseOver = 1;
        // Tells the caller's next objects that the pointer is taken, so one move must pass the
        // same variable along, topmost object first. The return value still reports a covered hit.
        hoveredAlready = true;
    }
    return hit;
}

bool TObject::OnMouseUp(const SceneMouseEvent& event) {
    int32_t x, y;
    PointWithToolOffset(event, false, x, y);
    const bool hit = HitTest(x, y, true);
    if (hit && mExecuter) mExecuter->OnMouseUp(this, event);
    // The listener hears of a release off the object too; only the executer needs a hit.
    if (mListener) mListener->OnObjectMouseUp(this, event);
    return hit;
}

void TObject::ClickAction(const SceneMouseEvent& event) {
    // Holds the step at the last one allowed: mFreezeClicks 3 gives 2, so step 5 falls back to 2
    // and the third step repeats. With 0 the step becomes -1, and the test further down skips
    // flags and states.
    const int32_t lastStep = SaturateInt32(int64_t{mFreezeClicks} - 1);
    if (mClickStep > lastStep) mClickStep = lastStep;
    OnClicked(mClickStep + 1, event.mX, event.mY);
    RunClickStepLists(event.mX, event.mY);
    if (mExecuter) mExecuter->OnClick(this, event);
    if (mListener) mListener->OnObjectClicked(this);
    if (mHideOnClick) SetVisible(false);
    PlaySoundThroughSpace(mSound);
    if (mClickStep >= 0) {
        RaiseStepFlags(mClickStep, mFlags);
        ApplyStepStates(mClickStep, mStates);
    }
}

void TObject::ToolAction(const SceneMouseEvent& event) {
    if (TTool* tool = event.mTool) {
        // A negative mToolPower leaves the tool's power as it is; 0 is a real value and is set.
        if (mToolPower >= 0.0f) tool->SetPower(mToolPower);
        tool->OnApply(event.mX, event.mY, mToolStep);
    }
    if (!mSoundTool.empty()) GetSoundManager()->PlaySound(mSoundTool);
    mUsedWithTool = 1;
    // Steps are counted from 0 in mToolStep but passed on from 1, as ClickAction does with
    // OnClicked.
    Activate(mToolStep + 1, event.mX, event.mY);
    RunToolStepLists(event.mX, event.mY);
    if (mExecuter) mExecuter->OnToolApplied(this, event);
    if (mListener) mListener->OnToolApplied(this, event.mTool, true);
    if (mToolStep >= 0) {
        RaiseStepFlags(mToolStep, mTFlags);
        ApplyStepStates(mToolStep, mTStates);
    }
}

bool TObject::AcceptsTool(TTool* tool) {
    if (!tool) return false;
    // The executer can only refuse: its consent still leaves the tool to be found in one of the
    // lists. Needed tools are matched by the current id, the pocket and mini-game lists by GetId.
    if (mExecuter && !mExecuter->AcceptsTool(this, tool->GetCurrentId())) return false;
    if (Contains(mNeededTools, tool->GetCurrentId())) return true;
    return IsToolToOpenPocket(tool) || IsToolToOpenMinigame(tool);
}

TObject* TObject::FindChildAcceptingTool(TTool* tool) {
    // A child is asked before its own descendants. Neither position nor visibility plays a part.
    for (TObject* child : mChildren) {
        if (child->AcceptsTool(tool)) return child;
        if (TObject* found = child->FindChildAcceptingTool(tool)) return found;
    }
    return nullptr;
}

bool TObject::IsToolToOpenPocket(TTool* tool) const {
    return tool && Contains(mToolsToOpenPocket, tool->GetId());
}

bool TObject::IsToolToOpenMinigame(TTool* tool) const {
    return tool && Contains(mToolsToOpenMinigame, tool->GetId());
}

bool TObject::MarkToolUsed(int32_t index, std::vector<ToolUseRecord>& records) {
    if (records.empty() || index < 0 || static_cast<size_t>(index) >= records.size()) return false;
    ToolUseRecord& record = records[static_cast<size_t>(index)];
    // Marked before the record is copied, so the copies for the listener and for gUsedToolList are
    // marked as well. Only mode 0 hands the tool out.
    record.mUsed = 1;
    std::vector<ToolUseRecord> given;
    if (record.mMode == 0) {
        given.push_back(record);
        // The tool goes into the hand from this object; a place it is dropped on may trade
        // pieces with the place it came from.
        if (TTool* tool = gToolList.FindById(record.mToolId)) tool->mSourceObject = this;
    }
    gUsedToolList.push_back(record);
    if (!given.empty() && mListener) mListener->OnToolsGiven(given, this, 0.1f);
    if (mListener) mListener->OnObjectClicked(this);
    return true;
}

std::string TObject::GetWrongToolReaction(TTool* tool) {
    // The ghost catcher has no wrong-tool text and keeps the refusal mark.
    if (tool && tool->GetType() == TTool::kGhostCatcherTool) return std::string();
    // Asking for the reaction uses up the mark from OnMouseDown, so read mWrongClick first if it
    // is still needed.
    mWrongClick = 0;
    return Rand() % 2 == 0 ? "WrongTool1" : "WrongTool2";
}
