#include "ExactSolver.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "mahjong/Layout.h"
#include "mahjong/LayoutRainbow.h"
#include "mahjong/LayoutSolitaire.h"
#include "mahjong/LayoutWall.h"

namespace layouttest {

namespace {

class ExactSolver {
public:
    explicit ExactSolver(Layout_t& layout, double seconds = 5.0)
        : mLayout(layout),
          mCards(dynamic_cast<LayoutSolitare2_t*>(&layout)),
          mRainbow(dynamic_cast<LayoutRainbow_t*>(&layout)),
          mDeadline(std::chrono::steady_clock::now() + std::chrono::microseconds(static_cast<int64_t>(seconds * 1e6))),
          mCount(std::max(0, std::min(layout.mTileCount, kLayoutSlots))) {
        const size_t n = static_cast<size_t>(mCount);
        mOn.assign(n, 0);
        mFree.assign(n, 0);
        mPairTile.assign(n, 0);
        mOrdinary.assign(n, 0);
        mMustGo.assign(n, 0);
        mHeight.assign(n, 0);
        mOnly.assign(n, -1);
        mFreeStamp.assign(n, 0);
        mFamilyStamp.assign(n, 0);
        mPartners.assign(n, {});
        mNeighbours.assign(n, {});
        mAbove.assign(n, std::vector<uint8_t>(n, 0));
        mKey.assign((n + 7) / 8, '\0');
        const bool wall = dynamic_cast<LayoutGreatWall_t*>(&layout) != nullptr;
        for (int32_t t = 0; t < mCount; ++t) {
            if (!layout.IsOnBoard(t)) continue;
            mOn[t] = 1;
            mKey[static_cast<size_t>(t / 8)] = static_cast<char>(mKey[static_cast<size_t>(t / 8)] | (1 << (t % 8)));
            mFree[t] = layout.IsTileFree(t) ? 1 : 0;
            // The great wall's own tiles (section 0) are never picked: they stay, whatever
            // their kind, and hold their neighbours as long as the board stands.
            const bool stays = wall && layout.First(t).mSection == 0;
            mOrdinary[t] = !stays && layout.KindOf(t) == kTileOrdinary;
            mMustGo[t] = mOrdinary[t] || (mRainbow && LayoutRainbow_t::IsRainbowKind(layout.KindOf(t)));
            mLeft += mMustGo[t];
            mPairTile[t] = mOrdinary[t] && !IsCard(t);
            if (!mPairTile[t] && !stays) mSingles.push_back(t);
        }
        for (int32_t a = 0; a < mCount; ++a)
            for (int32_t b = 0; b < mCount; ++b) {
                if (a == b || !mOn[a] || !mOn[b]) continue;
                const TileQuarter& qa = layout.First(a);
                const TileQuarter& qb = layout.First(b);
                const int32_t dr = std::abs(qa.mRow - qb.mRow), dc = std::abs(qa.mCol - qb.mCol);
                // a lies over b: any higher layer, the footprints overlapping.
                if (qa.mLayer > qb.mLayer && dr <= 1 && dc <= 1) mAbove[a][b] = 1;
                // a may decide b's freedom: b lies under it or beside it on its layer.
                if (qb.mLayer <= qa.mLayer && dr <= 1 && dc <= 3) mNeighbours[a].push_back(b);
                if (mPairTile[a] && mPairTile[b] && layout.FacesMatch(a, b, false)) mPartners[a].push_back(b);
            }
        // Rows: tiles side by side on one layer and one row. Under a rule that holds a tile
        // with both neighbours of its row, the tiles left of a row always lie next to each
        // other; a rule whose sides do not count (four rivers, or any other that frees such
        // a tile) gets no rows.
        mRun.assign(n, -1);
        mRunPos.assign(n, 0);
        if (RowMiddlesAreHeld()) {
            int32_t runs = 0;
            for (int32_t t = 0; t < mCount; ++t) {
                if (!mOn[t] || mRun[t] >= 0) continue;
                const TileQuarter& q = layout.First(t);
                int32_t start = t;
                for (int32_t left = -1;; start = left) {
                    left = FindTile(q.mLayer, q.mRow, layout.First(start).mCol - 2);
                    if (left < 0) break;
                }
                for (int32_t at = start, pos = 0; at >= 0; at = FindTile(q.mLayer, q.mRow, layout.First(at).mCol + 2)) {
                    mRun[at] = runs;
                    mRunPos[at] = pos++;
                }
                ++runs;
            }
        }
        // Lying over is passed on: a tile over one that lies over a third must go before
        // the third can come free.
        for (int32_t k = 0; k < mCount; ++k)
            for (int32_t a = 0; a < mCount; ++a)
                if (mAbove[a][k])
                    for (int32_t b = 0; b < mCount; ++b)
                        if (mAbove[k][b]) mAbove[a][b] = 1;
        for (int32_t a = 0; a < mCount; ++a) mHeight[a] = static_cast<int32_t>(std::count(mAbove[a].begin(), mAbove[a].end(), 1));
        // Chains of pair tiles each over the next: from every pair tile down, each time to
        // the nearest pair tile under the last one.
        std::set<std::vector<int32_t>> chains;
        for (int32_t t = 0; t < mCount; ++t) {
            if (!mPairTile[t]) continue;
            std::vector<int32_t> chain{t};
            for (int32_t at = t;;) {
                int32_t next = -1;
                for (int32_t u = 0; u < mCount; ++u)
                    if (mPairTile[u] && mAbove[at][u] && (next < 0 || layout.First(u).mLayer > layout.First(next).mLayer))
                        next = u;
                if (next < 0) break;
                chain.push_back(next);
                at = next;
            }
            if (chain.size() >= 2) chains.insert(chain);
        }
        mChains.assign(chains.begin(), chains.end());
        mReachStamp.assign(n, 0);
        // The card each foundation takes next: the one below the card it shows (none when it
        // shows none), or any suit's highest card while every foundation is empty.
        if (mCards) {
            bool allEmpty = true;
            for (int32_t s = 0; s < kSolitaireSuits; ++s) allEmpty = allEmpty && mCards->Foundation(s).mFace == -1;
            for (int32_t s = 0; s < kSolitaireSuits; ++s) {
                const int32_t shown = mCards->Foundation(s).mFace;
                mNextCard[s] = allEmpty ? mCards->HighestCardOfSuit(s + 1) : shown == -1 ? 0 : shown - 1;
            }
        }
        if (mRainbow) mNextColour = mRainbow->NextColourKind();
    }

    // The board is left as it was. Short searches in shuffled orders come first (a way
    // through that one of them finds is an answer); then the full search decides.
    Solved Solve() {
        for (int dive = 0; dive < 64; ++dive) {
            mSeen.clear();
            mNoise = dive > 0;
            mNodeLimit = mNodes + 400;
            const bool found = Search();
            Back(0);
            if (found) return Solved::kClearable;
            if (mGaveUp) return Solved::kGaveUp;
            mDived = false;
        }
        mSeen.clear();
        mNodeLimit = 0;
        mNoise = false;
        const Solved result = Search() ? Solved::kClearable : mGaveUp ? Solved::kGaveUp : Solved::kStuck;
        Back(0);
        return result;
    }
    int64_t Positions() const { return static_cast<int64_t>(mSeen.size()); }

private:
    // Asks the layout's own IsTileFree whether a tile with both neighbours of its row is
    // held: on each layer, with every tile above it lifted off, no such tile may be free.
    bool RowMiddlesAreHeld() {
        bool held = true;
        for (int32_t layer = 0; layer < kLayoutLayers && held; ++layer) {
            std::vector<int32_t> lifted;
            for (int32_t t = 0; t < mCount; ++t)
                if (mOn[t] && mLayout.First(t).mLayer > layer) {
                    mLayout.SetTileOnGrid(t, false);
                    lifted.push_back(t);
                }
            for (int32_t t = 0; t < mCount && held; ++t) {
                if (!mOn[t]) continue;
                const TileQuarter& q = mLayout.First(t);
                if (q.mLayer == layer && FindTile(layer, q.mRow, q.mCol - 2) >= 0 &&
                    FindTile(layer, q.mRow, q.mCol + 2) >= 0 && mLayout.IsTileFree(t))
                    held = false;
            }
            for (int32_t t : lifted) mLayout.SetTileOnGrid(t, true);
        }
        return held;
    }
    int32_t FindTile(int32_t layer, int32_t row, int32_t col) const {
        for (int32_t t = 0; t < mCount; ++t) {
            if (!mOn[t]) continue;
            const TileQuarter& q = mLayout.First(t);
            if (q.mLayer == layer && q.mRow == row && q.mCol == col) return t;
        }
        return -1;
    }
    // A fixed sequence of its own: the searches are the same on every run.
    uint32_t Next() {
        mRng ^= mRng << 13;
        mRng ^= mRng >> 7;
        mRng ^= mRng << 17;
        return static_cast<uint32_t>(mRng >> 32);
    }
    bool IsCard(int32_t t) const { return mCards && mOrdinary[t] && mCards->SuitOf(mLayout.First(t).mFace) != 0; }
    void Flip(int32_t t) {
        mKey[static_cast<size_t>(t / 8)] = static_cast<char>(mKey[static_cast<size_t>(t / 8)] ^ (1 << (t % 8)));
    }
    void Take(int32_t t) {
        mLayout.SetTileOnGrid(t, false);
        mOn[t] = 0;
        mLeft -= mMustGo[t];
        if (IsCard(t)) --mNextCard[mCards->SuitOf(mLayout.First(t).mFace) - 1];
        if (IsColour(t)) ++mNextColour;
        Flip(t);
        mTrail.push_back(t);
        for (int32_t u : mNeighbours[t])
            if (mOn[u]) mFree[u] = mLayout.IsTileFree(u) ? 1 : 0;
    }
    void Back(size_t mark) {
        while (mTrail.size() > mark) {
            const int32_t t = mTrail.back();
            mTrail.pop_back();
            mLayout.SetTileOnGrid(t, true);
            mOn[t] = 1;
            mLeft += mMustGo[t];
            if (IsCard(t)) ++mNextCard[mCards->SuitOf(mLayout.First(t).mFace) - 1];
            if (IsColour(t)) --mNextColour;
            Flip(t);
            mFree[t] = mLayout.IsTileFree(t) ? 1 : 0;
            for (int32_t u : mNeighbours[t])
                if (mOn[u]) mFree[u] = mLayout.IsTileFree(u) ? 1 : 0;
        }
    }
    bool IsColour(int32_t t) const { return mRainbow && LayoutRainbow_t::IsRainbowKind(mLayout.KindOf(t)); }
    // Special tiles (the rainbow colours in the bar's order) and playable cards leave while
    // any is free.
    void TakeForcedSingles() {
        for (bool again = true; again;) {
            again = false;
            for (int32_t t : mSingles) {
                if (!mOn[t] || !mFree[t]) continue;
                const int32_t face = mLayout.First(t).mFace;
                const bool goes = IsColour(t)     ? mLayout.KindOf(t) == mNextColour
                                  : !mOrdinary[t] ? true
                                                  : face == mNextCard[mCards->SuitOf(face) - 1];
                if (goes) {
                    Take(t);
                    again = true;
                }
            }
        }
    }
    // Dead positions: a tile whose every partner lies over it or under it can never be
    // taken; nor can two pairs whose tiles match nothing else when each pair has a tile
    // lying over a tile of the other.
    bool IsDead(const std::vector<int32_t>& left) {
        std::vector<int32_t>& lone = mLonePairs;
        lone.clear();
        for (int32_t t : left) {
            int32_t partners = 0, reachable = 0, only = -1;
            for (int32_t u : mPartners[t])
                if (mOn[u]) {
                    ++partners;
                    only = u;
                    if (!mAbove[u][t] && !mAbove[t][u]) ++reachable;
                }
            if (reachable == 0) return true;
            mOnly[t] = partners == 1 ? only : -1;
        }
        // No two tiles of a chain are ever free together: each needs a partner of its own
        // among the tiles beside the chain.
        for (const std::vector<int32_t>& chain : mChains) {
            int32_t members = 0, reachable = 0;
            ++mStamp;
            for (int32_t t : chain)
                if (mOn[t]) {
                    ++members;
                    mReachStamp[t] = mStamp;
                }
            if (members < 2) continue;
            for (int32_t t : chain) {
                if (!mOn[t]) continue;
                for (int32_t u : mPartners[t])
                    if (mOn[u] && mReachStamp[u] != mStamp && !mAbove[u][t] && !mAbove[t][u]) {
                        mReachStamp[u] = mStamp;
                        ++reachable;
                    }
            }
            if (reachable < members) return true;
        }
        for (int32_t t : left)
            if (mOnly[t] > t && mOnly[mOnly[t]] == t) lone.push_back(t);
        // A pair whose tiles match nothing else leaves together: when a tile of one such pair
        // lies over a tile of another, or in the row of another's two tiles but outside
        // them, the first pair must go before the second. A ring of such pairs never goes.
        const size_t k = lone.size();
        if (k < 2) return false;
        mBefore.assign(k * k, 0);
        for (size_t i = 0; i < k; ++i)
            for (size_t j = 0; j < k; ++j)
                if (i != j) mBefore[i * k + j] = MustGoBefore(lone[i], lone[j]) ? 1 : 0;
        mRing.assign(k, 0);
        for (size_t i = 0; i < k; ++i)
            if (mRing[i] == 0 && HasRing(i, k)) return true;
        return false;
    }

    // The pair of tile p must leave before the pair of tile q can.
    bool MustGoBefore(int32_t p, int32_t q) const {
        const int32_t pp = mOnly[p], qq = mOnly[q];
        if (mAbove[p][q] || mAbove[p][qq] || mAbove[pp][q] || mAbove[pp][qq]) return true;
        if (mRun[q] < 0 || mRun[q] != mRun[qq]) return false;
        const int32_t lo = std::min(mRunPos[q], mRunPos[qq]), hi = std::max(mRunPos[q], mRunPos[qq]);
        for (int32_t x : {p, pp})
            if (mRun[x] == mRun[q] && (mRunPos[x] < lo || mRunPos[x] > hi)) return true;
        return false;
    }
    // Depth-first walk of the must-go-before links: true when it comes back on its path.
    bool HasRing(size_t i, size_t k) {
        mRing[i] = 1;
        for (size_t j = 0; j < k; ++j) {
            if (!mBefore[i * k + j]) continue;
            if (mRing[j] == 1 || (mRing[j] == 0 && HasRing(j, k))) return true;
        }
        mRing[i] = 2;
        return false;
    }

    bool Search() {
        if ((++mNodes & 63) == 0 && std::chrono::steady_clock::now() > mDeadline) mGaveUp = true;
        if (mNodeLimit > 0 && mNodes > mNodeLimit) mDived = true;
        if (mGaveUp || mDived) return false;
        const size_t mark = mTrail.size();
        TakeForcedSingles();
        if (mLeft == 0) return true;
        std::vector<int32_t> left, free;
        for (int32_t t = 0; t < mCount; ++t) {
            if (!mOn[t] || !mPairTile[t]) continue;
            left.push_back(t);
            if (mFree[t]) free.push_back(t);
        }
        if (!mSeen.insert(mKey).second || IsDead(left)) {
            Back(mark);
            return false;
        }
        // Matching free tiles; the layout's own pair rule (a line between them in four
        // rivers) is asked only of the pairs tried.
        std::vector<std::pair<int32_t, int32_t>> pairs;
        if (const auto safe = SafePair(free); safe.first >= 0) {
            pairs = {safe};
        } else {
            for (int32_t a : free)
                for (int32_t b : mPartners[a])
                    if (b > a && mOn[b] && mFree[b]) pairs.emplace_back(a, b);
        }
        // Pairs over the most tiles first: taking tall stacks down early opens the board
        // (in the short searches, with some noise: a board a few of them miss, another
        // order often clears at once).
        std::vector<std::pair<int32_t, std::pair<int32_t, int32_t>>> order;
        for (const auto& pair : pairs)
            order.push_back({-(4 * (mHeight[pair.first] + mHeight[pair.second]) +
                               (mNoise && mNodeLimit > 0 ? static_cast<int32_t>(Next() % 40) : 0)),
                             pair});
        std::stable_sort(order.begin(), order.end(),
                         [](const auto& x, const auto& y) { return x.first < y.first; });
        for (const auto& entry : order) {
            const auto [a, b] = entry.second;
            if (!mLayout.CanPair(a, b)) continue;
            const size_t before = mTrail.size();
            Take(a);
            Take(b);
            if (Search()) return true;
            Back(before);
            if (mGaveUp || mDived) break;
        }
        Back(mark);
        return false;
    }

    // A pair of a family that is all free and can all be taken now, or (-1, -1).
    std::pair<int32_t, int32_t> SafePair(const std::vector<int32_t>& free) {
        ++mStamp;
        for (int32_t t : free) mFreeStamp[t] = mStamp;
        std::vector<int32_t> family;
        for (int32_t t : free) {
            if (mFamilyStamp[t] == mStamp) continue;
            family.assign(1, t);
            mFamilyStamp[t] = mStamp;
            bool whole = true;
            for (size_t k = 0; k < family.size(); ++k)
                for (int32_t u : mPartners[family[k]])
                    if (mOn[u] && mFamilyStamp[u] != mStamp) {
                        mFamilyStamp[u] = mStamp;
                        family.push_back(u);
                        whole = whole && mFreeStamp[u] == mStamp;
                    }
            if (!whole || family.size() % 2 != 0 || family.size() > 12) continue;
            std::pair<int32_t, int32_t> first{-1, -1};
            if (TakesAllInPairs(family, first)) return first;
        }
        return {-1, -1};
    }
    // True when the tiles can all be taken in pairs now; first is then one of those pairs.
    bool TakesAllInPairs(std::vector<int32_t> tiles, std::pair<int32_t, int32_t>& first) const {
        if (tiles.empty()) return true;
        const int32_t a = tiles.back();
        tiles.pop_back();
        for (size_t k = 0; k < tiles.size(); ++k) {
            const int32_t b = tiles[k];
            if (std::find(mPartners[a].begin(), mPartners[a].end(), b) == mPartners[a].end() ||
                !mLayout.CanPair(a, b))
                continue;
            std::vector<int32_t> rest = tiles;
            rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(k));
            std::pair<int32_t, int32_t> ignored;
            if (TakesAllInPairs(rest, ignored)) {
                first = {a, b};
                return true;
            }
        }
        return false;
    }

    Layout_t& mLayout;
    LayoutSolitare2_t* mCards;
    LayoutRainbow_t* mRainbow;
    std::chrono::steady_clock::time_point mDeadline;
    int32_t mCount;
    std::vector<uint8_t> mOn;                    // on the board in the position searched
    std::vector<uint8_t> mFree;                  // the layout's free test, kept up to date
    std::vector<uint8_t> mPairTile;              // taken in pairs
    std::vector<uint8_t> mOrdinary;              // ordinary tiles
    std::vector<uint8_t> mMustGo;                // count for the cleared test
    std::vector<int32_t> mSingles;               // taken alone: special tiles and cards
    std::vector<std::vector<int32_t>> mPartners;  // pair tiles whose faces match
    std::vector<std::vector<int32_t>> mNeighbours;  // tiles whose freedom a tile may decide
    std::vector<std::vector<uint8_t>> mAbove;    // [a][b]: a lies over b or over a tile over b
    std::vector<int32_t> mHeight;                // tiles a tile lies over
    std::vector<int32_t> mOnly;                  // a tile's one partner left, or -1
    std::vector<int32_t> mLonePairs;             // one tile of each pair matching nothing else
    std::vector<uint8_t> mBefore, mRing;
    std::vector<int32_t> mRun, mRunPos;          // row of tiles side by side, place in it
    std::vector<uint32_t> mFreeStamp, mFamilyStamp;  // marks of the current position
    std::vector<std::vector<int32_t>> mChains;     // pair tiles each lying over the next
    std::vector<uint32_t> mReachStamp;             // marks of a chain and its partners
    uint32_t mStamp = 0;
    int32_t mLeft = 0;                           // tiles left that must go
    int32_t mNextCard[kSolitaireSuits] = {};     // the card each foundation takes next
    int32_t mNextColour = 0;                     // the kind of the rainbow colour next
    std::string mKey;  // one bit a tile on the board
    std::unordered_set<std::string> mSeen;
    std::vector<int32_t> mTrail;
    int64_t mNodes = 0;
    int64_t mNodeLimit = 0;  // a short search's end; 0 for the full search
    uint64_t mRng = 0x9E3779B97F4A7C15ull;
    bool mNoise = true;
    bool mDived = false;
    bool mGaveUp = false;
};

}  // namespace

Solved SolveExactly(Layout_t& layout, double seconds) { return ExactSolver(layout, seconds).Solve(); }

}  // namespace layouttest
