// Bottom collectors: tiles are taken one at a time into five collector slots under the
// layout. A slot shows the face of a free tile; a free tile can be collected while a slot
// shows its face (or while every slot is empty). A slot stays open while free tiles of its
// face remain and for five seconds after its last collection, then the next free faces
// take the empty slots.
#pragma once

#include "mahjong/Layout.h"

constexpr int32_t kCollectorSlots = 5;

class LayoutBottomColls_t : public Layout_t {
public:
    LayoutBottomColls_t();

    bool OnPointerUp() override;
    void DrawExtras() override { DrawSlots(); }
    void UpdateExtras(float dt) override;
    void Deal(bool retry) override;
    void RefreshExtras() override;
    bool FacesMatch(int32_t a, int32_t b, bool facesGiven) const override;
    void ComputeMoves() override;
    void OnPairRemoved(int32_t second, int32_t first) override;
    void ResetPlayState() override;
    // Tiles go one at a time: no pair is needed, so a shuffle never meets a dead end.
    int32_t DealSingles() const override { return kLayoutSlots; }

    // A tile of an ordinary or goal face whose face a slot shows, or any such tile while
    // every slot is empty.
    bool CanCollect(int32_t tile) const;
    // Free tiles of kind 0 or 6 on the board whose face matches.
    int32_t CountFreeMatching(int32_t face) const;
    // Empty slots take the faces of free tiles not shown yet, in tile order.
    void RefillCollectors();
    TileQuarter& Collector(int32_t index) { return mExtraSlots[index]; }

private:
    void CloseSlot(int32_t index);
};
