// What the board does with the layout's reports and its effects' callbacks: the score of a
// pair, the sounds, the effects queued, the special tiles' bonuses, the timer tile's
// partner marks, the collectors and the run of pairs that starts a bonus-time counter.
#include "core/sound/SoundManager.h"
#include "graphics/GameCursors.h"
#include "board/BoardMahjong.h"
#include "mahjong/MahjongSettings.h"
#include "board/TileEffects.h"
#include "mahjong/Tileset.h"
#include "progress/Rewards.h"
#include "progress/UserInfo.h"

namespace {

void PlaySound(const char* name) { GetSoundManager()->PlaySound(name); }

// A null tile, or one without tile info, is priced as group 0.
int32_t PointsOf(const TileQuarter* tile) { return PointsForGroup(tile && tile->mTileInfo ? tile->mTileInfo->mGroup : 0); }

}  // namespace

// Scores the tiles in the layout's current step, reports them to the trace, then feeds the run of
// pairs. The scoring part is skipped when the step holds no face record, but the trace, the tips
// and the pair run go ahead regardless.
void TBoardMahjong::OnPairRemoved(TileQuarter* tile, Layout_t* layout) {
    if (!tile || !layout) return;
    const int32_t points = PointsOf(tile);
    // Only the tiles that left as the pair score; a kind chain's tiles go for nothing.
    int32_t pairTiles = 0;
    // With two face records and 20 points a tile, the pair is worth 40. Both tiles are priced by
    // the one passed in.
    for (const UndoRecord& record : layout->mCurrentStep)
        if (record.mAction == kUndoFace) ++pairTiles;
    if (pairTiles > 0) {
        PlaySound("removecoll");
        AddScore(pairTiles * points, false);
        CloseTipsShownLong();
        mHintMarks.Clear();
        for (const UndoRecord& record : layout->mCurrentStep) {
            // The slot range is tested before First() is asked for the tile, and a tile without a
            // picture gets no effect and is left out of mRemovedColls.
            if (record.mAction != kUndoFace || record.mTile < 0 || record.mTile >= kLayoutSlots) continue;
            TileQuarter& removed = layout->First(record.mTile);
            if (!removed.mTileImage) continue;
            AddRemovalEffects(&removed, points);
            ++gRewardConnector.mRemovedColls;
        }
    }
    if (mTrace) {
        int32_t a = -1, b = -1;
        // The first face record goes to a and a later one to b; a slot that was not found stays
        // -1.
        for (const UndoRecord& record : layout->mCurrentStep)
            if (record.mAction == kUndoFace) (a < 0 ? a : b) = record.mTile;
        mTrace->OnTracePairRemoved(a, b, pairTiles * points, GetUserInfo()->GetCurrentProgress().mLevelScore);
    }
    ShowFirstStageTips(layout);

    // While a counter is up, pairs go to it and the run stands still. Otherwise the first pair
    // starts a window running from 0 to 1 over 5, and the second resets that window and starts the
    // counter. OnBonusTime puts the run back to 0.
    if (mBonusTimeEffect) {
        CountBonusTimePair();
    } else if (GetUserInfo()->GetMahjongSettings().mShowBonusTime) {
        ++mPairRun;
        if (mPairRun == 1) {
            mPairWindow.Start(0.0f, 1.0f, 5.0f);
        } else if (mPairRun >= 2) {
            mPairWindow = IncValue();
            StartBonusTimeCounter();
        }
    }
}

void TBoardMahjong::OnUndo(const UndoRecord& record) {
    if (mTrace) mTrace->OnTraceUndoRecord(record);
    // Takes back one tile of the count per face record undone. Pictureless tiles were never
    // counted in OnPairRemoved, so the test keeps the count from dropping below zero.
    if (record.mAction == kUndoFace && gRewardConnector.mRemovedColls > 0) --gRewardConnector.mRemovedColls;
}

void TBoardMahjong::OnTileSelected(TileQuarter* tile, Layout_t* layout) {
    if (tile) {
        if (mTrace) mTrace->OnTraceTileSelected(tile->mTileIndex);
        PlaySound("selectcoll");
        // While the timer tile's hint time lasts, each selection replaces the old marks with those
        // of the new tile's partners. A list of only one entry marks nothing.
        if (mPartnerHintTime > 0.0f && layout) {
            mHintMarks.Clear();
            std::vector<TileQuarter*> partners;
            layout->CollectPartners(partners);
            layout->mComboCount = 0;
            if (partners.size() > 1)
                for (TileQuarter* partner : partners)
                    if (partner && partner->mTileImage) AddHintMarks(partner->mImageX, partner->mImageY);
        }
    }
    // Reset for a null tile too, so every selection report clears it.
    mPartnersShown = false;
}

void TBoardMahjong::OnBonusArmed(int32_t bonus, TileQuarter* tile) {
    if (mTrace) mTrace->OnTraceSpecial(bonus, tile ? tile->mTileIndex : -1);
    if (bonus == kBonusSwap || bonus == kBonusRemover || bonus == kBonusChange) {
        PlaySound(bonus == kBonusChange ? "change" : "swap");
        // The old pulse goes first, since mArmedBonusEffect holds just one and would lose track of
        // it. Arming with a null tile therefore leaves no pulse.
        DeleteArmedBonusEffect();
        if (tile) {
            mArmedBonusEffect = MakeRing(tile->mImageX, tile->mImageY, 5.0f, -5.0f, 2.0f, 0.7f, true);
            // The ring carries the tile's layer as its id, which OnRowDrawn compares with the row
            // just drawn.
            mArmedBonusEffect->mId = tile->mLayer;
        }
    } else if (bonus == kBonusTimer) {
        // Sets the time to 30 rather than adding to it, so a second timer tile does not stack.
        // OnTileSelected shows partner marks while this is above zero.
        mPartnerHintTime = 30.0f;
        if (tile) AddTileCopy(tile, 0.0f);
    }
}

void TBoardMahjong::OnBonusCancelled(int32_t bonus, TileQuarter*) {
    // This is a range test, unlike the one-by-one test in OnBonusArmed, so renumbering the bonus
    // constants changes which of them drop the pulse here.
    if (bonus >= kBonusSwap && bonus <= kBonusRemover) {
        DeleteArmedBonusEffect();
    } else if (bonus == kBonusTimer) {
        mPartnerHintTime = 0.0f;
        mHintMarks.Clear();
    }
}

void TBoardMahjong::OnRowDrawn(int32_t layer) {
    // The armed tile's pulse shows above its own layer and below the ones on top of it.
    if (mArmedBonusEffect && mArmedBonusEffect->mId == layer) mArmedBonusEffect->Draw(1.0f);
}

// Only the show starts here: marks and pulse go, and the two tiles get their flights. ApplySwap is
// left to OnSwapFinished.
void TBoardMahjong::OnSwapDone(TileQuarter* first, TileQuarter* second, TileQuarter* bonus, Layout_t* layout) {
    mHintMarks.Clear();
    DeleteArmedBonusEffect();
    if (bonus) AddTileCopy(bonus, 0.0f);
    if (first && second) AddSwapFlights(first, second, layout);
    PlaySound("swapbonus");
}

void TBoardMahjong::OnSwapFinished(void*) { GetCurrentLayout()->ApplySwap(); }

void TBoardMahjong::OnChangeDone(const std::vector<TileQuarter*>& tiles, TileQuarter* bonus, Layout_t* layout) {
    PlaySound("changebonus");
    DeleteArmedBonusEffect();
    if (bonus) AddTileCopy(bonus, 0.0f);
    if (!tiles.empty()) AddChangeFlashes(tiles, layout);
}

void TBoardMahjong::OnChangeFinished(void*) {
    // EffectBonusChange calls back from its destructor, so emptying the effect queues can land
    // here as well; the flag keeps that from starting a search for moves.
    if (!mClearingQueues) CheckMoves(GetCurrentLayout());
}

void TBoardMahjong::OnRemoverDone(const std::vector<TileQuarter*>& tiles, TileQuarter* bonus, Layout_t* layout) {
    DeleteArmedBonusEffect();
    if (bonus) AddTileCopy(bonus, 0.0f);
    if (!tiles.empty() && bonus) {
        std::vector<std::pair<int32_t, int32_t>> path;
        // One point per tile, in the order given, with fractions cut off: 120.8 becomes 120.
        for (TileQuarter* tile : tiles)
            path.emplace_back(static_cast<int32_t>(tile->mImageX), static_cast<int32_t>(tile->mImageY));
        AddRemoverBolts(bonus->mImageX, bonus->mImageY - 20.0f, path, layout);
    } else if (layout) {
        // Nothing to fly to: the remover ends at once.
        RemoverFinished(layout);
    }
    PlaySound("remover");
}

// The index counts into the layout's mRemoverTargets and is not a tile slot; both it and the slot
// it yields are range-checked before use.
void TBoardMahjong::RemoverTargetReached(int32_t index, Layout_t* layout) {
    if (!layout || index < 0 || index >= static_cast<int32_t>(layout->mRemoverTargets.size())) return;
    const int32_t tile = layout->mRemoverTargets[static_cast<size_t>(index)];
    // A target gone already is not taken (and recorded) a second time.
    if (tile < 0 || tile >= kLayoutSlots || !layout->IsOnBoard(tile)) return;
    TileQuarter& first = layout->First(tile);
    // Position and copy are taken while the tile is still on the board, so the ring appears where
    // it stood.
    const float x = first.mImageX, y = first.mImageY;
    if (first.mTileImage) AddTileCopy(&first, 0.0f);
    layout->RemoveTile(tile, kUndoFace, true, true);
    mBoardEffects.Add(MakeRing(x, y, 5.0f, -5.0f, 2.0f, 0.7f, false));
}

void TBoardMahjong::RemoverFinished(Layout_t* layout) {
    if (!layout) return;
    layout->FinishRemover();
}

void TBoardMahjong::OnBonusApplied() {
    GetGameCursors()->SetDefault();
    mHintMarks.Clear();
}

void TBoardMahjong::OnShuffleFinished() { CheckMoves(GetCurrentLayout()); }

void TBoardMahjong::OnTimeBonus(TileQuarter*) {
    AddCaption("textures/loc/timebonus", kCaptionTimeBonus);
    // A flat 100 points, whichever tile brought it.
    AddScore(100, false);
}

void TBoardMahjong::OnCollectorFilled(TileQuarter* slot, int32_t index) {
    if (!slot) return;
    EffectChange3One* mark = MakeRing(slot->mImageX, slot->mImageY, 5.0f, -5.0f, 2.0f, 0.7f, true);
    // The collector's index serves as the mark's id, by which OnCollectorCleared finds it again.
    mark->mId = index;
    mCollectorMarks.Add(mark);
}

void TBoardMahjong::OnCollectorCleared(TileQuarter*, int32_t index) {
    // Walks from the end so that a removal does not shift entries still to be visited. The test
    // comes before the decrement, so an empty list ends at once despite the unsigned index. Every
    // mark with this index goes, and each is deleted only once the list has let go of it.
    for (size_t i = mCollectorMarks.GetCount(); i-- > 0;) {
        auto* mark = static_cast<EffectChange3One*>(mCollectorMarks.GetAt(i));
        if (mark && mark->mId == index && mCollectorMarks.Remove(mark)) delete mark;
    }
}

void TBoardMahjong::OnCollectorCompleted(TileQuarter* slot, int32_t) {
    if (slot && slot->mTileImage) {
        // Centres the text on the picture: at x 100 and width 40 it lands on 120. Without a
        // picture the text is dropped, but the 10 points still count.
        const float x = slot->mTileImage->GetX() + slot->mTileImage->GetWidth() / 2.0f;
        ShowScoreText(10, static_cast<int32_t>(x), static_cast<int32_t>(slot->mTileImage->GetY()), 1);
    }
    AddScore(10, false);
}

void TBoardMahjong::OnBonusTime(int32_t units) {
    if (mTrace) mTrace->OnTraceBonusTime(units);
    // The run is cleared before the timer setting is looked at, so untimed games can start a new
    // run too.
    mPairRun = 0;
    if (!GetUserInfo()->GetMahjongSettings().mUseTimer) return;
    mBonusTimeUnits += units;
    // Each unit adds 5 to the game timer, so a count of 3 gives 15.
    mGameTimer.mValue += static_cast<float>(units) * 5.0f;
}
