/*
 * Splits a tool list into regular and special tools and spreads them over the slots the panel has.
 * Refill does the placing; ScrollTo only moves the scroll index and calls it. Slots borrow their
 * tools, so Refill has to run after the list changes, or a slot may point at a deleted tool.
 */
#include "scene/ToolPanel.h"

#include "scene/Tool.h"
#include "scene/ToolList.h"

ToolPanel* gToolPanel = nullptr;

namespace {

void StopPulse(SwingValue& pulse) {
    pulse.Start(1.0f, 1.0f, 1.0f, 0.0f);
    // Set after Start, so the pulse rests at scale 1 without swinging.
    pulse.mFinished = 1;
    pulse.mState = SwingValue::kIdle;
}

void FillSlot(ToolSlot& slot, TTool* tool) {
    slot.mTool = tool;
    if (tool && tool->GetType() == ToolPanel::kPulsingToolKind) {
        slot.mPulse.mCycles = -1;
        slot.mPulse.Start(1.0f, 1.05f, 1.1f, 0.5f);
    } else {
        StopPulse(slot.mPulse);
    }
}

}  // namespace

void ToolPanel::Refill(bool scrollToEnd) {
    std::vector<TTool*> regular, special;
    if (mToolList)
        for (TTool* tool : *mToolList) (tool && tool->mSpecial ? special : regular).push_back(tool);
    if (scrollToEnd) {
        // Ten regular tools and a page of 4 give a scroll of 6, so the last page is full; with
        // fewer tools than a page the difference is negative and the scroll becomes 0.
        const int32_t last = static_cast<int32_t>(regular.size()) - mPageLength;
        mScroll = last < 1 ? 0 : last;
    }
    for (size_t i = 0; i < mSlots.size(); ++i) {
        // The sum is taken in 64 bits, so a large scroll cannot overflow, and a slot outside the
        // regular tools is emptied.
        const int64_t index = static_cast<int64_t>(mScroll) + static_cast<int64_t>(i);
        FillSlot(mSlots[i], index >= 0 && index < static_cast<int64_t>(regular.size()) ? regular[index] : nullptr);
    }
    for (size_t i = 0; i < mSpecialSlots.size(); ++i) FillSlot(mSpecialSlots[i], i < special.size() ? special[i] : nullptr);
    mChanged = 1;
}

ToolSlot* ToolPanel::FindSlot(const TTool* tool) {
    for (ToolSlot& slot : mSlots)
        if (slot.mTool == tool) return &slot;
    for (ToolSlot& slot : mSpecialSlots)
        if (slot.mTool == tool) return &slot;
    return nullptr;
}

ToolSlot* ToolPanel::FindCatcherSlot() {
    for (ToolSlot& slot : mSlots)
        if (slot.mTool && slot.mTool->GetType() == TTool::kGhostCatcherTool) return &slot;
    for (ToolSlot& slot : mSpecialSlots)
        if (slot.mTool && slot.mTool->GetType() == TTool::kGhostCatcherTool) return &slot;
    return nullptr;
}

int32_t ToolPanel::ScrollTo(const TTool* tool) {
    int32_t position = -1;
    if (mToolList && tool) {
        int32_t i = 0;
        for (TTool* t : *mToolList) {
            if (t == tool) {
                position = i;
                break;
            }
            ++i;
        }
    }
    // A tool the list does not hold has nowhere to scroll to.
    if (position < 0) return -1;
    // A tool already in a regular slot leaves the scroll as it is.
    for (size_t i = 0; i < mSlots.size(); ++i)
        if (mSlots[i].mTool == tool) return static_cast<int32_t>(i);
    const int32_t slots = static_cast<int32_t>(mSlots.size());
    if (position < mScroll) {
        mScroll = position;
        Refill(false);
        return 0;
    }
    mScroll = position - slots + 1;
    Refill(false);
    return slots - 1;
}
