// The rules of the usual game: free tiles, matching faces, the moves list, the deal that
// leaves a board that can be cleared, kind chains and the cleared test.
#include <algorithm>
#include <cstring>

#include "core/Log.h"
#include "core/Random.h"
#include "mahjong/DealPlanner.h"
#include "mahjong/Layout.h"
#include "mahjong/Tileset.h"

namespace {
// The deal's searches (Layout_t::PlanDeal): steps tried from one position in the quick
// searches, and how many quick searches in a new random order follow a failed one, first
// and after a full search that failed. A quick search that fails has mostly chosen badly
// early on (a rule that pairs only some tiles, as the great wall's, leaves fewer ways
// through), and a fresh order nearly always finds a plan at once, where a full search can
// spend its whole bound below one bad early step. With a one-row rule on the pyramid a few
// deals in 100,000 need all sixteen first restarts, and three in 400,000 need more (up to
// 21 searches); the full search between the two sets proves the small boards that have no
// plan. They cost nothing when an early search succeeds.
constexpr int32_t kDealBranches = 3;
constexpr int32_t kDealRestarts = 16;
constexpr int32_t kDealMoreRestarts = 64;
// Positions the last full search may visit. With the positions it gives up early (see
// DealPlanner::IsDead) this decides the boards seen in play; one it cannot decide is told
// to the player as beyond a shuffle, as the shuffle's deal would find no plan for it either.
constexpr int32_t kPlanProofBudget = 250000;
// Attempts of one deal at most when each leaves no move.
constexpr int32_t kDealAttempts = 11;
}  // namespace

// Every layer above counts, not only the next one: a bridge of tiles two layers up over a
// gap covers what lies under it (every click there lands on the bridge). Without gaps the
// next layer alone decides, as a covered higher cell always stands on a covered one.
bool Layout_t::IsUncovered(int32_t layer, int32_t row, int32_t col) const {
    for (int32_t above = layer + 1; above < mLayerCount; ++above)
        if (IsCellCovered(above, row, col) || IsCellCovered(above, row, col + 1) ||
            IsCellCovered(above, row + 1, col) || IsCellCovered(above, row + 1, col + 1))
            return false;
    return true;
}

bool Layout_t::IsTileUncovered(int32_t tile) const {
    if (tile >= mTileCount || tile >= kLayoutSlots) return true;
    if (tile < 0) return false;
    const TileQuarter& first = First(tile);
    return IsUncovered(first.mLayer, first.mRow, first.mCol);
}

bool Layout_t::IsSideFree(int32_t tile) const {
    if (tile < 0 || tile >= kLayoutSlots) return false;
    const TileQuarter& first = First(tile);
    const int32_t layer = first.mLayer, row = first.mRow, col = first.mCol;
    if (col == 0) return true;
    if (IsUncovered(layer, row, col) && !IsCellCovered(layer, row, col - 1) && !IsCellCovered(layer, row + 1, col - 1))
        return true;
    return !IsCellCovered(layer, row, col + 2) && !IsCellCovered(layer, row + 1, col + 2);
}

bool Layout_t::IsTileFree(int32_t tile) const { return IsTileUncovered(tile) && IsSideFree(tile); }

bool Layout_t::IsTileShaded(const TileQuarter& first, int32_t tile) const {
    if (first.mTileKind == kTileGoal) return false;
    return !IsTileFree(tile);
}

bool Layout_t::FacesMatch(int32_t a, int32_t b, bool facesGiven) const {
    int32_t faceA = a, faceB = b;
    if (!facesGiven) {
        if (a < 0 || a >= kLayoutSlots || b < 0 || b >= kLayoutSlots) return false;
        faceA = First(a).mFace;
        faceB = First(b).mFace;
    }
    const int32_t fa = faceA - 1, fb = faceB - 1;
    Tileset* tileset = GetTileset();
    auto group = [tileset](int32_t entry) {
        const TileInfo* info = tileset && entry < kFirstSpecialEntry ? tileset->GetEntry(entry) : nullptr;
        return info ? info->mGroup : 0;
    };
    if (fa >= kFirstSpecialEntry && fb >= kFirstSpecialEntry) return fa == fb;
    const int32_t ga = group(fa), gb = group(fb);
    if ((ga == 1 && gb == 1) || (ga == 2 && gb == 2)) return true;
    return fa == fb;
}

// The click, the moves (and with them the hint), the hover, the shade and the deal's plan
// all ask IsTileFree: a game type that frees tiles its own way overrides it alone.
bool Layout_t::CanPair(int32_t a, int32_t b) const { return FacesMatch(a, b, false) && IsTileFree(a) && IsTileFree(b); }

void Layout_t::ComputeMoves() {
    mHintCursor = -1;
    mMoves.clear();
    std::vector<int32_t> candidates;
    for (int32_t i = 0; i < mTileCount; ++i) {
        const int32_t kind = KindOf(i);
        if (IsOnBoard(i) && (kind == kTileOrdinary || kind == kTileGoal) && IsTileFree(i)) candidates.push_back(i);
    }
    for (size_t x = 0; x < candidates.size(); ++x)
        for (size_t y = x + 1; y < candidates.size(); ++y) {
            const int32_t i = candidates[x], j = candidates[y];
            if (KindOf(i) == KindOf(j) && FacesMatch(i, j, false)) mMoves.push_back(LayoutMove{i, j});
        }
    RandomShuffle(mMoves);
}

void Layout_t::CollectPartners(std::vector<TileQuarter*>& out) {
    if (mSelected < 0) return;
    out.push_back(&First(mSelected));
    for (const LayoutMove& move : mMoves)
        for (int32_t tile : move) {
            if (tile < 0 || tile == mSelected) continue;
            if (FacesMatch(tile, mSelected, false)) {
                out.push_back(&First(tile));
                return;
            }
        }
}

int32_t Layout_t::DealRoleOf(int32_t tile) const {
    if (!IsOnBoard(tile)) return kDealNone;
    return KindOf(tile) == kTileOrdinary ? kDealFaced : kDealSpecial;
}

int32_t Layout_t::MaxDealPairs(const std::vector<int32_t>& faced, int32_t singles) const {
    return (static_cast<int32_t>(faced.size()) - singles) / 2;
}

void Layout_t::SetTileOnGrid(int32_t tile, bool on) {
    if (tile < 0 || tile >= kLayoutSlots) return;
    for (TileQuarter& quarter : mTileSlots[tile].q) {
        quarter.mExists = on;
        if (quarter.mLayer >= 0 && quarter.mLayer < kLayoutLayers && quarter.mRow >= 0 && quarter.mRow < kLayoutRows &&
            quarter.mCol >= 0 && quarter.mCol < kLayoutCols)
            mGrid[quarter.mLayer][quarter.mRow][quarter.mCol] = on ? 1 : -1;
    }
}

DealPlanRecord Layout_t::PlanDeal(DealPlanner& planner, int32_t singles) {
    // Each search within a bound of positions that grows with the board, the last full one
    // within a far larger one.
    const int32_t budget = 8 * static_cast<int32_t>(planner.mFaced.size()) + 256;
    const struct {
        DealSearch search;
        int32_t bound, branches, restarts;
    } searches[] = {
        {DealSearch::kQuick, budget, kDealBranches, kDealRestarts},
        {DealSearch::kFull, budget * 8, 0, 0},
        {DealSearch::kMoreQuick, budget, kDealBranches, kDealMoreRestarts},
        {DealSearch::kLastFull, kPlanProofBudget, 0, 0},
    };
    DealPlanRecord record;
    for (const auto& s : searches) {
        record.mSearch = s.search;
        if (planner.Plan(singles, s.bound, s.branches, s.restarts)) return record;
        if (!planner.mBounded) {
            record.mOutcome = PlanOutcome::kImpossible;
            return record;
        }
    }
    GetLog()->Write("layout %s: the deal's search stopped at %d positions without a plan for %d tiles",
                    mLayoutName.c_str(), kPlanProofBudget, static_cast<int32_t>(planner.mFaced.size()));
    record.mOutcome = PlanOutcome::kGaveUp;
    return record;
}

// Asks the same search the shuffle's deal makes: a board for which it finds no plan, either
// because none exists or because it gave up, is not offered a shuffle.
bool Layout_t::IsBeyondShuffle() {
    DealPlanner planner(*this);
    if (planner.mFaced.empty()) return false;
    if (planner.mFaced.size() == 1) return true;
    // The game type's pairing rule leaves some tile without a partner in every deal.
    if (!planner.StepsCanTakeEveryTile(DealSingles())) return true;
    return PlanDeal(planner, DealSingles()).mOutcome != PlanOutcome::kPlanned;
}

void Layout_t::Deal(bool retry) {
    std::vector<int32_t> pool;
    FillFacePool(pool);
    DealFromPool(retry, pool, 0, false);
}

// The faces follow a plan of the order in which the tiles can be taken (DealPlanner): each
// planned pair gets the next face of the pool, so the board can be cleared by following
// the plan. Tiles the plan could not take (no order takes them all) are paired two by two
// as DealPlanner::mUnplanned lists them, tiles the rule lets pair first; an odd last one
// gets a face alone.
void Layout_t::DealFromPool(bool retry, std::vector<int32_t> pool, int32_t secondOffset, bool keepPicks) {
    BeginDeal(keepPicks);
    RandomShuffle(pool);
    const size_t poolSize = pool.size();
    if (poolSize == 0) return;
    size_t counter = 0;

    DealByPlan(retry, 0, [&](const DealPlanner& planner) {
        for (const DealStep& step : planner.mSteps) {
            const int32_t face = pool[counter % poolSize];
            ++counter;
            SetTileFace(step.a, face);
            SetTileFace(step.b, face + secondOffset);
        }
        const std::vector<int32_t>& rest = planner.mUnplanned;
        size_t k = 0;
        for (; k + 1 < rest.size(); k += 2) {
            SetTileFace(rest[k], pool[counter % poolSize]);
            SetTileFace(rest[k + 1], pool[counter % poolSize] + secondOffset);
            ++counter;
        }
        if (k < rest.size()) SetTileFace(rest[k], pool[counter % poolSize]);
    });
    RefreshSpecialFaces();
}

void Layout_t::BeginDeal(bool keepPicks) {
    mComboCount = 0;
    mTimeBonusActive = false;
    mLastPairTime = mClock;
    DeleteAttachedEffects();
    if (!keepPicks) {
        mHovered = -1;
        mSelected = -1;
    }
}

void Layout_t::DealByPlan(bool retry, int32_t singles, const std::function<void(const DealPlanner&)>& giveFaces) {
    DealPlanner planner(*this);
    mLastDealPlan = DealPlanRecord();
    for (int32_t attempt = 1;; ++attempt) {
        // A search that found no plan has already searched in full: later attempts deal
        // other faces by what it found rather than search again.
        if (mLastDealPlan.mOutcome == PlanOutcome::kPlanned) mLastDealPlan = PlanDeal(planner, singles);
        giveFaces(planner);
        ComputeMoves();
        mRemainingPlayable = CountPlayable();
        if (!mMoves.empty() || !retry || attempt == kDealAttempts) break;
    }
}

void Layout_t::RemoveKindTiles(int32_t kind, int32_t& count) {
    for (int32_t i = 0; i < mTileCount; ++i)
        if (IsOnBoard(i) && KindOf(i) == kind) {
            RemoveTile(i, kUndoKindChain, true, true);
            ++count;
        }
}

int32_t Layout_t::RemoveKindChain(int32_t first, int32_t second) {
    const int32_t ka = first >= 0 ? KindOf(first) : 0;
    const int32_t kb = second >= 0 ? KindOf(second) : 0;
    if (ka == 0 && kb == 0) return 0;
    auto noneLeft = [this](int32_t kind) {
        for (int32_t i = 0; i < mTileCount; ++i)
            if (IsOnBoard(i) && KindOf(i) == kind) return false;
        return true;
    };
    int32_t count = 0;
    if (ka > 0 && noneLeft(ka) && IsKindChainBridged(first, ka)) RemoveKindTiles(ka + 1, count);
    if (kb > 0 && kb != ka && noneLeft(kb) && IsKindChainBridged(second, kb)) RemoveKindTiles(kb + 1, count);
    return count;
}

bool Layout_t::IsKindChainBridged(int32_t tile, int32_t kind) const {
    if (tile < 0 || tile >= kLayoutSlots) return false;
    int32_t other = -1;
    for (int32_t i = 0; i < std::max(mTileCount, mUsedSlots) && i < kLayoutSlots; ++i)
        if (i != tile && KindOf(i) == kind) {
            other = i;
            break;
        }
    // A lone tile of the kind has nothing to be bridged to: its chain stays.
    if (other < 0) return false;
    const TileQuarter& t = First(tile);
    const TileQuarter& c = First(other);
    if (t.mImageY == c.mImageY) {
        const int32_t lo = c.mCol < t.mCol ? other : tile;
        const int32_t hi = lo == tile ? other : tile;
        for (int32_t i = std::min(lo, hi) + 1; i < std::max(lo, hi); ++i)
            if (KindOf(i) != kind + 1 || !IsOnBoard(i)) return false;
        return true;
    }
    const int32_t layer = t.mExists ? t.mLayer : (c.mExists ? c.mLayer : t.mLayer);
    const TileQuarter& lo = c.mRow < t.mRow ? c : t;
    const TileQuarter& hi = &lo == &t ? c : t;
    for (int32_t r = lo.mRow + 2; r <= hi.mRow - 2; ++r) {
        const int32_t between = FindTileAt(layer, r, lo.mCol);
        if (between < 0 || KindOf(between) != kind + 1 || !IsOnBoard(between)) return false;
    }
    return true;
}

bool Layout_t::IsCleared() const {
    bool hasGoals = false;
    for (int32_t i = 0; i < kLayoutSlots && !hasGoals; ++i)
        if (i < std::max(mTileCount, mUsedSlots) && KindOf(i) == kTileGoal) hasGoals = true;
    for (int32_t i = 0; i < mTileCount; ++i) {
        if (!IsOnBoard(i)) continue;
        const int32_t kind = KindOf(i);
        if (hasGoals ? kind == kTileGoal : (kind == kTileOrdinary || kind == kTileGoal || kind == kTileGoalToBe))
            return false;
    }
    return true;
}
