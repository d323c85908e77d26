/*
 * Searches for an order in which a layout's faced tiles can be taken as singles and pairs. Steps
 * are played on the layout's own grid: each removal updates which tiles are free, pulls out
 * special tiles that come free, and goes on a trail so that it can be undone. The depth-first
 * search remembers positions by hash and, when trying every step, drops those that tile geometry
 * shows to be hopeless. Plan puts the grid back and leaves its steps in mSteps and the faced tiles
 * they miss in mUnplanned.
 */
#include "mahjong/DealPlanner.h"

#include <algorithm>
#include <cstdlib>
#include <set>

#include "core/Random.h"
#include "mahjong/Layout.h"

namespace {

// A fixed mix of the tile index: the positions' keys are no matter of chance, so they take
// nothing from the shared generator.
uint64_t TileKey(int32_t tile) {
    // Negative arguments occur too: they wrap to large unsigned values, which lets a count of
    // singles be hashed apart from the tile indexes, which start at 0.
    uint64_t x = static_cast<uint64_t>(tile) + 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

bool HasBit(const uint64_t* bits, size_t place) { return (bits[place / 64] >> (place % 64)) & 1u; }
void PutBit(uint64_t* bits, size_t place) { bits[place / 64] |= uint64_t{1} << (place % 64); }
int32_t CountBits(uint64_t word) { return __builtin_popcountll(word); }

}  // namespace

DealPlanner::DealPlanner(Layout_t& layout) : mLayout(layout) {
    mCount = std::max(0, std::min(layout.mTileCount, kLayoutSlots));
    const size_t n = static_cast<size_t>(mCount);
    mRole.assign(n, kDealNone);
    mFree.assign(n, 0);
    mPresent.assign(n, 0);
    mHeight.assign(n, 0);
    mOrder.assign(n, -1);
    mNeighbours.assign(n, {});
    std::vector<int32_t> onBoard;
    for (int32_t t = 0; t < mCount; ++t) {
        mRole[t] = layout.DealRoleOf(t);
        if (mRole[t] == kDealNone) continue;
        onBoard.push_back(t);
        if (mRole[t] == kDealFaced) mFaced.push_back(t);
        if (mRole[t] == kDealSpecial) mOrder[t] = layout.DealOrderOf(t);
        if (mOrder[t] >= 0) mOrdered.push_back(t);
    }
    // A tile decides the freedom of tiles on its own layer beside it and of tiles under it.
    for (int32_t t : onBoard) {
        const TileQuarter& a = layout.First(t);
        for (int32_t u : onBoard) {
            if (u == t) continue;
            const TileQuarter& b = layout.First(u);
            // Lists run one way: a tile names those it can hold, never those above it. At column
            // distance 2 a tile one layer down is listed but adds no height, since height counts
            // only lower tiles within one row and one column.
            if (b.mLayer > a.mLayer || std::abs(b.mRow - a.mRow) > 1) continue;
            const int32_t dc = std::abs(b.mCol - a.mCol);
            if (dc <= 3) mNeighbours[t].push_back(u);
            if (b.mLayer < a.mLayer && dc <= 1) ++mHeight[t];
        }
    }
}

// Needs a tile that is present and free. mFree keeps its 1 after the removal, which Undo relies on
// and which is why readers test mPresent as well. The call can set off further removals through
// Refresh, all recorded on the same trail.
void DealPlanner::Take(int32_t tile) {
    mLayout.SetTileOnGrid(tile, false);
    mPresent[tile] = 0;
    mTrail.push_back(tile);
    if (mRole[tile] == kDealFaced) mKey ^= TileKey(tile);
    if (mOrder[tile] >= 0) ++mNextOrder;
    Refresh(tile);
}

// Taking a tile only ever frees others; special tiles that come free leave at once, those
// with a place in an order once their place is next.
void DealPlanner::Refresh(int32_t removed) {
    for (int32_t u : mNeighbours[removed]) {
        if (!mPresent[u] || mFree[u] || !mLayout.IsTileFree(u)) continue;
        mFree[u] = 1;
        if (mRole[u] == kDealSpecial && mOrder[u] < 0) Take(u);
    }
    TakeOrdered();
}

void DealPlanner::TakeOrdered() {
    // With 0 next, tile 4 holding 1 and tile 9 holding 0, both free, 9 leaves first and 4 follows,
    // though the scan met 4 earlier.
    for (bool again = true; again;) {
        again = false;
        for (int32_t t : mOrdered)
            if (mPresent[t] && mFree[t] && mOrder[t] == mNextOrder) {
                Take(t);
                again = true;
                break;
            }
    }
}

void DealPlanner::Apply(const DealStep& step) {
    // Both tiles of a pair must be free before the step. The counters changed here are not on the
    // trail, so the caller has to restore them after Undo.
    Take(step.a);
    if (step.b >= 0) {
        Take(step.b);
        --mPairsLeft;
    } else {
        --mSinglesLeft;
    }
}

void DealPlanner::Undo(size_t trailMark) {
    // Newest first. A tile returns with the mFree it had when taken, and only its neighbours that
    // are present are worked out again. Repeating the XOR cancels the one in Take.
    while (mTrail.size() > trailMark) {
        const int32_t tile = mTrail.back();
        mTrail.pop_back();
        mLayout.SetTileOnGrid(tile, true);
        mPresent[tile] = 1;
        if (mRole[tile] == kDealFaced) mKey ^= TileKey(tile);
        if (mOrder[tile] >= 0) --mNextOrder;
        for (int32_t u : mNeighbours[tile])
            if (mPresent[u]) mFree[u] = mLayout.IsTileFree(u) ? 1 : 0;
    }
}

uint64_t DealPlanner::StateKey() const {
    // Only the faced tiles taken and the singles left enter the key; the pairs left follow from
    // those two. Setting the lowest bit keeps the key from being 0, which marks an empty slot.
    return (mKey ^ TileKey(-1 - mSinglesLeft)) | 1u;
}

bool DealPlanner::Seen(uint64_t key) const {
    // The mask works because the table size is a power of two. The probe ends because Search fills
    // at most half the table, so there is an empty slot to meet.
    for (size_t slot = key & (mVisited.size() - 1);; slot = (slot + 1) & (mVisited.size() - 1)) {
        if (mVisited[slot] == key) return true;
        if (mVisited[slot] == 0) return false;
    }
}

void DealPlanner::Wanted(int32_t singles, int32_t& wantSingles, int32_t& wantPairs) const {
    const int32_t faced = static_cast<int32_t>(mFaced.size());
    wantSingles = std::max(0, std::min(singles, faced));
    // Eleven faced tiles with 2 singles leave room for (11 - 2) / 2 = 4 pairs and one tile over;
    // MaxDealPairs can lower that.
    wantPairs = std::max(0, std::min(mLayout.MaxDealPairs(mFaced, wantSingles), (faced - wantSingles) / 2));
}

bool DealPlanner::StepsCanTakeEveryTile(int32_t singles) const {
    int32_t wantSingles = 0, wantPairs = 0;
    Wanted(singles, wantSingles, wantPairs);
    // A matter of numbers only: it does not tell whether an order exists.
    return wantSingles + 2 * wantPairs == static_cast<int32_t>(mFaced.size());
}

// budget caps the positions searched per round, branches the steps tried at one position, with 0
// meaning all, and restarts adds further rounds, which differ through the random ordering. On
// failure mSteps keeps the path with the most steps from all rounds.
bool DealPlanner::Plan(int32_t singles, int32_t budget, int32_t branches, int32_t restarts) {
    mSteps.clear();
    mUnplanned.clear();
    mBounded = false;
    int32_t wantSingles = 0, wantPairs = 0;
    Wanted(singles, wantSingles, wantPairs);
    // At least twice the budget, so the budget runs out before the table is half full: 1000 gives
    // 2048.
    size_t tableSize = 64;
    while (tableSize < static_cast<size_t>(std::max(budget, 1)) * 2) tableSize *= 2;
    if (branches == 0) LearnPairs();

    bool planned = false;
    for (int32_t round = 0; round <= restarts && !planned; ++round) {
        for (int32_t t = 0; t < mCount; ++t) {
            mPresent[t] = mRole[t] != kDealNone;
            mFree[t] = mPresent[t] && mLayout.IsTileFree(t);
        }
        mTrail.clear();
        mPath.clear();
        mKey = 0;
        mNextOrder = mLayout.DealOrderNext();
        // Specials free from the start leave before a step is chosen, so they lie below every
        // step's trail mark and only Undo(0) brings them back.
        for (int32_t t = 0; t < mCount; ++t)
            if (mRole[t] == kDealSpecial && mOrder[t] < 0 && mPresent[t] && mFree[t]) Take(t);
        TakeOrdered();
        mSinglesLeft = wantSingles;
        mPairsLeft = wantPairs;
        mVisited.assign(tableSize, 0);
        mVisitedCount = 0;
        mWork = 0;
        mBudget = budget;
        mBranches = branches;
        mStopped = false;
        planned = Search();
        if (!planned && (mStopped || branches > 0)) mBounded = true;
        // Needed after success too, since Search returns with its steps still applied; the next
        // round and OrderUnplanned expect a full grid.
        Undo(0);
        // An exhaustive search that failed has proven that no order exists.
        if (!planned && !mStopped && branches == 0) break;
    }
    if (planned) mBounded = false;

    std::vector<uint8_t> stepped(static_cast<size_t>(mCount), 0);
    for (const DealStep& step : mSteps) {
        stepped[step.a] = 1;
        if (step.b >= 0) stepped[step.b] = 1;
    }
    for (int32_t t : mFaced)
        if (!stepped[t]) mUnplanned.push_back(t);
    OrderUnplanned();
    return planned;
}

bool DealPlanner::Search() {
    if (mSinglesLeft == 0 && mPairsLeft == 0) {
        mSteps = mPath;
        return true;
    }
    if (mPath.size() > mSteps.size()) mSteps = mPath;
    if (++mWork > mBudget) {
        mStopped = true;
        return false;
    }
    // Positions already searched from are not searched again.
    const uint64_t key = StateKey();
    if (mVisitedCount * 2 >= mVisited.size()) {
        mStopped = true;
        return false;
    }
    for (size_t slot = key & (mVisited.size() - 1);; slot = (slot + 1) & (mVisited.size() - 1)) {
        if (mVisited[slot] == key) return false;
        if (mVisited[slot] == 0) {
            // Marked before its steps are tried, so a position that fails is not entered again in
            // this round.
            mVisited[slot] = key;
            ++mVisitedCount;
            break;
        }
    }
    if (mBranches == 0 && IsDead()) return false;

    // The free tiles, those over the most tiles first (taking tall stacks down early keeps
    // the last tiles from lying on each other), ties in random order.
    std::vector<std::pair<int32_t, int32_t>> order;
    // Height outweighs the random part as long as Rand() stays within 0..kRandMax, and the minus
    // sign puts the greatest height first.
    for (int32_t t : mFaced)
        if (mPresent[t] && mFree[t]) order.emplace_back(-(mHeight[t] * (kRandMax + 1) + Rand()), t);
    if (order.empty() || (mSinglesLeft == 0 && order.size() < 2)) return false;
    std::sort(order.begin(), order.end());
    // Partners in random order, each with its place in the order.
    std::vector<std::pair<int32_t, size_t>> partners;
    for (size_t i = 0; i < order.size(); ++i) partners.emplace_back(order[i].second, i);
    RandomShuffle(partners);

    // A search that tries every step skips those that lead where it has been (most do: the
    // same tiles are taken in another order) before making them, and pairs that the rule
    // could never let pair before asking the rule.
    const bool full = mBranches == 0;
    auto seen = [&](const DealStep& step) {
        // Must match the StateKey of the position after the step. With 2 singles left, a pair
        // keeps TileKey(-3), while a single leads to TileKey(-2).
        const uint64_t child = mKey ^ TileKey(step.a) ^
                               (step.b >= 0 ? TileKey(step.b) ^ TileKey(-1 - mSinglesLeft) : TileKey(-mSinglesLeft));
        return Seen(child | 1u);
    };
    int32_t tried = 0;
    // Returns 1 for a complete plan, leaving the board and mPath as they are, 0 to go on with the
    // next step, and -1 to give this position up. With mBranches 3 the third failed try gives -1,
    // singles and pairs counted together.
    auto attempt = [&](const DealStep& step) {
        const size_t mark = mTrail.size();
        Apply(step);
        mPath.push_back(step);
        if (Search()) return 1;
        mPath.pop_back();
        Undo(mark);
        if (step.b >= 0)
            ++mPairsLeft;
        else
            ++mSinglesLeft;
        if (mStopped || (mBranches > 0 && ++tried >= mBranches)) return -1;
        return 0;
    };
    // With 2 singles and 5 pairs left, the draw covers 12 tiles, and values 0 and 1 start with
    // singles. The other kind still gets its turn in the second pass.
    const bool singleFirst =
        mSinglesLeft > 0 && (mPairsLeft == 0 || RandomInt(0, mSinglesLeft + 2 * mPairsLeft - 1) < mSinglesLeft);
    for (int pass = 0; pass < 2; ++pass) {
        const bool singles = (pass == 0) == singleFirst;
        if (singles) {
            if (mSinglesLeft == 0) continue;
            for (const auto& entry : order) {
                if (full && seen(DealStep{entry.second, -1})) continue;
                const int32_t result = attempt(DealStep{entry.second, -1});
                if (result != 0) return result > 0;
            }
            continue;
        }
        if (mPairsLeft == 0) continue;
        for (size_t i = 0; i < order.size(); ++i) {
            const int32_t a = order[i].second;
            for (const auto& [b, rank] : partners) {
                // Each unordered pair once: b after a in the order.
                if (rank <= i) continue;
                if (full && (!HasBit(&mPartnerBits[static_cast<size_t>(mFacedPlace[a]) * mWords],
                                     static_cast<size_t>(mFacedPlace[b])) ||
                             seen(DealStep{a, b})))
                    continue;
                if (!mLayout.CanDealPair(a, b)) continue;
                const int32_t result = attempt(DealStep{a, b});
                if (result != 0) return result > 0;
            }
        }
    }
    return false;
}

// Expects all these tiles on the grid beforehand, because closing puts every one of them back.
// Tiles of other roles stay where they are.
void DealPlanner::SetOpenBoard(bool open) {
    for (int32_t t = 0; t < mCount; ++t)
        if (mRole[t] == kDealFaced || mRole[t] == kDealSpecial) mLayout.SetTileOnGrid(t, !open);
}

// Works on the opened board, so only tiles that the planner never takes can be in the way. Both
// argument orders are asked, which lets one symmetric entry stand for the pair.
bool DealPlanner::CouldPairOnOpenBoard(int32_t a, int32_t b) {
    mLayout.SetTileOnGrid(a, true);
    mLayout.SetTileOnGrid(b, true);
    const bool could = mLayout.IsTileFree(a) && mLayout.IsTileFree(b) &&
                       (mLayout.CanDealPair(a, b) || mLayout.CanDealPair(b, a));
    mLayout.SetTileOnGrid(a, false);
    mLayout.SetTileOnGrid(b, false);
    return could;
}

// Runs once per planner and needs the full grid, which it opens and closes again. Faced tiles get
// consecutive places so that a set of them fits in mWords words: 70 tiles take (70 + 63) / 64 = 2.
void DealPlanner::LearnPairs() {
    if (mPairsLearnt) return;
    mPairsLearnt = true;
    const size_t k = mFaced.size();
    mFacedPlace.assign(static_cast<size_t>(mCount), -1);
    for (size_t i = 0; i < k; ++i) mFacedPlace[static_cast<size_t>(mFaced[i])] = static_cast<int32_t>(i);
    mWords = (k + 63) / 64;
    // Lying over, among all the tiles on the board: a higher tile over a quarter of a lower
    // one holds it down, and so holds down whatever that one holds down.
    std::vector<int32_t> board, boardPlace(static_cast<size_t>(mCount), -1);
    for (int32_t t = 0; t < mCount; ++t)
        if (mRole[t] != kDealNone) {
            boardPlace[static_cast<size_t>(t)] = static_cast<int32_t>(board.size());
            board.push_back(t);
        }
    const size_t m = board.size(), mw = (m + 63) / 64;
    std::vector<uint64_t> over(m * mw, 0);
    for (size_t i = 0; i < m; ++i)
        for (size_t j = 0; j < m; ++j) {
            const TileQuarter& a = mLayout.First(board[i]);
            const TileQuarter& b = mLayout.First(board[j]);
            if (a.mLayer > b.mLayer && std::abs(a.mRow - b.mRow) <= 1 && std::abs(a.mCol - b.mCol) <= 1)
                PutBit(&over[i * mw], j);
        }
    // Transitive closure, with the middle tile in the outer loop: if A lies over B and B over C,
    // the pass for B adds C to A's row. All board tiles take part because the tile between two
    // faced ones need not be faced.
    for (size_t mid = 0; mid < m; ++mid)
        for (size_t i = 0; i < m; ++i)
            if (HasBit(&over[i * mw], mid))
                for (size_t w = 0; w < mw; ++w) over[i * mw + w] |= over[mid * mw + w];
    auto lies = [&](size_t upper, size_t lower) {
        return HasBit(&over[static_cast<size_t>(boardPlace[mFaced[upper]]) * mw],
                      static_cast<size_t>(boardPlace[mFaced[lower]]));
    };

    // Two tiles of which one lies over the other are never free together.
    mPartnerBits.assign(k * mWords, 0);
    SetOpenBoard(true);
    for (size_t i = 0; i < k; ++i)
        for (size_t j = i + 1; j < k; ++j)
            if (!lies(i, j) && !lies(j, i) && CouldPairOnOpenBoard(mFaced[i], mFaced[j])) {
                PutBit(&mPartnerBits[i * mWords], j);
                PutBit(&mPartnerBits[j * mWords], i);
            }
    SetOpenBoard(false);

    // From each tile down, each time to the nearest tile under the last one.
    std::set<std::vector<uint64_t>> chains;
    // Each tile of a chain lies over all later ones, so no two of them can pair with each other.
    // The walk ends because the layers strictly fall.
    for (size_t i = 0; i < k; ++i) {
        std::vector<uint64_t> chain(mWords, 0);
        PutBit(chain.data(), i);
        size_t length = 1;
        for (size_t at = i;;) {
            size_t next = k;
            for (size_t j = 0; j < k; ++j)
                if (lies(at, j) && (next == k || mLayout.First(mFaced[j]).mLayer > mLayout.First(mFaced[next]).mLayer))
                    next = j;
            if (next == k) break;
            PutBit(chain.data(), next);
            ++length;
            at = next;
        }
        if (length >= 2) chains.insert(chain);
    }
    mChainBits.clear();
    for (const std::vector<uint64_t>& chain : chains) mChainBits.insert(mChainBits.end(), chain.begin(), chain.end());
}

// True means that the wanted pairs cannot all be made from the tiles left; false promises nothing.
bool DealPlanner::IsDead() {
    const size_t k = mFaced.size();
    mPresentBits.assign(mWords, 0);
    for (size_t i = 0; i < k; ++i)
        if (mPresent[static_cast<size_t>(mFaced[i])]) PutBit(mPresentBits.data(), i);
    std::vector<uint64_t>& lone = mLoneBits;
    lone.assign(mWords, 0);
    int32_t left = 0, lonely = 0;
    for (size_t i = 0; i < k; ++i) {
        if (!HasBit(mPresentBits.data(), i)) continue;
        ++left;
        bool partnered = false;
        for (size_t w = 0; w < mWords && !partnered; ++w) partnered = (mPartnerBits[i * mWords + w] & mPresentBits[w]) != 0;
        if (!partnered) {
            PutBit(lone.data(), i);
            ++lonely;
        }
    }
    // Tiles the steps still wanted leave over: taken alone, or left for the fallback.
    const int32_t spare = left - 2 * mPairsLeft;
    // With 10 tiles left and 4 pairs wanted, 2 are spare, so 3 tiles without a partner end the
    // search here.
    if (lonely > spare) return true;
    std::vector<uint64_t>& partners = mReachBits;
    partners.resize(mWords);
    // Members of a chain need partners outside it, one each. Four members sharing a single partner
    // leave at least 3 over; with no lonely tiles and 2 spare, the position is dead.
    for (size_t c = 0; c + mWords <= mChainBits.size(); c += mWords) {
        int32_t members = 0;
        std::fill(partners.begin(), partners.end(), 0);
        for (size_t w = 0; w < mWords; ++w) {
            for (uint64_t bits = mChainBits[c + w] & mPresentBits[w] & ~lone[w]; bits != 0; bits &= bits - 1) {
                const size_t i = w * 64 + static_cast<size_t>(__builtin_ctzll(bits));
                ++members;
                for (size_t v = 0; v < mWords; ++v) partners[v] |= mPartnerBits[i * mWords + v];
            }
        }
        if (members < 2) continue;
        int32_t reachable = 0;
        for (size_t w = 0; w < mWords; ++w) reachable += CountBits(partners[w] & mPresentBits[w]);
        if (lonely + members - reachable > spare) return true;
    }
    return false;
}

void DealPlanner::OrderUnplanned() {
    if (mUnplanned.size() < 2) return;
    // A plan with a branch limit may not have built the tables yet.
    LearnPairs();
    std::vector<int32_t> ordered, alone;
    std::vector<uint8_t> used(mUnplanned.size(), 0);
    // Takes the first partner found in the list, with no search for the best matching: if 3 can
    // pair with 9 and nothing else pairs, {3, 7, 9, 12} becomes {3, 9, 7, 12}.
    for (size_t i = 0; i < mUnplanned.size(); ++i) {
        if (used[i]) continue;
        const uint64_t* partners = &mPartnerBits[static_cast<size_t>(mFacedPlace[mUnplanned[i]]) * mWords];
        for (size_t j = i + 1; j < mUnplanned.size(); ++j)
            if (!used[j] && HasBit(partners, static_cast<size_t>(mFacedPlace[mUnplanned[j]]))) {
                used[i] = used[j] = 1;
                ordered.push_back(mUnplanned[i]);
                ordered.push_back(mUnplanned[j]);
                break;
            }
        if (!used[i]) alone.push_back(mUnplanned[i]);
    }
    ordered.insert(ordered.end(), alone.begin(), alone.end());
    mUnplanned = ordered;
}
