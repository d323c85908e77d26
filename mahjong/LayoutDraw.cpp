// Drawing and the per-frame update of a layout: the drawing order of the stacked tiles,
// the marks and the grey shade, the fade of the whole layout, the time bonus countdown,
// the shuffle and the order in which the tiles collapse when a level is lost.
#include <algorithm>
#include <cstring>

#include "mahjong/EffectShuffle.h"
#include "mahjong/Layout.h"

void Layout_t::BuildDrawOrder() {
    // Tiles on a layer above the declared count still get a list, so every tile is drawn.
    const int32_t layers = std::max(mLayerCount, mUsedSlots > 0 ? GetTopLayer() + 1 : 0);
    mDrawRows.assign(static_cast<size_t>(layers), {});
    for (LayoutTile& slot : mTileSlots)
        for (TileQuarter& quarter : slot.q) quarter.mPlaced = false;
    for (int32_t layer = 0; layer < layers; ++layer) {
        std::vector<TileQuarter*>& list = mDrawRows[static_cast<size_t>(layer)];
        // Diagonals from the top-right corner towards the bottom-left; ties by index.
        for (int32_t d = mColCount - 2; d >= -mColCount - 1; --d)
            for (int32_t i = 0; i < mUsedSlots; ++i) {
                TileQuarter& first = First(i);
                if (first.mLayer != layer || first.mPlaced || first.mCol - first.mRow != d) continue;
                first.mPlaced = true;
                list.push_back(&first);
            }
        for (int32_t i = 0; i < mUsedSlots; ++i) {
            TileQuarter& first = First(i);
            if (first.mLayer != layer || first.mPlaced) continue;
            first.mPlaced = true;
            list.push_back(&first);
        }
    }
}

void Layout_t::DrawLayout() {
    if (!IsVisible()) return;
    for (size_t layer = 0; layer < mDrawRows.size(); ++layer) {
        for (TileQuarter* first : mDrawRows[layer]) {
            if (!first->mExists || !first->mTileImage || !first->mPartlyVisible) continue;
            const int32_t tile = first->mTileIndex;
            if (mLayoutListener) mLayoutListener->OnBeforeTileDrawn(first, this);
            first->mTileImage->SetAlpha(mFadeAlpha);
            first->mTileImage->Draw(1.0f);
            if (first->mAttachedEffect) {
                first->mAttachedEffect->mAlpha = mFadeAlpha;
                first->mAttachedEffect->Draw(1.0f);
            }
            if (mShadeBlocked && IsTileShaded(*first, tile)) {
                StaticImage& shade = ShadeImage();
                shade.SetPosition(first->mImageX, first->mImageY, true);
                shade.SetAlpha(mFadeAlpha);
                shade.Draw(1.0f);
            }
            if (auto* shuffle = dynamic_cast<EffectShuffle*>(first->mShuffleEffect)) shuffle->mImage.Draw(1.0f);
            if (tile == mHovered && tile != mSelected) {
                HoverMark().SetAlpha(mFadeAlpha);
                HoverMark().Draw(1.0f);
            }
            if (IsTileSelected(tile)) {
                StaticImage& mark = SelectionMark();
                mark.SetPosition(static_cast<float>(static_cast<int32_t>(first->mTileImage->GetX())),
                                 static_cast<float>(static_cast<int32_t>(first->mTileImage->GetY())), true);
                mark.SetAlpha(mFadeAlpha);
                mark.Draw(1.0f);
            }
        }
        if (mLayoutListener) mLayoutListener->OnRowDrawn(static_cast<int32_t>(layer));
    }
}

bool Layout_t::Update(float dt) {
    // The time bonus runs down while it lasts and ends once the pairs taken during it
    // have brought the combo count back to 0.
    if (mTimeBonusLeft > 0.0f || (mTimeBonusActive && mComboCount != 0)) {
        mTimeBonusLeft -= dt;
        if (mTimeBonusLeft == 0.0f || mComboCount == 0) {
            mTimeBonusActive = false;
            mComboCount = 0;
        }
    }

    if (mFadeState == 0) {
        mFadeAlpha += mFadeStep;
        if (mFadeAlpha >= 1.0f) {
            mFadeAlpha = 1.0f;
            mFadeState = 2;
        }
    } else if (mFadeState == 1) {
        mFadeAlpha -= mFadeStep;
        if (mFadeAlpha <= 0.0f) {
            mFadeAlpha = 0.0f;
            mFadeState = 2;
        }
    } else {
        mClock += dt;
    }

    if (mSelected >= 0) mSelectionPulse.Tick();

    if (mShuffleMode == 1) {
        bool running = false;
        for (int32_t i = 0; i < kLayoutSlots; ++i) {
            TileQuarter& first = First(i);
            auto* effect = dynamic_cast<EffectShuffle*>(first.mShuffleEffect);
            if (!first.mExists || !effect) continue;
            if (!mShuffleMidpoint && !mShuffleDealDue && effect->mMidpointReached) {
                effect->AcknowledgeMidpoint();
                mShuffleDealDue = true;
            }
            if (mShuffleDealDue && !mBonusInFlight) DealForShuffle();
            if (effect->Update(dt))
                first.mShuffleEffect = nullptr;
            else
                running = true;
        }
        // A swap or remover that flies holds the new deal back until it has landed: the
        // faces it swaps or the tiles it takes were chosen before the shuffle.
        if (mShuffleDealDue) {
            if (mBonusInFlight)
                running = true;
            else
                DealForShuffle();
        }
        if (!running) {
            mShuffleMode = 0;
            Notify(&LayoutListener::OnShuffleFinished);
        }
    } else if (!mShuffleEffects.empty()) {
        bool running = false;
        for (LayoutTile& slot : mTileSlots) {
            DrawObject*& effect = slot.q[0].mShuffleEffect;
            if (!effect) continue;
            if (effect->Update(dt))
                effect = nullptr;
            else
                running = true;
        }
        if (!running) ClearShuffleEffects();
    }

    for (LayoutTile& slot : mTileSlots) {
        DrawObject*& effect = slot.q[0].mAttachedEffect;
        if (effect && effect->Update(1.0f)) {
            delete effect;
            effect = nullptr;
        }
    }
    // The variants' slots are stepped by the board beside this update, not here.
    return true;
}

void Layout_t::DealForShuffle() {
    mShuffleDealDue = false;
    mShuffleMidpoint = true;
    // The new deal is an undo step of its own, holding the faces it deals over: the steps
    // before it (a swap or change among them) then take back exactly what they did, and
    // undoing everything gives back the first deal.
    UndoStep dealtOver;
    for (int32_t i = 0; i < mTileCount; ++i)
        if (IsOnBoard(i) && KindOf(i) == kTileOrdinary) dealtOver.push_back(UndoRecord{i, First(i).mFace, kUndoShuffle});
    Deal(true);
    if (!dealtOver.empty()) mUndoSteps.push_back(dealtOver);
    Notify(&LayoutListener::OnShuffleApplied);
}

void Layout_t::ClearShuffleEffects() {
    for (LayoutTile& slot : mTileSlots)
        for (TileQuarter& quarter : slot.q) quarter.mShuffleEffect = nullptr;
    for (DrawObject* effect : mShuffleEffects) delete effect;
    mShuffleEffects.clear();
}

void Layout_t::StartShuffle() {
    mShuffleMidpoint = false;
    mShuffleDealDue = false;
    mShuffleMode = 1;
    ClearShuffleEffects();
    for (int32_t i = 0; i < mTileCount; ++i) {
        TileQuarter& first = First(i);
        if (!first.mExists || first.mTileKind != kTileOrdinary) continue;
        bool open = first.mLayer >= mLayerCount - 2;
        for (const TileQuarter& quarter : mTileSlots[i].q)
            if (!IsCellCovered(quarter.mLayer + 1, quarter.mRow, quarter.mCol)) open = true;
        if (!open) continue;
        auto* effect = new EffectShuffle(first.mImageX + 5.0f, first.mImageY - 5.0f);
        first.mShuffleEffect = effect;
        mShuffleEffects.push_back(effect);
    }
}

void Layout_t::BuildCollapseOrder() {
    mCollapseOrder.clear();
    int8_t scratch[kLayoutLayers][kLayoutRows][kLayoutCols];
    std::memcpy(scratch, mGrid, sizeof(scratch));
    auto clear = [&scratch](int32_t layer, int32_t row, int32_t col) {
        if (row >= 0 && row < kLayoutRows && col >= 0 && col < kLayoutCols) scratch[layer][row][col] = -1;
    };
    for (int32_t layer = 0; layer < mLayerCount; ++layer)
        for (int32_t row = 0; row < mRowCount; ++row)
            for (int32_t col = mColCount - 1; col >= 0; --col) {
                if (scratch[layer][row][col] == -1) continue;
                const int32_t tile = FindTileAt(layer, row, col);
                if (IsOnBoard(tile)) mCollapseOrder.push_back(tile);
                clear(layer, row, col - 1);
                clear(layer, row, col);
                clear(layer, row + 1, col - 1);
                clear(layer, row + 1, col);
            }
}
