// A seeded random player over the board. It presses whatever a player can, at any frame
// and while the board's effects run: tiles free or not, the special tiles, right clicks,
// the hint, shuffle, undo and menu buttons, the game menu's continue, shuffle, replay and
// map, and the clock running out. It answers the popups and screens the board asks for as
// the window manager and the screens would. Every so often it lets the board settle and
// checks what no play may break:
// - the tiles counted are the tiles on the board, and the grid holds exactly them;
// - every tile on the board shows its picture;
// - the faces on the board still pair up (solitaire: the cards are those its foundations
//   wait for, each once);
// - the board a shuffle deals can be cleared (the exact search decides, on the deal as it
//   is made: tiles taken while the shuffle still spins may leave it stuck), unless no deal
//   of the tiles left could;
// - a level completes only in play (not once its clock has run out or it is lost) and only
//   once its layout is cleared, and a cleared layout completes it;
// - undoing everything (shuffles included) gives back the deal.
//
// Each game type plays its shipped layouts and one with special tiles put in. A few dozen
// seeds per game type run here; KM_RANDOM_PLAYER_SEEDS asks for another count and
// KM_RANDOM_PLAYER_FIRST for another first seed (tools/random-player.sh runs thousands),
// KM_RANDOM_PLAYER_TRACE=1 prints what the player did before a fault.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "../mahjong/ExactSolver.h"
#include "TestSupport.h"
#include "XmlFixture.h"
#include "board/BoardMahjong.h"
#include "board/BoardWindows.h"
#include "board/RechargeButton.h"
#include "core/Log.h"
#include "core/Random.h"
#include "mahjong/LayoutRainbow.h"
#include "mahjong/LayoutSolitaire.h"
#include "mahjong/MahjongSettings.h"
#include "mahjong/StageCatalog.h"
#include "mahjong/Tileset.h"
#include "progress/Rewards.h"
#include "progress/UserInfo.h"
#include "ui/Button.h"
#include "ui/WindowManager.h"

using namespace layouttest;

namespace {

constexpr float kFrame = 0.016f;

// The levels a game type plays: its shipped layouts, and one of them with four ordinary
// tiles of its top layer made special tiles (swap, change, remover, timer). Not in
// solitaire: the card tileset has no special faces, so special tiles would show a card.
struct GameType {
    int type;
    const char* name;
    std::vector<std::string> layouts;
    std::string withSpecials;
    const char* tileset;
    uint32_t seedsHere;  // seeds the suite plays: four rivers asks for a path per pair
};

const std::vector<GameType>& GameTypes() {
    static const std::vector<GameType> types = {
        {0, "usual", {"usual1.xml", "usual2.xml", "usual3.xml", "usual4.ini"}, "usual1.xml", "classic", 40},
        {4, "pairs", {"pairs1.xml", "pairs2.xml"}, "pairs1.xml", "classic", 40},
        {6, "rivers", {"rivers1.xml", "rivers2.xml"}, "rivers1.xml", "classic", 12},
        {9, "collectors", {"collectors1.xml", "collectors2.xml"}, "collectors1.xml", "classic", 40},
        {10, "solitaire", {"solitaire1.xml", "solitaire2.xml"}, "", "cards", 40},
        {11, "wall", {"wall1.xml", "wall2.xml"}, "wall1.xml", "classic", 40},
        {14, "rainbow", {"rainbow1.xml", "rainbow2.xml"}, "rainbow1.xml", "classic", 40},
    };
    return types;
}

// The random player plays every game type of the table.
TEST(RandomPlayerGameTypes, CoverEveryRowOfTheGameTypeTable) {
    for (const GameTypeRow& row : AllGameTypes())
        EXPECT_TRUE(std::any_of(GameTypes().begin(), GameTypes().end(), [&](const GameType& g) { return g.type == row.mCode; }))
            << "game type " << row.mCode << " (" << row.mNameTerm << ") has no entry in GameTypes()";
}

// The layout file with four ordinary tiles of its highest layers made special: on the
// great wall two of each side (so that the sides keep equal numbers of ordinary tiles once
// its reader has made the change and remover tiles ordinary again).
std::string WithSpecialTiles(const std::string& xml) {
    struct Entry {
        size_t at, length;
        int layer, row, col, kind, section;
    };
    std::vector<Entry> entries;
    for (size_t at = xml.find("i=\""); at != std::string::npos; at = xml.find("i=\"", at + 1)) {
        const size_t end = xml.find('"', at + 3);
        Entry e{at, end + 1 - at, 0, 0, 0, 0, 0};
        if (end != std::string::npos &&
            std::sscanf(xml.c_str() + at + 3, "%d;%d;%d;%d;%d", &e.layer, &e.row, &e.col, &e.kind, &e.section) == 5) {
            e.kind -= 1;
            entries.push_back(e);
        }
    }
    std::vector<size_t> order;
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].kind == kTileOrdinary) order.push_back(i);
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return entries[a].layer > entries[b].layer; });
    const bool sides = std::any_of(entries.begin(), entries.end(), [](const Entry& e) { return e.section == 2; });
    const int kinds[4] = {kTileSwap, kTileChange, kTileRemover, kTileTimer};
    std::vector<size_t> picked;
    for (int k = 0; k < 4; ++k) {
        const int section = k < 2 ? 1 : 2;
        for (size_t i : order) {
            if (std::find(picked.begin(), picked.end(), i) != picked.end()) continue;
            if (sides && entries[i].section != section) continue;
            // Spread out: not beside a tile picked already.
            bool near = false;
            for (size_t p : picked)
                near = near || (entries[p].layer == entries[i].layer && std::abs(entries[p].row - entries[i].row) <= 2 &&
                                std::abs(entries[p].col - entries[i].col) <= 4);
            if (near && order.size() > 16) continue;
            picked.push_back(i);
            entries[i].kind = kinds[k];
            break;
        }
    }
    std::string out = xml;
    for (size_t n = entries.size(); n-- > 0;) {
        const Entry& e = entries[n];
        const std::string text = "i=\"" + std::to_string(e.layer) + ";" + std::to_string(e.row) + ";" +
                                 std::to_string(e.col) + ";" + std::to_string(e.kind + 1) + ";" +
                                 std::to_string(e.section) + "\"";
        out.replace(e.at, e.length, text);
    }
    return out;
}

// The popups and screens the board asks for, noted so that the player answers them as the
// window manager and the screens would.
class RecordingWindows : public BoardWindows {
public:
    TMyWindow* MakeLevelNameWindow(TFlyWindowListener*, int32_t, int32_t, const std::string&) override {
        mLevelName = true;
        return nullptr;
    }
    TMyWindow* MakeLevelCompleteWindow(const LevelCompleteInfo&, TFlyWindowListener*, bool, bool) override {
        mLevelComplete = true;
        return nullptr;
    }
    TMyWindow* MakeGameMenu(TFlyWindowListener*, TGameMenuBoard*) override {
        mMenu = true;
        return nullptr;
    }
    TMyWindow* MakeHelpPage(TFlyWindowListener*, int32_t) override { return nullptr; }
    void ShowTip(int32_t, int32_t, int32_t, bool, bool) override {}
    void CloseTip(bool) override {}
    bool GoToMap() override {
        mLeftScreen = true;
        return true;
    }
    bool GoToMainMenu() override {
        mLeftScreen = true;
        return true;
    }
    bool mLevelName = false, mLevelComplete = false, mMenu = false, mLeftScreen = false;
};

class RandomPlayer : public BoardTraceListener, public TGameBaseListener {
public:
    RandomPlayer(const GameType& game, int levels, uint32_t seed) : mGame(game), mLevels(levels), mSeed(seed), mRng(seed) {}

    // Plays the seed's run; the faults found, one line each.
    std::vector<std::string> Play() {
        SRand(mSeed);
        UserProgress& progress = GetUserInfo()->GetCurrentProgress();
        progress = UserProgress();
        progress.mStage = 0;
        progress.mLevel = Pick(mLevels);
        progress.mHideNoMovesBox = true;
        for (bool& shown : progress.mTipShown) shown = true;  // no help page over the board
        TBaseMahjongSettings& preset = GetUserInfo()->GetMahjongSettings();
        preset.mHintRecharge = 1 + Pick(3);
        preset.mShuffleRecharge = 1 + Pick(3);
        preset.mShowBonusTime = Pick(2) == 0;
        preset.mUseTimer = false;
        gRewardConnector.ResetAll();
        SetBoardWindows(&mWindows);
        mBoard = std::make_unique<TBoardMahjong>();
        mBoard->SetTraceListener(this);
        mHost = new TMyWindow();
        mHost->mId = kBoardHostWindowId;
        mHost->SetRect(0, 0, 1360, 768);
        GetWindowManager()->PushWindow(mHost, true, 0);
        mBoard->mListener = this;
        EnterBoard();

        // Seeds that play on mostly take offered moves, so that levels get cleared too.
        const bool finisher = Pick(3) == 0;
        const int rounds = 6 + Pick(10);
        for (int round = 0; round < rounds && mFaults.empty(); ++round) {
            Burst(finisher);
            if (!Settle()) break;
            Check();
            if (mFaults.empty() && Pick(8) == 0) UndoEverything();
        }
        if (mFaults.empty() && Settle()) UndoEverything();

        mBoard->SetTraceListener(nullptr);
        mBoard->Hide();
        mBoard.reset();
        SetBoardWindows(nullptr);
        testsupport::DestroyWindowManagerAndTestWindows();
        return mFaults;
    }

private:
    int Pick(int n) { return n <= 1 ? 0 : static_cast<int>(mRng() % static_cast<uint32_t>(n)); }
    Layout_t* L() { return mBoard->GetCurrentLayout(); }
    void Fault(const std::string& what) {
        std::ostringstream line;
        line << mGame.name << " seed " << mSeed << ", level " << mBoard->GetLevelIndex() << ", action " << mActions
             << ": " << what;
        // KM_RANDOM_PLAYER_TRACE=1 adds what the player did, frame by frame.
        if (mTracing)
            for (const std::string& step : mSteps) line << "\n  " << step;
        mFaults.push_back(line.str());
    }
    void Note(const std::string& what) {
        if (mTracing) mSteps.push_back("frame " + std::to_string(mFrames) + ": " + what);
    }

    // --- the host: the board screen, entered and left as the screens do ---

    void EnterBoard() {
        UserProgress& progress = GetUserInfo()->GetCurrentProgress();
        progress.mStage = 0;
        if (progress.mLevel < 0 || progress.mLevel >= mLevels) progress.mLevel = 0;
        if (!mBoard->mShown) {
            mBoard->mShown = true;
            mBoard->Show();
        }
        mBoard->Start();
    }
    void LeaveBoard() {
        mBoard->mShown = false;
        mBoard->Hide();
    }
    void OnGameFinished(TGameBase*) override {
        UserProgress& progress = GetUserInfo()->GetCurrentProgress();
        progress.mLevel += 1;
        EnterBoard();
    }

    // --- what the board reports ---

    void OnTracePlayBegins() override { Note("play begins"); }
    void OnTraceShuffled() override {
        Note("shuffle dealt");
        CheckClearable(*L());
    }
    void OnTraceLevelCleared() override {
        Layout_t* layout = L();
        if (!GetUserInfo()->GetCurrentProgress().mLevelInProgress)
            Fault("the level completed after its clock ran out or it was lost");
        else if (mBoard->GetState() != kBoardPlaying || layout->mTileCount == 0 || !layout->IsCleared())
            Fault("the level completed in state " + std::to_string(mBoard->GetState()) + " with " +
                  std::to_string(layout->mRemainingTiles) + " of " + std::to_string(layout->mTileCount) + " tiles left");
    }

    void TakeDeal() {
        Layout_t* layout = L();
        mDealt.assign(static_cast<size_t>(layout->mTileCount), 0);
        mDealtOn.assign(static_cast<size_t>(layout->mTileCount), false);
        for (int32_t t = 0; t < layout->mTileCount; ++t) {
            mDealt[static_cast<size_t>(t)] = layout->First(t).mFace;
            mDealtOn[static_cast<size_t>(t)] = layout->IsOnBoard(t);
        }
    }

    // --- frames and the popups they bring ---

    void Frame() {
        ++mFrames;
        mBoard->Update(kFrame);
        // The host's children (the aid buttons recharging) stand while a popup is open.
        if (mBoard->mPauseCount == 0) GetWindowManager()->Update(kFrame);
        if (mMenuFrames > 0 && --mMenuFrames == 0) CloseMenu();
        Answer();
    }

    void Answer() {
        for (int guard = 0; guard < 8; ++guard) {
            if (mWindows.mLeftScreen) {
                mWindows.mLeftScreen = false;
                Note("screen left and entered again");
                LeaveBoard();
                EnterBoard();
            } else if (mWindows.mLevelName) {
                // The level-name popup: shown, a moment later closed by a click.
                mWindows.mLevelName = false;
                mBoard->OnFlyWindowShow(nullptr, kLevelNameWindowId);
                for (int i = Pick(4); i > 0; --i) mBoard->Update(kFrame);
                mBoard->OnFlyWindowClosed(nullptr, kLevelNameWindowId, 0);
                mBoard->OnFlyWindowHide(nullptr, kLevelNameWindowId);
                // The level is dealt as its name closes (before its tiles appear, when a
                // shuffle may come already): undoing everything goes back to this.
                TakeDeal();
            } else if (mWindows.mLevelComplete) {
                // The level-complete popup: replay, next level or main menu.
                mWindows.mLevelComplete = false;
                mBoard->OnFlyWindowShow(nullptr, kLevelCompleteWindowId);
                for (int i = Pick(4); i > 0; --i) mBoard->Update(kFrame);
                const int results[] = {1, 2, 3};
                const int result = results[Pick(3)];
                Note("level complete closed with " + std::to_string(result));
                mBoard->OnFlyWindowClosed(nullptr, kLevelCompleteWindowId, result);
                mBoard->OnFlyWindowHide(nullptr, kLevelCompleteWindowId);
            } else {
                return;
            }
        }
    }

    // The game menu: its button opens it over the paused board; some frames later it
    // closes with continue, a new tileset that asks for a shuffle, replay or the map.
    void OpenMenu() {
        Press(mBoard->mMenuButton);
        if (!mWindows.mMenu) return;
        Note("menu opened");
        mWindows.mMenu = false;
        mBoard->OnFlyWindowShow(nullptr, kGameMenuWindowId);
        mMenuFrames = 1 + Pick(30);
        mMenuChoice = Pick(10);
    }
    void CloseMenu() {
        int result = 4;
        if (mMenuChoice < 3) {
            mBoard->ShuffleForNewTileset();
        } else if (mMenuChoice < 5) {
            result = 5;
        } else if (mMenuChoice < 6) {
            result = 9;
        }
        const int level = mBoard->GetLevelIndex();
        Note("menu closed with " + std::to_string(result) + (mMenuChoice < 3 ? " after a new tileset" : ""));
        mBoard->OnFlyWindowClosed(nullptr, kGameMenuWindowId, result);
        mBoard->OnFlyWindowHide(nullptr, kGameMenuWindowId);
        if (result == 5 && mBoard->GetLevelIndex() != level)
            Fault("the menu's replay started level " + std::to_string(mBoard->GetLevelIndex()) + " instead of " +
                  std::to_string(level));
    }

    // --- the player's hands ---

    void Press(TMyButton* button) {
        if (!button || !button->mVisible || button->mDisabled || mMenuFrames > 0) return;
        Note("press button " + std::to_string(button->mId) +
             (button == mBoard->mHintButton ? " (hint)" : button == mBoard->mShuffleButton ? " (shuffle)" : ""));
        mBoard->OnButtonClick(kBoardHostWindowId, mHost, button->mId, button);
    }
    void ClickAt(int x, int y, int buttons = 1) {
        Note("click " + std::to_string(x) + "," + std::to_string(y) + (buttons == 2 ? " right" : ""));
        mBoard->OnMouseMove(MouseInfo{x, y, 0});
        mBoard->OnMouseUp(MouseInfo{x, y, buttons});
    }
    void ClickTile(int32_t tile) {
        Layout_t* layout = L();
        if (tile < 0 || tile >= layout->mTileCount) return;
        const TileQuarter& q = layout->First(tile);
        Note("at tile " + std::to_string(tile) + " kind " + std::to_string(q.mTileKind) + " face " +
             std::to_string(q.mFace) + (layout->IsOnBoard(tile) ? layout->IsTileFree(tile) ? " free" : " blocked" : " gone"));
        const int32_t* cell = gCellPositions[q.mLayer][q.mRow][q.mCol];
        ClickAt(cell[0] + 29 + Pick(21) - 10, cell[1] + 34 + Pick(21) - 10);
    }

    void Act(bool finisher) {
        if (mMenuFrames > 0) return;  // the open menu takes the pointer
        ++mActions;
        Layout_t* layout = L();
        const int roll = Pick(100);
        if (roll < (finisher ? 45 : 22)) {
            if (layout->mMoves.empty()) return;
            const LayoutMove move = layout->mMoves[static_cast<size_t>(Pick(static_cast<int>(layout->mMoves.size())))];
            ClickTile(move[0]);
            if (move.size() > 1 && move[1] >= 0) ClickTile(move[1]);
        } else if (roll < 50) {
            if (layout->mTileCount > 0) ClickTile(Pick(layout->mTileCount));
        } else if (roll < 60) {
            std::vector<int32_t> specials;
            for (int32_t t = 0; t < layout->mTileCount; ++t)
                if (layout->IsOnBoard(t) && layout->KindOf(t) != kTileOrdinary) specials.push_back(t);
            if (!specials.empty()) ClickTile(specials[static_cast<size_t>(Pick(static_cast<int>(specials.size())))]);
        } else if (roll < 63) {
            ClickAt(Pick(1360), Pick(768));
        } else if (roll < 71) {
            ClickAt(Pick(1360), Pick(768), 2);
        } else if (roll < 76) {
            Press(mBoard->mHintButton);
        } else if (roll < 83) {
            Press(mBoard->mShuffleButton);
        } else if (roll < 92) {
            Press(mBoard->mUndoButton);
        } else if (roll < 97) {
            if (mMenuFrames == 0) OpenMenu();
        } else if (roll < 99) {
            if (mMenuFrames == 0 && mBoard->GetState() == kBoardPlaying && !mBoard->mLevelDone) {
                Note("time runs out");
                mBoard->ForceTimeUp();
            }
        } else {
            if (mMenuFrames == 0 && mBoard->GetState() == kBoardPlaying && !mBoard->mLevelDone) {
                Note("the level is lost");
                mBoard->ForceLoss();
            }
        }
    }

    // A run of frames with actions at random frames among them.
    void Burst(bool finisher) {
        const int frames = 1 + Pick(90);
        const int chance = 5 + Pick(60);
        for (int f = 0; f < frames; ++f) {
            if (Pick(100) < chance) Act(finisher);
            Frame();
        }
    }

    bool Settled() {
        Layout_t* layout = L();
        return mBoard->GetState() == kBoardPlaying && !mBoard->mLevelDone && mMenuFrames == 0 &&
               GetUserInfo()->GetCurrentProgress().mLevelInProgress &&
               mBoard->mPauseCount == 0 && mBoard->mBoardEffects.IsEmpty() && !layout->mBonusInFlight &&
               layout->mShuffleMode == 0 && !mBoard->mUndoPending && !mBoard->mShufflePending;
    }
    // Frames without action until the board is at rest in play (level ends and starts
    // are answered on the way).
    bool Settle() {
        for (int f = 0; f < 4000; ++f) {
            if (Settled()) return true;
            Frame();
        }
        Fault("the board did not come to rest (state " + std::to_string(mBoard->GetState()) + ")");
        return false;
    }

    // --- the checks ---

    void Check() {
        Note("settled: checks");
        Layout_t* layout = L();
        CheckCounts(*layout);
        CheckPictures(*layout);
        CheckFaces(*layout);
        if (layout->IsCleared()) Fault("a cleared layout did not complete the level");
    }

    void CheckCounts(Layout_t& layout) {
        int32_t on = 0, playable = 0;
        for (int32_t t = 0; t < layout.mTileCount; ++t) {
            if (!layout.IsOnBoard(t)) continue;
            ++on;
            const int32_t kind = layout.KindOf(t);
            if (kind == kTileOrdinary || kind == kTileGoal || kind == kTileGoalToBe) ++playable;
        }
        if (on != layout.mRemainingTiles || playable != layout.mRemainingPlayable)
            Fault("tiles counted " + std::to_string(layout.mRemainingTiles) + "/" +
                  std::to_string(layout.mRemainingPlayable) + ", on the board " + std::to_string(on) + "/" +
                  std::to_string(playable));
        // The grid is covered exactly under the tiles on the board.
        std::vector<int8_t> covered(kLayoutLayers * kLayoutRows * kLayoutCols, -1);
        for (int32_t t = 0; t < layout.mTileCount; ++t)
            if (layout.IsOnBoard(t))
                for (const TileQuarter& q : layout.mTileSlots[t].q)
                    covered[static_cast<size_t>((q.mLayer * kLayoutRows + q.mRow) * kLayoutCols + q.mCol)] = 1;
        for (int32_t l = 0; l < kLayoutLayers; ++l)
            for (int32_t r = 0; r < kLayoutRows; ++r)
                for (int32_t c = 0; c < kLayoutCols; ++c)
                    if ((layout.mGrid[l][r][c] != -1) != (covered[static_cast<size_t>((l * kLayoutRows + r) * kLayoutCols + c)] == 1)) {
                        Fault("grid cell " + std::to_string(l) + "," + std::to_string(r) + "," + std::to_string(c) +
                              " disagrees with the tiles on the board");
                        return;
                    }
    }

    void CheckPictures(Layout_t& layout) {
        for (int32_t t = 0; t < layout.mTileCount; ++t)
            if (layout.IsOnBoard(t) && (!layout.First(t).mTileImage || !layout.First(t).mTileImage->IsVisible())) {
                Fault("tile " + std::to_string(t) + " is on the board without its picture");
                return;
            }
    }

    // The faces on the board still pair up: equal faces (or one matching group) an even
    // number of times; in logical pairs as many of each odd face as of the one above it; in
    // solitaire the cards each suit's foundation waits for, each once.
    void CheckFaces(Layout_t& layout) {
        if (mGame.type == 9) return;  // collected one at a time
        const Tileset* tileset = layout.GetTileset();
        auto* cards = dynamic_cast<LayoutSolitare2_t*>(&layout);
        std::map<int32_t, int32_t> classes, logical, cardsOn;
        for (int32_t t = 0; t < layout.mTileCount; ++t) {
            if (!layout.IsOnBoard(t)) continue;
            const int32_t kind = layout.KindOf(t);
            if (kind != kTileOrdinary && kind != kTileGoal) continue;
            const int32_t face = layout.First(t).mFace;
            if (cards && cards->SuitOf(face) != 0) {
                ++cardsOn[face];
            } else if (mGame.type == 4 && kind == kTileOrdinary) {
                ++logical[face];
            } else {
                const TileInfo* info =
                    tileset && face >= 1 && face - 1 < kFirstSpecialEntry ? tileset->GetEntry(face - 1) : nullptr;
                const int32_t group = info ? info->mGroup : 0;
                ++classes[group == 1 || group == 2 ? -group : face];
            }
        }
        for (const auto& [key, count] : classes)
            if (count % 2 != 0) return Fault("face " + std::to_string(key) + " is left " + std::to_string(count) + " times");
        for (const auto& [face, count] : logical) {
            const int32_t partner = face % 2 != 0 ? face + 1 : face - 1;
            const auto it = logical.find(partner);
            if (it == logical.end() || it->second != count)
                return Fault("logical face " + std::to_string(face) + " is left " + std::to_string(count) +
                             " times, its partner " + std::to_string(it == logical.end() ? 0 : it->second));
        }
        if (!cards) return;
        for (int32_t s = 0; s < kSolitaireSuits; ++s) {
            const int32_t shown = cards->Foundation(s).mFace;
            for (int32_t card = kSolitaireSuitSize * s + 1; card < kSolitaireSuitSize * (s + 1); ++card) {
                const int32_t want = shown != -1 && card < shown ? 1 : 0;
                const auto it = cardsOn.find(card);
                const int32_t have = it == cardsOn.end() ? 0 : it->second;
                if (have != want)
                    return Fault("card " + std::to_string(card) + " is on the board " + std::to_string(have) +
                                 " times while its foundation shows " + std::to_string(shown));
            }
        }
    }

    void CheckClearable(Layout_t& layout) {
        if (mGame.type == 9) return;  // the exact search plays pairs, not collectors
        // A layout with goal tiles is won when they go, whatever ordinary tiles stay; the
        // exact search asks for every ordinary tile.
        for (int32_t t = 0; t < layout.mTileCount; ++t)
            if (layout.KindOf(t) == kTileGoal) return;
        const Solved solved = SolveExactly(layout, 3.0);
        if (solved == Solved::kStuck && !layout.IsBeyondShuffle())
            Fault(std::string("a shuffle dealt a board that cannot be cleared (") + ToString(solved) + ")");
    }

    // The undo button until nothing is left to undo: the deal comes back.
    void UndoEverything() {
        Note("undo everything");
        if (mTracing)
            for (const UndoStep& step : L()->mUndoSteps) {
                std::string text = "step:";
                for (const UndoRecord& r : step)
                    text += " " + std::to_string(r.mTile) + "/" + std::to_string(r.mFace) + "/" + std::to_string(r.mAction) +
                            (L()->IsOnBoard(r.mTile) ? "(on, " + std::to_string(L()->First(r.mTile).mFace) + ")" : "");
                Note(text);
            }
        for (int guard = 0; guard < 2000 && !L()->mUndoSteps.empty(); ++guard) {
            Press(mBoard->mUndoButton);
            Frame();
            if (!Settled() && !Settle()) return;
        }
        Layout_t* layout = L();
        if (!layout->mUndoSteps.empty() || mBoard->GetState() != kBoardPlaying) return;
        for (int32_t t = 0; t < layout->mTileCount && t < static_cast<int32_t>(mDealt.size()); ++t) {
            if (layout->IsOnBoard(t) != mDealtOn[static_cast<size_t>(t)] ||
                (layout->IsOnBoard(t) && layout->First(t).mFace != mDealt[static_cast<size_t>(t)])) {
                Fault("undoing everything left tile " + std::to_string(t) + (layout->IsOnBoard(t) ? " on" : " off") +
                      " the board with face " + std::to_string(layout->First(t).mFace) + ", dealt " +
                      std::to_string(mDealt[static_cast<size_t>(t)]));
                return;
            }
        }
        CheckCounts(*layout);
        CheckPictures(*layout);
        CheckFaces(*layout);
    }

    const GameType& mGame;
    int mLevels;
    uint32_t mSeed;
    std::mt19937 mRng;
    RecordingWindows mWindows;
    std::unique_ptr<TBoardMahjong> mBoard;
    TMyWindow* mHost = nullptr;
    std::vector<int32_t> mDealt;
    std::vector<bool> mDealtOn;
    int mMenuFrames = 0, mMenuChoice = 0;
    long mActions = 0;
    long mFrames = 0;
    const bool mTracing = std::getenv("KM_RANDOM_PLAYER_TRACE") != nullptr;
    std::vector<std::string> mSteps;
    std::vector<std::string> mFaults;
};

// The game type's levels in a work folder of their own: the shipped tilesets and layouts,
// the layout with special tiles, and a stage list of them.
class RandomPlayerTest : public ::testing::TestWithParam<GameType> {
protected:
    void SetUp() override {
        testsupport::UseGameIdentity();
        DestroyLog();
        const std::string assets = testsupport::SourceDir() + "/assets/";
        for (const char* name : {"tilesets.xml", "classic.xml", "jade.xml", "cards.xml"})
            work.Write(std::string("assets/tilesets/") + name, testsupport::ReadFile(assets + "tilesets/" + name));
        const GameType& game = GetParam();
        std::string levels;
        for (const std::string& file : game.layouts) {
            work.Write("assets/layouts/" + file, testsupport::ReadFile(assets + "layouts/" + file));
            levels += "<level filename=\"" + file + "\" laytype=\"" + std::to_string(game.type) + "\"/>";
        }
        if (!game.withSpecials.empty()) {
            work.Write("assets/layouts/specials.xml",
                       WithSpecialTiles(testsupport::ReadFile(assets + "layouts/" + game.withSpecials)));
            levels += "<level filename=\"specials.xml\" laytype=\"" + std::to_string(game.type) + "\"/>";
        }
        mLevels = static_cast<int>(game.layouts.size()) + (game.withSpecials.empty() ? 0 : 1);
        gTilesetCatalog.Clear();
        LoadTilesets("tilesets/tilesets.xml");
        gStageCatalog.Clear();
        const std::string stages = "<stages folder=\"layouts/\"><stage>" + levels + "</stage><tilesets gametype=\"" +
                                   std::to_string(game.type) + "\" tilesets=\"" + game.tileset + "\"/></stages>";
        testsupport::XmlElement element(stages.c_str());
        ParseStagesElement(element.get());
        ASSERT_EQ(gStageCatalog.LevelCount(0), mLevels);
    }
    void TearDown() override {
        gStageCatalog.Clear();
        gTilesetCatalog.Clear();
    }

    // Plays the seeds; every fault found is reported with its seed.
    void PlaySeeds(const std::vector<uint32_t>& seeds) {
        for (uint32_t seed : seeds) {
            RandomPlayer player(GetParam(), mLevels, seed);
            for (const std::string& fault : player.Play()) ADD_FAILURE() << fault;
        }
    }

    testsupport::ScopedWorkDir work;
    int mLevels = 0;
};

void PrintTo(const GameType& game, std::ostream* out) { *out << game.name; }

uint32_t EnvNumber(const char* name, uint32_t fallback) {
    const char* text = std::getenv(name);
    return text && std::atoi(text) > 0 ? static_cast<uint32_t>(std::atoi(text)) : fallback;
}

}  // namespace

TEST_P(RandomPlayerTest, NothingPlayedBreaksTheBoard) {
    const uint32_t first = EnvNumber("KM_RANDOM_PLAYER_FIRST", 1);
    const uint32_t count = EnvNumber("KM_RANDOM_PLAYER_SEEDS", GetParam().seedsHere);
    std::vector<uint32_t> seeds;
    for (uint32_t s = first; s < first + count; ++s) seeds.push_back(s);
    PlaySeeds(seeds);
}

namespace {

// The seeds that found faults, played whatever seeds the run above plays; each line says
// what its seed found.
const struct {
    const char* type;
    uint32_t seed;
} kSeedsThatFoundFaults[] = {
    // A right click while a swap or remover flew, then a pair: the bonus's undo step was
    // emptied, the swap or remover tile never came back by undo.
    {"usual", 13}, {"usual", 20}, {"pairs", 36}, {"rivers", 7}, {"wall", 7}, {"rainbow", 10},
    // A shuffle pressed while a remover flew: its bolts took freshly dealt tiles.
    {"pairs", 29},
    // A swap or remover used while a shuffle ran: the shuffle dealt before it landed.
    {"usual", 37}, {"rivers", 6}, {"wall", 35},
    // A swap or change, a shuffle, then undo: the undo gave back faces from before the
    // shuffle to tiles it had dealt new ones, and left faces unpaired (undoing everything
    // did not give back the deal).
    {"usual", 26}, {"pairs", 22}, {"rainbow", 29}, {"wall", 20},
    // A replay while a shuffle ran: the emptied layout's shuffle ended, and the board took
    // the empty layout for a cleared one and completed the level while it was starting.
    {"usual", 1},
    // A replay while a swap flew: the two swapped tiles' pictures stayed hidden in the
    // level that followed.
    {"usual", 23},
    // The clock ran out (or the level was lost) and the last pairs were taken while that
    // caption stood: the level completed as well.
    {"usual", 150}, {"pairs", 109}, {"wall", 70},
    // Pairs taken, or the new deal undone, while the shuffle still spun: the board was
    // judged once at rest, and what the player did after the deal had left it stuck.
    {"pairs", 809}, {"pairs", 1046}, {"solitaire", 1179}, {"rainbow", 224}, {"rainbow", 517}, {"rainbow", 857},
};

std::vector<GameType> GameTypesWithKeptSeeds() {
    std::vector<GameType> types;
    for (const GameType& game : GameTypes())
        for (const auto& kept : kSeedsThatFoundFaults)
            if (std::string(kept.type) == game.name) {
                types.push_back(game);
                break;
            }
    return types;
}

class SeedsThatFoundFaults : public RandomPlayerTest {};

std::string GameTypeName(const ::testing::TestParamInfo<GameType>& info) { return info.param.name; }

}  // namespace

TEST_P(SeedsThatFoundFaults, StayClean) {
    std::vector<uint32_t> seeds;
    for (const auto& kept : kSeedsThatFoundFaults)
        if (std::string(kept.type) == GetParam().name) seeds.push_back(kept.seed);
    PlaySeeds(seeds);
}

INSTANTIATE_TEST_SUITE_P(EveryGameType, RandomPlayerTest, ::testing::ValuesIn(GameTypes()), GameTypeName);
INSTANTIATE_TEST_SUITE_P(GameTypes, SeedsThatFoundFaults, ::testing::ValuesIn(GameTypesWithKeptSeeds()), GameTypeName);
