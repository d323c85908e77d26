// Decides exactly whether a dealt board can be cleared by the layout's own rules: a depth-
// first search over the pairs a player could take (two free ordinary tiles the layout's
// pair rule accepts; in solitaire also the card its foundation takes next), remembering
// every position already searched. Special tiles leave as soon as they are free (their
// bonuses change no face here). The board counts as cleared when no ordinary tile is left.
// Moves that cannot spoil anything are taken without trying the others: a playable card,
// a pair whose two tiles match nothing else, a face all of whose tiles are free and match
// each other (not in four rivers, where a pair also needs a line between its tiles). A
// position with a tile whose every partner lies over or under it is given up at once.
// Short searches in shuffled orders look for a way through first; a board none of them
// clears goes to the full search. It stops after the given time and says so; it never
// guesses.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "mahjong/Layout.h"
#include "mahjong/LayoutRivers.h"
#include "mahjong/LayoutSolitaire.h"

namespace layouttest {

enum class Solved { kClearable, kStuck, kGaveUp };

inline const char* ToString(Solved s) {
    return s == Solved::kClearable ? "clearable" : s == Solved::kStuck ? "stuck" : "gave up (time bound)";
}

class ExactSolver {
public:
    explicit ExactSolver(Layout_t& layout, double seconds = 5.0)
        : mLayout(layout),
          mCards(dynamic_cast<LayoutSolitare2_t*>(&layout)),
          mPaths(dynamic_cast<Layout4Rivers_t*>(&layout) != nullptr),
          mDeadline(std::chrono::steady_clock::now() + std::chrono::microseconds(static_cast<int64_t>(seconds * 1e6))),
          mCount(layout.mTileCount) {
        const size_t n = static_cast<size_t>(mCount);
        mPairTile.assign(n, 0);
        mMatch.assign(n, std::vector<uint8_t>(n, 0));
        mCovers.assign(n, std::vector<uint8_t>(n, 0));
        mHeight.assign(n, 0);
        mOnly.assign(n, -1);
        for (int32_t t = 0; t < mCount; ++t) mPairTile[t] = layout.IsOnBoard(t) && IsPairTile(t);
        for (int32_t a = 0; a < mCount; ++a)
            for (int32_t b = 0; b < mCount; ++b) {
                if (a == b || !layout.IsOnBoard(a) || !layout.IsOnBoard(b)) continue;
                const TileQuarter& qa = layout.First(a);
                const TileQuarter& qb = layout.First(b);
                // a lies over b: any higher layer, the footprints overlapping.
                if (qa.mLayer > qb.mLayer && std::abs(qa.mRow - qb.mRow) <= 1 && std::abs(qa.mCol - qb.mCol) <= 1) {
                    mCovers[a][b] = 1;
                    ++mHeight[a];
                }
                if (mPairTile[a] && mPairTile[b]) mMatch[a][b] = layout.FacesMatch(a, b, false) ? 1 : 0;
            }
    }

    // The board is left as it was. Short searches in shuffled orders come first (a way
    // through that one of them finds is an answer); then the full search decides.
    Solved Solve() {
        for (int dive = 0; dive < 16; ++dive) {
            mSeen.clear();
            mNoise = dive > 0;
            mNodeLimit = mNodes + 400;
            const bool found = Search();
            Restore();
            if (found) return Solved::kClearable;
            if (mGaveUp) return Solved::kGaveUp;
            mDived = false;
        }
        mSeen.clear();
        mNodeLimit = 0;
        mNoise = false;
        const Solved result = Search() ? Solved::kClearable : mGaveUp ? Solved::kGaveUp : Solved::kStuck;
        Restore();
        return result;
    }
    int64_t Positions() const { return static_cast<int64_t>(mSeen.size()); }

private:
    void Restore() {
        for (auto it = mTrail.rbegin(); it != mTrail.rend(); ++it) mLayout.SetTileOnGrid(*it, true);
        mTrail.clear();
    }
    // A fixed sequence of its own: the searches are the same on every run.
    uint32_t Next() {
        mRng ^= mRng << 13;
        mRng ^= mRng >> 7;
        mRng ^= mRng << 17;
        return static_cast<uint32_t>(mRng >> 32);
    }
    bool IsCard(int32_t t) const { return mCards && mCards->SuitOf(mLayout.First(t).mFace) != 0; }
    bool IsPairTile(int32_t t) const { return mLayout.KindOf(t) == kTileOrdinary && !IsCard(t); }
    void Take(int32_t t) {
        mLayout.SetTileOnGrid(t, false);
        mTrail.push_back(t);
    }
    void Back(size_t mark) {
        while (mTrail.size() > mark) {
            mLayout.SetTileOnGrid(mTrail.back(), true);
            mTrail.pop_back();
        }
    }
    // Special tiles and playable cards leave while any is free.
    void TakeForcedSingles() {
        for (bool again = true; again;) {
            again = false;
            for (int32_t t = 0; t < mCount; ++t) {
                if (mPairTile[t] || !mLayout.IsOnBoard(t) || !mLayout.IsTileFree(t)) continue;
                const bool special = mLayout.KindOf(t) != kTileOrdinary;
                const int32_t face = mLayout.First(t).mFace;
                if (special || (IsCard(t) && face == mCards->HighestCardOfSuit(mCards->SuitOf(face)))) {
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
        for (int32_t t : left) {
            if (!mPairTile[t]) continue;
            int32_t partners = 0, reachable = 0, only = -1;
            for (int32_t u : left)
                if (mMatch[t][u]) {
                    ++partners;
                    only = u;
                    if (!mCovers[u][t] && !mCovers[t][u]) ++reachable;
                }
            if (reachable == 0) return true;
            mOnly[t] = partners == 1 ? only : -1;
        }
        for (int32_t t : left) {
            const int32_t u = mPairTile[t] ? mOnly[t] : -1;
            if (u < t || mOnly[u] != t) continue;
            for (int32_t v : left) {
                const int32_t w = mPairTile[v] ? mOnly[v] : -1;
                if (w < v || mOnly[w] != v || v == t) continue;
                const bool over = mCovers[t][v] || mCovers[t][w] || mCovers[u][v] || mCovers[u][w];
                const bool under = mCovers[v][t] || mCovers[v][u] || mCovers[w][t] || mCovers[w][u];
                if (over && under) return true;
            }
        }
        return false;
    }

    bool Search() {
        if ((++mNodes & 63) == 0 && std::chrono::steady_clock::now() > mDeadline) mGaveUp = true;
        if (mNodeLimit > 0 && mNodes > mNodeLimit) mDived = true;
        if (mGaveUp || mDived) return false;
        const size_t mark = mTrail.size();
        TakeForcedSingles();
        std::vector<int32_t> left, free;
        std::string key((static_cast<size_t>(mCount) + 7) / 8, '\0');
        for (int32_t t = 0; t < mCount; ++t) {
            if (!mLayout.IsOnBoard(t)) continue;
            key[static_cast<size_t>(t / 8)] = static_cast<char>(key[static_cast<size_t>(t / 8)] | (1 << (t % 8)));
            if (mLayout.KindOf(t) != kTileOrdinary) continue;
            left.push_back(t);
            if (mPairTile[t] && mLayout.IsTileFree(t)) free.push_back(t);
        }
        if (left.empty()) return true;
        if (!mSeen.insert(key).second || IsDead(left)) {
            Back(mark);
            return false;
        }
        // Matching free tiles; the layout's own pair rule (a line between them in four
        // rivers) is asked only of the pairs tried.
        std::vector<std::pair<int32_t, int32_t>> pairs;
        for (size_t i = 0; i < free.size(); ++i)
            for (size_t j = i + 1; j < free.size(); ++j)
                if (mMatch[free[i]][free[j]]) pairs.emplace_back(free[i], free[j]);
        if (const auto safe = SafePair(pairs, left); safe.first >= 0) pairs = {safe};
        // Pairs over the most tiles first: taking tall stacks down early opens the board
        // (in the short searches, with a little noise).
        std::vector<std::pair<int32_t, std::pair<int32_t, int32_t>>> order;
        for (const auto& pair : pairs)
            order.push_back({-(4 * (mHeight[pair.first] + mHeight[pair.second]) +
                               (mNoise && mNodeLimit > 0 ? static_cast<int32_t>(Next() % 9) : 0)),
                             pair});
        std::stable_sort(order.begin(), order.end(),
                         [](const auto& x, const auto& y) { return x.first < y.first; });
        for (size_t k = 0; k < order.size(); ++k) pairs[k] = order[k].second;
        for (const auto& [a, b] : pairs) {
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

    // A pair that any way through would take anyway, or (-1, -1).
    std::pair<int32_t, int32_t> SafePair(const std::vector<std::pair<int32_t, int32_t>>& pairs,
                                         const std::vector<int32_t>& left) const {
        for (const auto& [a, b] : pairs) {
            if (mOnly[a] == b && mOnly[b] == a) {
                if (mLayout.CanPair(a, b)) return {a, b};
                continue;
            }
            if (mPaths) continue;
            // The whole family of a's face is free, matches nothing else and pairs within
            // itself: taking all of it now can only help.
            std::vector<int32_t> family = {a};
            bool whole = true;
            for (int32_t u : left)
                if (mMatch[a][u]) {
                    family.push_back(u);
                    whole = whole && mLayout.IsTileFree(u);
                }
            if (!whole || family.size() % 2 != 0) continue;
            for (int32_t u : family) {
                size_t within = 0, all = 0;
                for (int32_t v : family) within += mMatch[u][v];
                for (int32_t v : left) all += mMatch[u][v];
                if (within + 1 != family.size() || all != within) whole = false;
            }
            if (whole && mLayout.CanPair(a, b)) return {a, b};
        }
        return {-1, -1};
    }

    Layout_t& mLayout;
    LayoutSolitare2_t* mCards;
    bool mPaths;
    std::chrono::steady_clock::time_point mDeadline;
    int32_t mCount;
    std::vector<uint8_t> mPairTile;
    std::vector<std::vector<uint8_t>> mMatch;   // faces that pair
    std::vector<std::vector<uint8_t>> mCovers;  // [a][b]: a lies over b
    std::vector<int32_t> mHeight;               // tiles under a tile
    std::vector<int32_t> mOnly;                 // a tile's one partner left, or -1
    std::unordered_set<std::string> mSeen;
    std::vector<int32_t> mTrail;
    int64_t mNodes = 0;
    int64_t mNodeLimit = 0;  // a short search's end; 0 for the full search
    uint64_t mRng = 0x9E3779B97F4A7C15ull;
    bool mNoise = true;
    bool mDived = false;
    bool mGaveUp = false;
};

inline Solved SolveExactly(Layout_t& layout, double seconds = 5.0) { return ExactSolver(layout, seconds).Solve(); }

}  // namespace layouttest
