// The slot bookkeeping of the tool panel: a scrolling row of regular slots over the regular
// tools of a tool list and a row of slots for the special tools. Rooms find a tool's slot
// through it (the ghost catcher's, to place the ghost mask); the panel itself - its layout,
// drawing and input - belongs to the embedding game, which sets gToolPanel.
#pragma once

#include <cstdint>
#include <vector>

#include "core/ValueAnimators.h"

class TTool;
class ToolList;

struct ToolSlot {
    TTool* mTool = nullptr;  // not owned
    int32_t mX = 0;
    int32_t mY = 0;
    uint8_t mShown = 0;
    SwingValue mPulse;  // the scale of the slot's tool
};

class ToolPanel {
public:
    // Kind of tool whose slot pulses.
    static constexpr int kPulsingToolKind = 1;

    // Fills the slots from the list: regular slots from the scroll index on (from the last
    // page with scrollToEnd), special slots from the first special tool.
    void Refill(bool scrollToEnd);
    // The first regular slot holding the tool, else the first special one, else null.
    ToolSlot* FindSlot(const TTool* tool);
    // The first slot, regular row first, holding a ghost catcher.
    ToolSlot* FindCatcherSlot();
    // Brings the tool into the regular row and answers its slot index; -1 (and nothing
    // changes) for a tool that is not in the list.
    int32_t ScrollTo(const TTool* tool);
    // The slots of the row the panel shows.
    std::vector<ToolSlot>& ShownRow() { return mSpecialRow ? mSpecialSlots : mSlots; }

    ToolList* mToolList = nullptr;  // not owned
    std::vector<ToolSlot> mSlots;
    std::vector<ToolSlot> mSpecialSlots;
    int32_t mScroll = 0;
    int32_t mPageLength = 0;
    uint8_t mChanged = 0;
    uint8_t mSpecialRow = 0;  // the row the panel shows: 0 the regular slots, 1 the special ones
};

extern ToolPanel* gToolPanel;  // not owned; null unless the embedding game makes a panel
