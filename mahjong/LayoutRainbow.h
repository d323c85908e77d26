// Rainbow: besides the usual pairs the layout holds single rainbow tiles of the seven
// colours (kinds 8 to 14). Each is clicked alone, when free, in colour order; a bar of
// seven slots shows the colours taken. The level is cleared only when every rainbow tile
// and every ordinary tile is gone.
#pragma once

#include "mahjong/Layout.h"

constexpr int32_t kRainbowColours = kTileRainbowLast - kTileRainbowFirst + 1;

class LayoutRainbow_t : public Layout_t {
public:
    LayoutRainbow_t();

    bool OnPointerUp() override;
    void Undo() override;
    void DrawExtras() override { DrawSlots(); }
    void UpdateExtras(float dt) override { StepSlotFades(dt); }
    void Deal(bool retry) override;
    void RefreshExtras() override;
    bool HasNoMoves() const override;
    bool IsCleared() const override;
    void ResetPlayState() override;
    // The colours leave the deal's plan in the bar's order, as play takes them.
    int32_t DealOrderOf(int32_t tile) const override {
        return IsRainbowKind(KindOf(tile)) ? KindOf(tile) - kTileRainbowFirst : -1;
    }
    int32_t DealOrderNext() const override { return mRainbowProgress + 1; }

    static bool IsRainbowKind(int32_t kind) { return kind >= kTileRainbowFirst && kind <= kTileRainbowLast; }
    // The kind of the colour to take next.
    int32_t NextColourKind() const { return mRainbowProgress + 1 + kTileRainbowFirst; }

    int32_t mRainbowProgress = -1;  // the last colour taken, 0..6; -1 none
};
