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

// What a search for a plan came to.
enum class PlanOutcome : int32_t {
    kPlanned,     // every wanted step was planned
    kImpossible,  // no order takes them all: no deal of faces can clear the board
    kGaveUp,      // the search stopped at its bound before it knew
};

// The deal's searches, in the order they run until one ends it (Layout_t::PlanDeal):
// quick ones try a few steps from each position, full ones try them all.
enum class DealSearch : int32_t {
    kQuick,      // the first quick searches
    kFull,       // a full search within a bound that grows with the board
    kMoreQuick,  // more quick searches
    kLastFull,   // a full search within a far larger bound
};

// What the deal's searches came to, and which of them ended it.
struct DealPlanRecord {
    PlanOutcome mOutcome = PlanOutcome::kPlanned;
    DealSearch mSearch = DealSearch::kQuick;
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
    //
    // A search that tries every step also gives up positions that cannot be finished (see
    // IsDead), which it learns from the layout's hooks asked on the open board: for every
    // two dealt tiles, whether the rule lets them pair (CanDealPair) once every other tile
    // that can leave has left. The pruning counts on the rule never forbidding, after more
    // tiles left, a pair it allowed before.
    bool Plan(int32_t singles, int32_t budget, int32_t branches, int32_t restarts);
    // Whether the steps Plan would look for take every dealt tile: false when the layout's
    // pairing rule (Layout_t::MaxDealPairs) leaves some tile without a partner in any deal.
    bool StepsCanTakeEveryTile(int32_t singles) const;

    // The best plan found (all of it when Plan succeeded).
    std::vector<DealStep> mSteps;
    // The dealt tiles that no step takes: first, two by two, tiles the rule could let pair
    // (asked on the open board, as IsDead does), then the others in index order.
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
    // Whether the position with that key has been searched from.
    bool Seen(uint64_t key) const;
    // The dealt tiles' bit sets the dead-position test reads: which tiles lie over which
    // (through any tiles between), which two could ever pair, and chains of tiles each
    // lying over the next. Made once, when a full search or the pairing of unplanned tiles
    // first needs them; the grid and the tiles must be as the planner found them.
    void LearnPairs();
    // True when the tiles left cannot give the steps still wanted: more of them must stay
    // without a partner than the steps leave over. A tile with no partner left stays
    // without one; so do, of a chain of tiles each over the next (no two of which are ever
    // free together), all but as many as the other tiles they could pair with.
    bool IsDead();
    // Whether the rule could ever pair a and b: both free on the board with only them and
    // the tiles that never leave, and CanDealPair (either way round) there. The tiles that
    // can leave must be off the grid.
    bool CouldPairOnOpenBoard(int32_t a, int32_t b);
    // Takes every tile that can leave off the grid (open) or puts it back.
    void SetOpenBoard(bool open);
    // Puts mUnplanned in the order its comment gives.
    void OrderUnplanned();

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

    // Bit sets over the dealt tiles, each mWords words, a tile's bit its place in mFaced.
    bool mPairsLearnt = false;
    size_t mWords = 0;
    std::vector<int32_t> mFacedPlace;   // a tile's place in mFaced, or -1
    std::vector<uint64_t> mPresentBits;  // dealt tiles on the board in the position judged
    std::vector<uint64_t> mPartnerBits;  // per dealt tile: the tiles it could ever pair with
    std::vector<uint64_t> mChainBits;    // per chain: its tiles
    std::vector<uint64_t> mLoneBits, mReachBits;  // IsDead's scratch
};
