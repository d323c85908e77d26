// The order in which a deal lets the tiles on the board be taken: a list of steps, each a
// pair of tiles free together at that moment (or, where a game type takes some tiles alone,
// a single free tile), found by playing the board out on the layout's own grid. Special
// tiles leave alone as soon as they are free and get no step; those that must leave in a
// fixed order (the rainbow's colours) leave once they are free and next. The search backs
// up when the tiles left can no longer all be taken and stops after a bound on its work;
// the deal then gives each step its faces, so the board can be cleared by following the
// steps.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class Layout_t;

// How a tile on the board takes part in the deal.
enum DealRole : int32_t {
    kDealNone = 0,     // not on the board
    kDealFaced = 1,    // dealt a face; taken in a pair (or alone where the game type says)
    kDealSpecial = 2,  // keeps its face; leaves alone as soon as it is free
    kDealFixed = 3,    // keeps its face and never leaves
};

struct DealStep {
    int32_t a = -1;
    int32_t b = -1;  // -1: the tile leaves alone
};

class DealPlanner {
public:
    explicit DealPlanner(Layout_t& layout);

    // Plans `singles` one-tile steps and as many pair steps as the layout allows for the
    // tiles it deals (Layout_t::MaxDealPairs). Returns true when all of them were planned.
    // budget bounds the positions visited by one search; branches bounds the steps tried
    // from one position (0: all of them, which makes a failed search a proof); restarts is
    // how many fresh searches in a new random order may follow a failed one. The grid and
    // the tiles are as before when it returns.
    bool Plan(int32_t singles, int32_t budget, int32_t branches, int32_t restarts);
    // Whether the steps Plan would look for take every dealt tile: false when the layout's
    // pairing rule (Layout_t::MaxDealPairs) leaves some tile without a partner in any deal.
    bool StepsCanTakeEveryTile(int32_t singles) const;

    // The best plan found (all of it when Plan succeeded).
    std::vector<DealStep> mSteps;
    // The dealt tiles that no step takes, in index order.
    std::vector<int32_t> mUnplanned;
    // The faced tiles on the board, in index order.
    std::vector<int32_t> mFaced;
    // True when a search stopped at its bound: a failure then proves nothing.
    bool mBounded = false;

private:
    // The single and pair steps a plan looks for.
    void Wanted(int32_t singles, int32_t& wantSingles, int32_t& wantPairs) const;
    bool Search();
    void Take(int32_t tile);
    // The special tiles next in their order leave while the next one is free.
    void TakeOrdered();
    void Apply(const DealStep& step);
    void Undo(size_t trailMark);
    void Refresh(int32_t removed);
    uint64_t StateKey() const;

    Layout_t& mLayout;
    int32_t mCount = 0;
    std::vector<int32_t> mRole;
    std::vector<uint8_t> mFree;
    std::vector<uint8_t> mPresent;
    std::vector<int32_t> mHeight;                  // tiles below, a hint for the order
    std::vector<int32_t> mOrder;                   // a special tile's place in its order, or -1
    std::vector<int32_t> mOrdered;                 // the tiles that have such a place
    int32_t mNextOrder = 0;                        // the place next to leave
    std::vector<std::vector<int32_t>> mNeighbours;  // tiles whose freedom a tile may decide
    std::vector<int32_t> mTrail;                    // tiles taken, in order
    std::vector<DealStep> mPath;
    std::vector<uint64_t> mVisited;  // open-addressed set of positions seen
    size_t mVisitedCount = 0;
    uint64_t mKey = 0;
    int32_t mSinglesLeft = 0, mPairsLeft = 0;
    int32_t mWork = 0, mBudget = 0, mBranches = 0;
    bool mStopped = false;
};
