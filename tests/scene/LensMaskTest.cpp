// The room's lens masking of ghost and infrared objects: which held tool and which slot of
// the tool panel answer for each kind, the mask offset, the infrared reveal rectangle, and
// that an object out of the lens, or with no panel at all, is unmasked and not stepped.
#include <gtest/gtest.h>

#include <memory>

#include "graphics/StaticImage.h"
#include "scene/BaseRoom.h"
#include "scene/GhostCatcherTool.h"
#include "scene/Room.h"
#include "scene/Tool.h"
#include "scene/ToolList.h"
#include "scene/ToolPanel.h"

namespace {

constexpr int32_t kGhost = 22, kInfrared = 23;

// A 50 x 50 object at (100, 100) that records what the room did to it.
class LensProbe : public TObject, public TLensMaskedObject {
public:
    explicit LensProbe(int32_t kind) : mKind(kind) {
        mX = 100.0f;
        mY = 100.0f;
        mWidth = 50.0f;
        mHeight = 50.0f;
    }
    int32_t GetType() const override { return mKind; }
    bool Update(float dt) override {
        ++updates;
        return TObject::Update(dt);
    }
    void SetLensMask(int32_t x, int32_t y, const RefPtr<TTexture>&) override {
        maskX = x;
        maskY = y;
    }
    void ClearLensMask() override { ++clears; }
    void SetRevealRect(int32_t x, int32_t y, int32_t w, int32_t h) override { reveal = {x, y, w, h}; }

    int32_t mKind;
    int updates = 0, clears = 0, maskX = -1, maskY = -1;
    struct {
        int32_t x = -1, y = -1, w = -1, h = -1;
    } reveal;
};

// Which tool the panel's slot holds in a case.
enum class SlotHolds { kNoPanel, kHeldTool, kAnotherCatcher };

TEST(LensMask, EachKindAnswersToItsOwnToolAndSlotAndOnlyInsideTheLens) {
    const struct {
        const char* name;
        int32_t kind;
        bool catcherHeld;
        SlotHolds slot;
        bool shown;
        float x, y;  // the slot's position: the lens's centre
        bool masked;
        int revealW, revealH;  // -1: no reveal rectangle set
    } cases[] = {
        // Lens from (90, 90) to (130, 130): the object's corner is 10 pixels inside it.
        {"ghost under the catcher's lens", kGhost, true, SlotHolds::kHeldTool, true, 110, 110, true, -1, -1},
        {"ghost under another catcher's slot", kGhost, true, SlotHolds::kAnotherCatcher, false, 110, 110, true, -1, -1},
        {"ghost with another tool held", kGhost, false, SlotHolds::kAnotherCatcher, true, 110, 110, false, -1, -1},
        {"ghost without a tool panel", kGhost, true, SlotHolds::kNoPanel, true, 110, 110, false, -1, -1},
        {"ghost out of the lens", kGhost, true, SlotHolds::kHeldTool, true, 500, 500, false, -1, -1},
        {"infrared under the held tool's lens", kInfrared, true, SlotHolds::kHeldTool, true, 110, 110, true, 30, 30},
        {"infrared under another catcher's slot", kInfrared, true, SlotHolds::kAnotherCatcher, true, 110, 110, false,
         -1, -1},
        {"infrared with its slot not shown", kInfrared, true, SlotHolds::kHeldTool, false, 110, 110, false, -1, -1},
        {"infrared with another tool held", kInfrared, false, SlotHolds::kHeldTool, true, 110, 110, false, -1, -1},
        {"infrared out of the lens", kInfrared, true, SlotHolds::kHeldTool, true, 500, 500, false, -1, -1},
    };
    ToolPanel* const saved = gToolPanel;
    for (const auto& c : cases) {
        std::unique_ptr<TTool> held;
        if (c.catcherHeld) {
            auto* catcher = new TGhostCatcherTool();
            // The lens is the held catcher's shape picture: 40 x 40, centred on the slot.
            catcher->mShapeImage.mWidth = 40.0f;
            catcher->mShapeImage.mHeight = 40.0f;
            held.reset(catcher);
        } else {
            held.reset(new TTool());
        }
        TGhostCatcherTool otherCatcher;
        ToolPanel panel;
        ToolSlot slot;
        slot.mTool = c.slot == SlotHolds::kHeldTool ? held.get() : &otherCatcher;
        slot.mX = static_cast<int32_t>(c.x);
        slot.mY = static_cast<int32_t>(c.y);
        slot.mShown = c.shown ? 1 : 0;
        panel.mSlots.push_back(slot);
        gToolPanel = c.slot == SlotHolds::kNoPanel ? nullptr : &panel;
        {
            TRoom room;
            auto* probe = new LensProbe(c.kind);
            room.mObjects.push_back(probe);
            room.mHeldTool = held.get();
            probe->mMasked = 1;
            room.Update(0.1f);
            EXPECT_EQ(probe->mMasked, c.masked ? 1 : 0) << c.name;
            EXPECT_EQ(probe->updates, c.masked ? 1 : 0) << c.name;
            EXPECT_EQ(probe->clears, c.masked ? 0 : 1) << c.name;
            if (c.masked) {
                EXPECT_EQ(probe->maskX, 10) << c.name;
                EXPECT_EQ(probe->maskY, 10) << c.name;
            }
            EXPECT_EQ(probe->reveal.w, c.revealW) << c.name;
            EXPECT_EQ(probe->reveal.h, c.revealH) << c.name;
            if (c.revealW >= 0) {
                EXPECT_EQ(probe->reveal.x, 100) << c.name;
                EXPECT_EQ(probe->reveal.y, 100) << c.name;
            }
            room.mHeldTool = nullptr;
        }
        gToolPanel = saved;
    }
    DestroyToolLists();
}

}  // namespace
