// The extra slots some game types show under the layout: collectors, foundations and the
// rainbow bar. Each slot is a tile record with a picture of its own.
#include "mahjong/Layout.h"
#include "mahjong/Tileset.h"

void Layout_t::PlaceExtraSlots(const std::vector<std::pair<float, float>>& centres) {
    for (TileQuarter& slot : mExtraSlots) delete slot.mTileImage;
    mExtraSlots.assign(centres.size(), TileQuarter());
    for (size_t i = 0; i < centres.size(); ++i) {
        TileQuarter& slot = mExtraSlots[i];
        slot.mTileImage = new StaticImage();
        slot.mTileImage->SetPosition(centres[i].first, centres[i].second, true);
        // Marks and score texts are placed on a slot by its picture's centre, like a tile's.
        slot.mImageX = static_cast<float>(static_cast<int32_t>(slot.mTileImage->GetX()));
        slot.mImageY = static_cast<float>(static_cast<int32_t>(slot.mTileImage->GetY()));
        slot.mTileIndex = static_cast<int32_t>(i);
        EmptySlot(slot);
    }
}

void Layout_t::ShowFaceInSlot(TileQuarter& slot, int32_t face) {
    TileInfo* info = EntryOfFace(face);
    slot.mFace = face;
    slot.mTileInfo = info;
    if (!slot.mTileImage) return;
    if (info)
        slot.mTileImage->ShareTexture(info->mImage);
    else
        slot.mTileImage->SetTexture(RefPtr<TTexture>());
}

void Layout_t::EmptySlot(TileQuarter& slot) {
    slot.mFace = -1;
    slot.mTileKind = -1;
    slot.mTileInfo = nullptr;
    slot.mAvailable = 0;
    slot.mCollected = 0;
    slot.mHoldTimer = 0.0f;
}

void Layout_t::StepSlotFades(float dt) {
    for (TileQuarter& slot : mExtraSlots)
        if (slot.mFace != -1) slot.mSlotAnim.Update(dt);
}

void Layout_t::DrawSlots(int32_t hiddenFace[]) {
    for (size_t i = 0; i < mExtraSlots.size(); ++i) {
        TileQuarter& slot = mExtraSlots[i];
        if (slot.mFace == -1 || !slot.mTileImage || (hiddenFace && slot.mFace == hiddenFace[i])) continue;
        slot.mTileImage->SetAlpha(mFadeAlpha * slot.mSlotAnim.GetValue());
        slot.mTileImage->Draw(1.0f);
    }
}
