// The tool panel's slots: refilling from a tool list, scrolling a tool into view, finding
// slots, and the pulse of the slots whose tools ask for it.
#include <gtest/gtest.h>

#include <string>

#include "scene/GameSpace.h"
#include "scene/GhostCatcherTool.h"
#include "scene/Object.h"
#include "scene/Tool.h"
#include "scene/ToolList.h"
#include "scene/ToolPanel.h"

namespace {

// The kind can be changed while the tool sits in a slot, which lets a test turn a pulsing tool
// into a plain one without replacing it.
class PulsingTool : public TTool {
public:
    int GetType() const override { return kind; }
    int kind = ToolPanel::kPulsingToolKind;
};

class ToolPanelTest : public ::testing::Test {
protected:
    // Regular tools r1..rN, then the given special ones; three regular and two special slots.
    void Make(int regular, int special = 0) {
        for (int i = 1; i <= regular; ++i) Add("r" + std::to_string(i), false);
        for (int i = 1; i <= special; ++i) Add("s" + std::to_string(i), true);
        panel.mToolList = &list;
        panel.mSlots.resize(3);
        panel.mSpecialSlots.resize(2);
        panel.mPageLength = 3;
    }
    // Tools go into the list in call order, so list[0] is r1 and the special tools follow the
    // regular ones. The id and the special flag are set before the list sees the tool.
    TTool* Add(const std::string& id, bool special, TTool* tool = nullptr) {
        if (!tool) tool = new TTool();
        tool->mId = id;
        tool->mSpecial = special ? 1 : 0;
        list.Add(tool);
        return tool;
    }
    std::string Row(const std::vector<ToolSlot>& slots) const {
        std::string s;
        for (const ToolSlot& slot : slots) s += (s.empty() ? "" : ",") + (slot.mTool ? slot.mTool->mId : "-");
        return s;
    }

    // Declared before the panel that points to it, so the panel is destroyed first.
    ToolList list;
    ToolPanel panel;
};

}  // namespace

TEST_F(ToolPanelTest, RefillFillsBothRowsAndScrollsToTheLastPage) {
    Make(5, 1);
    panel.Refill(true);
    // Only regular tools count for the scroll: 5 tools less a page of 3 gives 2. Counting s1 as
    // well would give 3.
    EXPECT_EQ(panel.mScroll, 2);
    EXPECT_EQ(Row(panel.mSlots), "r3,r4,r5");
    EXPECT_EQ(Row(panel.mSpecialSlots), "s1,-");
    EXPECT_EQ(panel.mChanged, 1);

    ToolList few;
    ToolPanel small;
    few.Add(new TTool());
    few.Add(new TTool());
    small.mToolList = &few;
    small.mSlots.resize(3);
    small.mPageLength = 3;
    small.Refill(true);
    // Two tools less a page of three would be -1, so the scroll stops at 0 and the third slot
    // stays empty.
    EXPECT_EQ(small.mScroll, 0);
    EXPECT_NE(small.mSlots[1].mTool, nullptr);
    EXPECT_EQ(small.mSlots[2].mTool, nullptr);
}

TEST_F(ToolPanelTest, ScrollToBringsAToolIntoTheRegularRow) {
    Make(5);
    panel.Refill(false);
    EXPECT_EQ(Row(panel.mSlots), "r1,r2,r3");
    panel.mChanged = 0;
    // The result is the slot's index in the regular row, not the index in the list. Here both are
    // 1, but r5 at list index 4 lands in slot 4 - 2 = 2.
    EXPECT_EQ(panel.ScrollTo(list[1]), 1);
    EXPECT_EQ(panel.mChanged, 0) << "already shown: no refill";
    EXPECT_EQ(panel.ScrollTo(list[4]), 2);
    EXPECT_EQ(panel.mScroll, 2);
    EXPECT_EQ(Row(panel.mSlots), "r3,r4,r5");
    EXPECT_EQ(panel.ScrollTo(list[0]), 0);
    EXPECT_EQ(panel.mScroll, 0);
    EXPECT_EQ(Row(panel.mSlots), "r1,r2,r3");
}

TEST_F(ToolPanelTest, ScrollingToAToolOutsideTheListIsIgnored) {
    Make(5);
    panel.Refill(true);
    // Refill sets this flag, so after clearing it a zero below shows that the failed search did
    // not refill the row.
    panel.mChanged = 0;
    TTool stranger;
    EXPECT_EQ(panel.ScrollTo(&stranger), -1);
    EXPECT_EQ(panel.ScrollTo(nullptr), -1);
    EXPECT_EQ(panel.mScroll, 2);
    EXPECT_EQ(panel.mChanged, 0);
    EXPECT_EQ(Row(panel.mSlots), "r3,r4,r5");

    ToolPanel empty;
    empty.mSlots.resize(2);
    EXPECT_EQ(empty.ScrollTo(&stranger), -1);
    EXPECT_EQ(empty.mScroll, 0);
}

TEST_F(ToolPanelTest, FindSlotAndTheCatcherSlot) {
    Make(1, 0);
    TTool* catcher = Add("catcher", true, new TGhostCatcherTool());
    panel.Refill(false);
    EXPECT_EQ(panel.FindSlot(list[0]), &panel.mSlots[0]);
    EXPECT_EQ(panel.FindSlot(catcher), &panel.mSpecialSlots[0]);
    EXPECT_EQ(panel.FindCatcherSlot(), &panel.mSpecialSlots[0]);
    TTool stranger;
    EXPECT_EQ(panel.FindSlot(&stranger), nullptr);
    ToolPanel none;
    EXPECT_EQ(none.FindCatcherSlot(), nullptr);
}

TEST_F(ToolPanelTest, SlotsOfPulsingToolsPulseAndStopAtOne) {
    Make(0);
    auto* tool = static_cast<PulsingTool*>(Add("p", false, new PulsingTool()));
    panel.Refill(false);
    // This reference is used again after the second Refill, so it relies on the slots staying in
    // place in the vector.
    SwingValue& pulse = panel.mSlots[0].mPulse;
    EXPECT_FALSE(pulse.mFinished);
    float highest = 0.0f;
    // A hundred steps of 0.05 cover 5 time units without an end. The peak is compared with a
    // tolerance because stepping can pass just beside it.
    for (int i = 0; i < 100; ++i) {
        EXPECT_FALSE(pulse.Update(0.05f)) << "endless";
        highest = std::max(highest, pulse.GetValue());
    }
    EXPECT_NEAR(highest, 1.1f, 0.01f);
    // The slot takes up the new kind at the next Refill, which ends the pulse and puts its value
    // back to exactly 1.
    tool->kind = TTool::kPlainTool;
    panel.Refill(false);
    EXPECT_TRUE(pulse.mFinished);
    EXPECT_FLOAT_EQ(pulse.GetValue(), 1.0f);
    EXPECT_TRUE(panel.mSlots[1].mPulse.mFinished);
}

// The hint's search for a complete panel tool that fits one of the candidates.
TEST_F(ToolPanelTest, APanelToolMoveNamesTheFittingToolsSlotInTheShownRow) {
    // Needs two parts and has none, so it is incomplete although it sits in a slot. The other
    // tools are room tools, which count as complete.
    Add("a", false)->mPartsNeeded = 2;  // not complete
    for (const char* id : {"b", "c", "d"}) Add(id, false)->mRoomTool = 1;
    Add("s", true)->mRoomTool = 1;
    panel.mToolList = &list;
    panel.mSlots.resize(2);
    panel.mSpecialSlots.resize(1);
    panel.mPageLength = 2;
    // The value -7 marks an output that was not written: a failed search must leave slot and
    // target alone. For "d" at list index 3 with a page of 2, the row scrolls to 2 and the slot is
    // 3 - 2 = 1.
    const struct {
        const char* needs;  // the tool the second target needs
        uint8_t specialRow;
        bool found;
        int32_t slot;
        const char* row;  // the regular row afterwards
    } cases[] = {
        {"b", 0, true, 1, "a,b"},
        {"b", 1, false, -7, "a,b"},  // in a slot, but not in the row shown
        {"s", 1, true, 0, "a,b"},
        {"a", 0, false, -7, "a,b"},  // incomplete
        {"d", 0, true, 1, "c,d"},    // in no slot: scrolled into view
    };
    TGameSpace space;
    for (const auto& c : cases) {
        // The search may scroll the panel, so each case starts again from the row "a,b".
        panel.mScroll = 0;
        panel.Refill(false);
        panel.mSpecialRow = c.specialRow;
        TObject other, fits;
        // No tool is called "x", so a match must come from the second target, which is why the
        // target index is 1.
        other.mNeededTools = {"x"};
        fits.mNeededTools = {c.needs};
        int32_t slot = -7, target = -7;
        // Without a panel the search fails at once, whatever the case expects.
        gToolPanel = nullptr;
        EXPECT_FALSE(space.FindPanelToolMove({&other, &fits}, slot, target));
        gToolPanel = &panel;
        EXPECT_EQ(space.FindPanelToolMove({&other, &fits}, slot, target), c.found) << c.needs;
        // Cleared before the fixture destroys the panel, so the global pointer never outlives it.
        gToolPanel = nullptr;
        EXPECT_EQ(slot, c.slot) << c.needs;
        if (c.found) {
            EXPECT_EQ(target, 1) << c.needs;
        }
        EXPECT_EQ(Row(panel.mSlots), c.row) << c.needs;
    }
}
