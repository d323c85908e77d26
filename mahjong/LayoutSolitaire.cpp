/*
 * Runs a game that mixes single cards, played downwards suit by suit, with pairs of ordinary
 * tiles. The foundations double as the record of progress: BuildCardPool reads from them which
 * cards are still to come, while RefillFoundations and RebuildFoundations work them out from the
 * cards on the board. ComputeMoves and OnPointerUp both rely on CanPlayOnFoundation, so the moves
 * offered and the clicks accepted follow one rule. When tiles leave, OnPairRemoved empties the
 * foundation that was played on and refills it. Deal has to build its pool before it clears the
 * foundations.
 */
#include "mahjong/LayoutSolitaire.h"

#include <algorithm>

#include "core/Log.h"
#include "core/Random.h"
#include "mahjong/DealPlanner.h"
#include "mahjong/Tileset.h"

namespace {
constexpr float kFoundationFade = 0.02f;
}

LayoutSolitare2_t::LayoutSolitare2_t() {
    mExtrasKind = 2;
    // The number of slots must agree with kSolitaireSuits, as the slots are indexed by suit
    // throughout.
    PlaceExtraSlots({{596.0f, 725.0f}, {671.0f, 725.0f}, {746.0f, 725.0f}, {820.0f, 725.0f}});
}

bool LayoutSolitare2_t::HasCardTileset() const {
    const Tileset* tileset = GetTileset();
    return tileset && tileset->GetEntryCount() > kSolitaireCardEntries;
}

bool LayoutSolitare2_t::CheckTileset(const std::string& path) const {
    if (HasCardTileset()) return true;
    const Tileset* tileset = GetTileset();
    GetLog()->Write("solitaire layout %s needs a tileset of %d cards and further tiles; the tileset has %d entries",
                    path.c_str(), kSolitaireCardEntries, tileset ? tileset->GetEntryCount() : 0);
    return false;
}

// The tileset is tested first, so on a refusal the base loader does not run at all.
bool LayoutSolitare2_t::LoadIni(const std::string& path) { return CheckTileset(path) && Layout_t::LoadIni(path); }

bool LayoutSolitare2_t::LoadXml(const std::string& path) { return CheckTileset(path) && Layout_t::LoadXml(path); }

// The suit is the tileset's group number, not computed from the face. A group outside 1 to 4
// counts as no suit, which keeps the result usable as a foundation number plus one.
int32_t LayoutSolitare2_t::SuitOf(int32_t face) const {
    if (face < 1 || face > kSolitaireCardEntries) return 0;
    const TileInfo* info = EntryOfFace(face);
    return info && info->mGroup >= 1 && info->mGroup <= kSolitaireSuits ? info->mGroup : 0;
}

// Gives 0 when the suit has no card left on the board; the callers add 1 and take a result below 2
// as "nothing to show".
int32_t LayoutSolitare2_t::HighestCardOfSuit(int32_t suit) const {
    int32_t highest = 0;
    for (int32_t i = 0; i < mTileCount; ++i)
        if (IsOnBoard(i) && KindOf(i) == kTileOrdinary && SuitOf(First(i).mFace) == suit)
            highest = std::max(highest, First(i).mFace);
    return highest;
}

// While all foundations are empty this accepts any face that passes the first test, ordinary ones
// included, so callers must check SuitOf themselves.
bool LayoutSolitare2_t::CanPlayOnFoundation(int32_t tile) const {
    if (!HoldsOrdinaryOrGoalFace(tile)) return false;
    const int32_t face = First(tile).mFace;
    bool allEmpty = true;
    for (const TileQuarter& foundation : mExtraSlots) {
        if (foundation.mFace == -1) continue;
        allEmpty = false;
        // The suit test matters at the borders: 14 is one below 15, yet the two belong to
        // different suits.
        if (foundation.mFace - face == 1 && SuitOf(face) != 0 && SuitOf(foundation.mFace) == SuitOf(face))
            return true;
    }
    return allEmpty;
}

// Touches empty slots only. After 13 is played, the highest card left in suit 1 is 12, so its
// foundation fades in showing 13; once the suit is used up the slot stays empty.
void LayoutSolitare2_t::RefillFoundations() {
    for (int32_t i = 0; i < kSolitaireSuits; ++i) {
        TileQuarter& foundation = Foundation(i);
        if (foundation.mFace != -1) continue;
        const int32_t face = HighestCardOfSuit(i + 1) + 1;
        if (face < 2) continue;
        ShowFaceInSlot(foundation, face);
        foundation.mSlotAnim.Start(0.0f, 1.0f, kFoundationFade);
    }
    ComputeMoves();
}

// Recomputes occupied slots too, because an undone card can be higher than the foundation allows
// for. With 12 taken back the slot still shows 12 and must go back to 13, which RefillFoundations
// would skip. The slots appear at once, without a fade.
void LayoutSolitare2_t::RebuildFoundations() {
    for (int32_t i = 0; i < kSolitaireSuits; ++i) {
        TileQuarter& foundation = Foundation(i);
        EmptySlot(foundation);
        const int32_t face = HighestCardOfSuit(i + 1) + 1;
        if (face >= 2) ShowFaceInSlot(foundation, face);
        foundation.mSlotAnim.Set(1.0f);
    }
    ComputeMoves();
}

void LayoutSolitare2_t::RefreshExtras() {
    for (TileQuarter& foundation : mExtraSlots) EmptySlot(foundation);
}

// The markers make BuildCardPool deal full suits of 13 cards; an empty slot would count as a
// finished suit.
void LayoutSolitare2_t::ResetPlayState() {
    Layout_t::ResetPlayState();
    for (int32_t i = 0; i < kSolitaireSuits; ++i) {
        EmptySlot(Foundation(i));
        ShowFaceInSlot(Foundation(i), MarkerFace(i));
    }
}

// With facesGiven the arguments are faces, otherwise tile indices, which are range-checked before
// use.
bool LayoutSolitare2_t::FacesMatch(int32_t a, int32_t b, bool facesGiven) const {
    if (facesGiven) return a == b;
    if (a < 0 || a >= kLayoutSlots || b < 0 || b >= kLayoutSlots) return false;
    return First(a).mFace == First(b).mFace;
}


bool LayoutSolitare2_t::CanPair(int32_t a, int32_t b) const {
    if (a < 0 || a >= kLayoutSlots || b < 0 || b >= kLayoutSlots) return false;
    return SuitOf(First(a).mFace) == 0 && SuitOf(First(b).mFace) == 0 && Layout_t::CanPair(a, b);
}

void LayoutSolitare2_t::ComputeMoves() {
    Layout_t::ComputeMoves();
    // Two cards of one face (a change bonus can make them) are no pair either.
    mMoves.erase(std::remove_if(mMoves.begin(), mMoves.end(),
                                [this](const LayoutMove& move) { return SuitOf(First(move[0]).mFace) != 0; }),
                 mMoves.end());
    // Only cards are played alone: an ordinary face offered as a one-tile move could never
    // be taken by a click.
    for (int32_t i = 0; i < mTileCount; ++i) {
        const int32_t kind = KindOf(i);
        // SuitOf comes before CanPlayOnFoundation because the latter lets ordinary faces through
        // when all slots are empty. A second index of -1 marks a move of one tile.
        if (IsOnBoard(i) && (kind == kTileOrdinary || kind == kTileGoal) && SuitOf(First(i).mFace) != 0 &&
            IsTileFree(i) && CanPlayOnFoundation(i))
            mMoves.push_back(LayoutMove{i, -1});
    }
    // The card moves were appended behind the pairs; shuffling mixes the two kinds.
    RandomShuffle(mMoves);
}

bool LayoutSolitare2_t::OnPointerUp() {
    if (mBonusMode == kBonusNone && mHovered >= 0 && SuitOf(First(mHovered).mFace) != 0 &&
        CanPlayOnFoundation(mHovered) && IsTileFree(mHovered)) {
        // Drops any earlier pick, so that no other tile is still selected when the card is
        // removed.
        mSelected = -1;
        RemoveSelectedPair();
        return true;
    }
    // Two picked tiles go on to the usual rule, whose pair test refuses cards.
    return Layout_t::OnPointerUp();
}

// Relies on the played card being off the board already: if HighestCardOfSuit still found it, the
// foundation would come back with the same face instead of one lower.
void LayoutSolitare2_t::OnPairRemoved(int32_t second, int32_t) {
    if (second >= 0 && second < kLayoutSlots) {
        const int32_t played = First(second).mFace;
        for (TileQuarter& foundation : mExtraSlots)
            if (foundation.mFace == played + 1) {
                EmptySlot(foundation);
                // RefillFoundations restarts this as a fade-in when the suit has cards left, so
                // the fade-out is seen only for a finished suit.
                foundation.mSlotAnim.Start(1.0f, 0.0f, kFoundationFade);
                break;
            }
    }
    RefillFoundations();
}

void LayoutSolitare2_t::Undo() {
    Layout_t::Undo();
    RebuildFoundations();
}

void LayoutSolitare2_t::UpdateExtras(float dt) { StepSlotFades(dt); }

void LayoutSolitare2_t::DrawExtras() {
    int32_t markers[kSolitaireSuits];
    for (int32_t i = 0; i < kSolitaireSuits; ++i) markers[i] = MarkerFace(i);
    DrawSlots(markers);
}

// With untouched foundations the pool starts 13, 27, 41, 55, 12, 26 and holds 52 cards. A
// foundation showing 10 leaves cards 9 to 1, and an empty one (-1) leaves none.
void LayoutSolitare2_t::BuildCardPool(std::vector<int32_t>& pool, int32_t& cardCount) const {
    pool.clear();
    std::vector<int32_t> suits[kSolitaireSuits];
    for (int32_t s = 0; s < kSolitaireSuits; ++s) {
        const int32_t lowest = kSolitaireSuitSize * s + 1;
        // A foundation never shows more than its marker; the clamp keeps the cards in the suit.
        const int32_t top = std::min(mExtraSlots[s].mFace - 1, MarkerFace(s) - 1);
        for (int32_t card = top; card >= lowest; --card) suits[s].push_back(card);
    }
    // Round k takes the k-th highest card of each suit that still has one; the first round that
    // adds nothing ends the loop.
    for (size_t k = 0;; ++k) {
        bool any = false;
        for (const auto& suit : suits)
            if (k < suit.size()) {
                pool.push_back(suit[k]);
                any = true;
            }
        if (!any) break;
    }
    cardCount = static_cast<int32_t>(pool.size());
    const Tileset* tileset = GetTileset();
    const int32_t entries = tileset ? tileset->GetEntryCount() : 0;
    for (int32_t face = kSolitaireCardEntries + 1; face <= entries; ++face) pool.push_back(face);
}

int32_t LayoutSolitare2_t::DealSingles() const {
    std::vector<int32_t> pool;
    int32_t cardCount = 0;
    BuildCardPool(pool, cardCount);
    return cardCount;
}

// The cards go to the tiles the plan takes alone, in plan order and so the highest first:
// each card comes free before the one below it is needed. Every card of the pool is dealt
// (to the tiles the plan could not take when it falls short), the other tiles get the
// non-card faces in pairs.
void LayoutSolitare2_t::Deal(bool retry) {
    // Besides refusing a bad tileset, this guarantees at least one ordinary face, without which
    // the modulo in nextPairFace would divide by zero.
    if (!CheckTileset(mLayoutName)) return;
    BeginDeal(true);

    std::vector<int32_t> pool;
    int32_t cardCount = 0;
    BuildCardPool(pool, cardCount);
    const size_t ordinaryFaces = pool.size() - static_cast<size_t>(cardCount);

    DealByPlan(retry, cardCount, [&](const DealPlanner& planner) {
        size_t nextCard = 0, j = 0;
        // Cycles through the ordinary faces behind the cards. The counter j runs on into the
        // leftover tiles, so with three such faces the pairs get 57, 58, 59, 57 and so on.
        auto nextPairFace = [&]() { return pool[static_cast<size_t>(cardCount) + j++ % ordinaryFaces]; };
        for (const DealStep& step : planner.mSteps) {
            if (step.b < 0) {
                SetTileFace(step.a, pool[nextCard++]);
                continue;
            }
            const int32_t face = nextPairFace();
            SetTileFace(step.a, face);
            SetTileFace(step.b, face);
        }
        std::vector<int32_t> rest;
        for (int32_t tile : planner.mUnplanned) {
            if (nextCard < static_cast<size_t>(cardCount))
                SetTileFace(tile, pool[nextCard++]);
            else
                rest.push_back(tile);
        }
        // With an odd number of leftover tiles the last one gets a face on its own, hence the
        // bounds check.
        for (size_t k = 0; k < rest.size(); k += 2) {
            const int32_t face = nextPairFace();
            SetTileFace(rest[k], face);
            if (k + 1 < rest.size()) SetTileFace(rest[k + 1], face);
        }
    });
    RefreshSpecialFaces();
    // Clearing all slots makes RefillFoundations compute each one afresh from the cards just
    // dealt.
    RefreshExtras();
    RefillFoundations();
    ComputeMoves();
}
