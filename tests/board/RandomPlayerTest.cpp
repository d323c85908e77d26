// A seeded random player over the board. It presses whatever a player can, at any frame
// and while the board's effects run, every click going through the window manager as the
// frame loop sends it: tiles free or not (now and then the same tile twice at once, a
// double click), the special tiles, right clicks, the hint, shuffle, undo and menu buttons
// of the HUD, the game menu's continue, tile-set change (as the level's tile-set rule
// asks: a new picture for every tile, or a shuffle), replay, map and main menu, the game
// window losing the focus (the pause cover), and the clock running out (timed play runs
// its clock down; untimed play takes the developer key). The no-moves notice, the help
// pages and the tip bubbles come up as the board opens them, and the player closes them
// with their own buttons. It answers the other popups and screens the board asks for as
// the window manager and the screens would. Every so often it lets the board settle and
// checks what no play may break, each check worked out from the board itself, not from
// the board's own counts:
// - the tiles on the grid (each tile index found there, on exactly its four cells) are the
//   tiles counted as left, and the playable ones among them;
// - every tile on the board shows its picture, the one its face has in the tile set in use;
// - the faces on the board still pair up (on the great wall each face class as often on
//   one side as on the other, on levels without a swap tile; solitaire: the cards are those its foundations wait for,
//   each once; collectors: ordinary faces only, and each collector shows its face's
//   picture);
// - a level's first deal can be cleared, every tile of it (the exact search decides);
// - the board a shuffle deals can be cleared (the exact search decides, on the deal as it
//   is made: tiles taken while the shuffle still spins may leave it stuck), unless the
//   deal's own search proved that no deal of the tiles left could; a search of either that
//   runs out of time is a fault too;
// - a level completes only in play (not once its clock has run out or it is lost) and only
//   once its layout is cleared, and a cleared layout completes it;
// - undoing everything (shuffles included) gives back the deal;
// - a change gives the first pick's face to every tile alike the second pick's (a whole
//   flower or season group) and to no other, a remover takes every ordinary tile alike the
//   picked one;
// - every pair (or single tile) the game let the player take is one the rule of its game
//   type lets go, worked out again from the board as the player saw it when the click went
//   in (PairRules.h): free tiles, faces that belong together, the four rivers' line of at
//   most three segments, the collectors' faces and the cards played from the top down;
// - the player's own books (PlayerBooks.h) of every statistic the rewards read, of the level
//   score (ScoreBooks.h: pairs, quick pairs since the last deal, completed collectors, the
//   aids' costs) and of each level end's input (the way it ended, hints and shuffles taken,
//   the counters' credits) agree with the game's when the board rests, when a level's
//   outcome is recorded (its stars, score and the rewards granted) and with what the
//   level-complete popup shows (the score it counts to, the stars its pixels light); a
//   decided level takes no second end, by any developer key or Finish, pressed now and then.
//
// Each game type plays its shipped layouts, under the shipped tile-set rule of its game
// type, and one layout with special tiles put in; and, apart (MadeUpLayouts), two small
// boards of its own in shapes the shipped ones do not take. A few dozen
// seeds per game type run here; KM_RANDOM_PLAYER_SEEDS asks for another count and
// KM_RANDOM_PLAYER_FIRST for another first seed (tools/random-player.sh runs thousands),
// KM_RANDOM_PLAYER_TRACE=1 prints what the player did before a fault.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <SDL.h>
#include <tinyxml.h>

#include "../mahjong/LayoutFixture.h"
#include "ExactSolver.h"
#include "ImageFixtures.h"
#include "PairRules.h"
#include "PlayerBooks.h"
#include "SoftwareCanvas.h"
#include "TestSupport.h"
#include "XmlFixture.h"
#include "board/BoardMahjong.h"
#include "board/BoardWindows.h"
#include "board/EffectBonusTime.h"
#include "board/RechargeButton.h"
#include "core/AppState.h"
#include "core/InputEvent.h"
#include "core/Log.h"
#include "core/Random.h"
#include "core/Settings.h"
#include "mahjong/DealPlanner.h"
#include "mahjong/LayoutRainbow.h"
#include "mahjong/LayoutSolitaire.h"
#include "mahjong/MahjongSettings.h"
#include "mahjong/GameTypes.h"
#include "mahjong/StageCatalog.h"
#include "mahjong/Tileset.h"
#include "progress/Rewards.h"
#include "progress/UserInfo.h"
#include "screens/LevelCompleteWindow.h"
#include "screens/PauseWindow.h"
#include "screens/ScreenBoardWindows.h"
#include "screens/TipWindow.h"
#include "ui/Button.h"
#include "ui/FlyWindow.h"
#include "ui/SimpleTextImage.h"
#include "ui/UIBaseBox.h"
#include "ui/UIInfoHolder.h"
#include "ui/WindowManager.h"
#include "tools/player/ProfileFlips.h"

using namespace layouttest;

namespace {

constexpr float kFrame = 0.016f;
// The level-complete popup's star pictures, as the tests write them: gold over gray.
constexpr testsupport::Rgba kGoldStar{250, 200, 40, 255}, kGrayStar{90, 90, 90, 255};

// The levels a game type plays: its shipped layouts, and one of them with six ordinary
// tiles of its top layers made special tiles (swap, change, remover, timer, and a second
// change and remover that nothing covers), picked in pairs the rule lets pair. Not in solitaire: the card tileset has no
// special faces, so special tiles would show a card.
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
        {4, "pairs", {"pairs1.xml", "pairs2.xml"}, "pairs1.xml", "halves", 40},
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

// Whether the game type's rule could ever let two dealt tiles pair, asked as the deal's
// planner asks it: both on an open board (no other tile that leaves), both free there, and
// CanDealPair either way round.
bool CouldDealPair(Layout_t& rules, int32_t a, int32_t b) {
    std::vector<int32_t> lifted;
    for (int32_t t = 0; t < rules.mTileCount; ++t) {
        const int32_t role = rules.DealRoleOf(t);
        if (t != a && t != b && (role == kDealFaced || role == kDealSpecial)) {
            rules.SetTileOnGrid(t, false);
            lifted.push_back(t);
        }
    }
    const bool could = rules.IsTileFree(a) && rules.IsTileFree(b) && (rules.CanDealPair(a, b) || rules.CanDealPair(b, a));
    for (int32_t t : lifted) rules.SetTileOnGrid(t, true);
    return could;
}

// The layout file with six ordinary tiles of its highest layers made special, in three
// pairs the game type's rule lets pair (CouldDealPair): the swap and the timer, a change and
// a remover, and a second change and remover. Each pair takes out of the deal two tiles
// that could have been dealt as partners, so that under a rule that limits which tiles pair
// (the great wall's sides, or any other) the ordinary tiles left still pair up; on the
// great wall, whose reader makes change and remover tiles ordinary again, the same holds.
// The first four may lie on one another; the second change and remover lie under no tile,
// so that a change and a remover are there to be used from the start. rules holds the
// layout read from xml by the game type's own rule class. Returns "" when six tiles that
// pair so cannot be found.
std::string WithSpecialTiles(const std::string& xml, Layout_t& rules) {
    struct Entry {
        size_t at, length;
        int layer, row, col, kind, section;
        int32_t tile;
    };
    std::vector<Entry> entries;
    for (size_t at = xml.find("i=\""); at != std::string::npos; at = xml.find("i=\"", at + 1)) {
        const size_t end = xml.find('"', at + 3);
        Entry e{at, end + 1 - at, 0, 0, 0, 0, 0, -1};
        if (end != std::string::npos &&
            std::sscanf(xml.c_str() + at + 3, "%d;%d;%d;%d;%d", &e.layer, &e.row, &e.col, &e.kind, &e.section) == 5) {
            e.kind -= 1;
            e.tile = rules.FindTileAt(e.layer, e.row, e.col);
            entries.push_back(e);
        }
    }
    std::vector<size_t> order;
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].kind == kTileOrdinary && entries[i].tile >= 0 && rules.DealRoleOf(entries[i].tile) == kDealFaced)
            order.push_back(i);
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return entries[a].layer > entries[b].layer; });
    const int kinds[6] = {kTileSwap, kTileChange, kTileRemover, kTileTimer, kTileChange, kTileRemover};
    // The pick each one pairs with: the swap with the timer, each change with its remover.
    const int partnerOf[6] = {3, 2, 1, 0, 5, 4};
    auto covered = [&entries](size_t i) {
        for (const Entry& e : entries)
            if (e.layer > entries[i].layer && std::abs(e.row - entries[i].row) <= 1 && std::abs(e.col - entries[i].col) <= 1)
                return true;
        return false;
    };
    std::vector<size_t> picked;
    auto taken = [&picked](size_t i) { return std::find(picked.begin(), picked.end(), i) != picked.end(); };
    // Whether tile i may take the k-th pick: spread out (not beside a tile picked already),
    // uncovered for the last two.
    auto fits = [&](int k, size_t i) {
        if (taken(i) || (k >= 4 && covered(i))) return false;
        bool near = false;
        for (size_t p : picked)
            near = near || (entries[p].layer == entries[i].layer && std::abs(entries[p].row - entries[i].row) <= 2 &&
                            std::abs(entries[p].col - entries[i].col) <= 4);
        return !near || order.size() <= 16;
    };
    for (int k = 0; k < 6; ++k) {
        const int partner = partnerOf[k];
        bool found = false;
        for (size_t i : order) {
            if (!fits(k, i)) continue;
            if (partner < k) {
                // The second of its pair: one the first could be dealt as a partner of.
                if (!CouldDealPair(rules, entries[picked[static_cast<size_t>(partner)]].tile, entries[i].tile)) continue;
            } else {
                // The first of its pair: only a tile that some tile still free to take the
                // second pick could pair with.
                picked.push_back(i);
                bool partnered = false;
                for (size_t j : order)
                    if (j != i && fits(partner, j) && CouldDealPair(rules, entries[i].tile, entries[j].tile)) {
                        partnered = true;
                        break;
                    }
                picked.pop_back();
                if (!partnered) continue;
            }
            picked.push_back(i);
            entries[i].kind = kinds[k];
            found = true;
            break;
        }
        if (!found) return "";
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
    // The screens' level-complete popup is made and read for what it says, run apart until it
    // has counted the score and shown its stars, its stars judged by its pixels, then let go:
    // the player answers it itself.
    TMyWindow* MakeLevelCompleteWindow(const LevelCompleteInfo& info, TFlyWindowListener*, bool next,
                                       bool reward) override {
        mLevelComplete = true;
        mNextEnabled = next;
        // Run apart, it reports to no one.
        auto* popup = mScreens ? dynamic_cast<TLevelCompleteWindow*>(
                                     mScreens->MakeLevelCompleteWindow(info, nullptr, next, reward))
                               : nullptr;
        if (!popup) return nullptr;
        playerbooks::PopupClaims claims;
        claims.info = popup->mInfo;
        claims.nextEnabled = popup->mNextLevelButton && !popup->mNextLevelButton->mDisabled;
        const TMyWindow* granted = popup->FindChildByName("rewardgranted");
        claims.rewardShown = granted && granted->mVisible;
        for (TMyWindow* value : popup->mStatValues)
            if (auto* label = dynamic_cast<TSimpleTextImage*>(value)) claims.statistics.push_back(label->mText);
        RunAndLook(*popup, claims);
        delete popup;
        if (mPopupMade) mPopupMade(claims);
        return nullptr;
    }
    TMyWindow* MakeGameMenu(TFlyWindowListener*, GameMenuBoard*) override {
        mMenu = true;
        return nullptr;
    }
    // The help pages and tip bubbles are the screens' own windows.
    TMyWindow* MakeHelpPage(TFlyWindowListener* listener, int32_t page) override {
        return mScreens ? mScreens->MakeHelpPage(listener, page) : nullptr;
    }
    void ShowTip(int32_t tipId, int32_t x, int32_t y, bool force, bool withArrow) override {
        if (mScreens) mScreens->ShowTip(tipId, x, y, force, withArrow);
    }
    void CloseTip(bool onlyAfterFiveSeconds) override {
        if (mScreens) mScreens->CloseTip(onlyAfterFiveSeconds);
    }
    bool GoToMap() override {
        mLeftScreen = true;
        return true;
    }
    bool GoToMainMenu() override {
        mLeftScreen = true;
        return true;
    }
    bool mLevelName = false, mLevelComplete = false, mMenu = false, mLeftScreen = false;
    // The last level-complete popup's next-level button took clicks.
    bool mNextEnabled = true;
    BoardWindows* mScreens = nullptr;
    std::function<void(const playerbooks::PopupClaims&)> mPopupMade;
    // The canvas the popup is drawn on to be looked at.
    testsupport::SoftwareCanvas* mCanvas = nullptr;

private:
    // The popup's frames until it has flown in, counted the score and shown its stars (or
    // has stood 2 s in its star phase, long enough for three): then the score it reads, and
    // the canvas's pixels where its description places the stars. The gold star pictures
    // (kGoldStar) cover the gray ones (kGrayStar) when lit.
    void RunAndLook(TLevelCompleteWindow& popup, playerbooks::PopupClaims& claims) {
        const float dt = 0.05f;
        float inStars = 0.0f;
        for (int update = 0; update < 400; ++update) {
            if (popup.mPhase == TLevelCompleteWindow::kDone || popup.mPhase == TLevelCompleteWindow::kIdle) break;
            if (popup.mPhase == TLevelCompleteWindow::kStars && (inStars += dt) > 2.0f) break;
            popup.Update(dt);
        }
        if (popup.mScoreLabel) claims.countedScore = popup.mScoreLabel->mText;
        TUIInfoHolder* holder = popup.GetInfoHolder();
        if (!mCanvas || !holder) return;
        mCanvas->Clear(testsupport::kClear);
        popup.Draw();
        int x = 0, y = 0;
        popup.GetAbsolutePosition(x, y);
        int lit = 0;
        bool litInOrder = true;
        for (int i = 1; i <= 3; ++i) {
            TUIBaseBox* star = holder->FindInfo("Star" + std::to_string(i));
            if (!star) return;
            const testsupport::Rgba seen = mCanvas->At(x + star->mX, y + star->mY);
            const bool gold = seen.Near(kGoldStar, 8), gray = seen.Near(kGrayStar, 8);
            claims.starsSeen += std::string(i > 1 ? ", " : "") + (gold ? "gold" : gray ? "gray" : testsupport::ToString(seen));
            if (!gold && !gray) return;
            litInOrder = litInOrder && (!gold || lit == i - 1);
            lit += gold ? 1 : 0;
        }
        claims.litStars = litInOrder ? lit : -1;
    }
};

// The board screen's host window, as the screens' room window is: the board gets the
// frames (through the player, which keeps its books of them) and the pointer; the HUD
// buttons on it stand while the board is paused.
class BoardHost : public TMyWindow {
public:
    BoardHost(TBoardMahjong* board, std::function<void(float)> boardFrame)
        : mBoard(board), mBoardFrame(std::move(boardFrame)) {}
    bool Update(float dt) override {
        mBoardFrame(dt);
        if (mBoard->mPauseCount != 0) return false;
        TMyWindow::Update(dt);
        return false;
    }
    void OnMouseDown(const MouseInfo& info) override { mBoard->OnMouseDown(info); }
    void OnMouseMove(const MouseInfo& info) override { mBoard->OnMouseMove(info); }
    void OnMouseUp(const MouseInfo& info) override { mBoard->OnMouseUp(info); }
    bool OnKeyUp(const KeyInfo& info) override {
        mBoard->OnKeyUp(info);
        return true;
    }

private:
    TBoardMahjong* mBoard;
    std::function<void(float)> mBoardFrame;
};

class RandomPlayer : public BoardTraceListener, public TGameBaseListener {
public:
    // canvas: where the level-complete popups are drawn to be looked at.
    RandomPlayer(const GameType& game, int levels, uint32_t seed, testsupport::SoftwareCanvas& canvas)
        : mGame(game), mLevels(levels), mSeed(seed), mRng(seed) {
        mWindows.mCanvas = &canvas;
    }

    // The game's saves go through these settings while the run plays (by default none is
    // installed and nothing is saved).
    void SaveThrough(TSettings* settings) { mSaveThrough = settings; }

    // Plays the seed's run; the faults found, one line each.
    std::vector<std::string> Play() {
        TSettings* const settingsBefore = gAppState.mSettings;
        if (mSaveThrough) gAppState.mSettings = mSaveThrough;
        SRand(mSeed);
        UserProgress& progress = GetUserInfo()->GetCurrentProgress();
        progress = UserProgress();
        // A result for every level of the stage list, as the game's profile always holds.
        progress.mLevelResults.assign(static_cast<size_t>(mLevels), LevelResult());
        progress.mStage = 0;
        progress.mLevel = Pick(mLevels);
        progress.mHideNoMovesBox = Pick(2) == 0;
        // Half the seeds meet the help pages and tip bubbles of a first visit.
        const bool tips = Pick(2) == 0;
        progress.SetEveryTipAndHelpPageShown(!tips);
        TBaseMahjongSettings& preset = GetUserInfo()->GetMahjongSettings();
        preset.mHintRecharge = 1 + Pick(3);
        preset.mShuffleRecharge = 1 + Pick(3);
        preset.mShowBonusTime = Pick(2) == 0;
        preset.mUseTimer = Pick(2) == 0;
        // Half the seeds play against pair times short enough for their levels to earn one,
        // two or three stars, and for the counters' credits to decide them.
        const float pairTime = Pick(2) == 0 ? 0.2f + 0.1f * static_cast<float>(Pick(19)) : 10.0f;
        preset.mPairTimes = {PairTime{pairTime, mGame.type}};
        gRewardConnector.ResetAll();
        for (TReward* reward : gRewardList) reward->ClearNew();
        mBooks = std::make_unique<playerbooks::PlayerBooks>(mLevels, mGame.type, preset.mUseTimer, pairTime, gRewardList,
                                                            [this](const std::string& what) { Fault(what); });
        InstallBoardWindows();
        mWindows.mScreens = GetBoardWindows();
        mWindows.mPopupMade = [this](const playerbooks::PopupClaims& claims) { mBooks->Popup(claims); };
        SetBoardWindows(&mWindows);
        mBoard = std::make_unique<TBoardMahjong>();
        mBoard->SetTraceListener(this);
        mHost = new BoardHost(mBoard.get(), [this](float dt) { BoardFrame(dt); });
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
        if (mFaults.empty()) mBooks->Compare(gRewardConnector, GetUserInfo()->GetCurrentProgress(), "at the run's end");

        Focus(true);
        mBoard->SetTraceListener(nullptr);
        mBoard->Hide();
        mBoard.reset();
        SetBoardWindows(nullptr);
        testsupport::DestroyWindowManagerAndTestWindows();
        gAppState.mSettings = settingsBefore;
        return mFaults;
    }

    // Level ends whose shown result was checked against the level score.
    long LevelEnds() const { return mLevelEnds; }
    // Changes (those over a flower or season group among them) and removers whose reach was checked.
    long ChangesChecked() const { return mChangesChecked; }
    long GroupChangesChecked() const { return mGroupChangesChecked; }
    long RemoversChecked() const { return mRemoversChecked; }
    // Removers whose face goal tiles on the board showed too.
    long RemoversBesideGoals() const { return mRemoversBesideGoals; }
    // Levels' first deals the exact search was asked about.
    long FirstDealsChecked() const { return mFirstDealsChecked; }
    // Pairs and single tiles taken, each held to the rule of its game type.
    long PairsChecked() const { return mPairsChecked; }
    // Time bonuses and completed collectors the books counted.
    long TimeBonuses() const { return mBooks ? mBooks->Score().TimeBonuses() : 0; }
    long CollectorsCompleted() const { return mBooks ? mBooks->Score().CollectorsCompleted() : 0; }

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

    // --- the board's frames ---

    // One frame of the board, as the host (or the player, answering a popup) gives it: the
    // books count the frame as the layout and the board will, before and after it runs.
    void BoardFrame(float dt) {
        mBooks->Score().LayoutFrame(dt, [this] { return pairrules::See(*L()); });
        const bool paused = mBoard->mPauseCount >= 1;
        mBoard->Update(dt);
        if (!paused && mBoard->GetState() == kBoardPlaying) mBooks->Score().PlayingFrame(dt);
    }

    // --- what the board reports ---

    void OnTraceLevelStarted(int32_t, int32_t level, int32_t) override {
        Note("level " + std::to_string(level) + " starts");
        mBooks->LevelStarted(level);
    }
    void OnTracePlayBegins() override {
        Note("play begins");
        mBooks->PlayBegins();
        mBooks->Score().PlayBegins(pairrules::See(*L()));
    }
    void OnTracePairRemoved(int32_t a, int32_t b, int32_t points, int32_t levelScore) override {
        mBooks->PairTaken((a >= 0) + (b >= 0));
        // Scored on the board as the click saw it, at the play clock's reading.
        if (mClicking) mBooks->Score().PairTaken(mSeen, a, b, L()->mClock, GetCurrentTileset());
        if (mTracing)
            Note("pair " + std::to_string(a) + " " + std::to_string(b) + " at " + std::to_string(L()->mClock) +
                 ": the game " + std::to_string(points) + " to " + std::to_string(levelScore) + ", the books to " +
                 std::to_string(mBooks->Score().LevelScore()));
        CheckPairByRule(a, b);
    }
    void OnTraceUndoRecord(const UndoRecord& record) override {
        mBooks->UndoRecord(record.mAction);
        // The timer tile comes back: its partner marks end.
        if (record.mAction == kUndoTimer && !L()->IsOnBoard(record.mTile)) mBooks->Score().TimerTileBack();
    }
    void OnTraceSpecial(int32_t bonus, int32_t) override {
        if (bonus == kBonusTimer) mBooks->Score().TimerTileTaken();
    }
    void OnTraceTileSelected(int32_t) override { mBooks->Score().TileSelected(); }
    void OnTraceHint(bool charged) override {
        Note("hint given");
        mBooks->Hint(charged);
    }
    void OnTraceShuffleStarted(bool charged) override {
        Note(std::string("shuffle started") + (charged ? "" : " free of charge"));
        mBooks->Shuffle(charged);
    }
    void OnTraceBonusTime(int32_t units) override {
        Note("bonus-time counter ended with " + std::to_string(units));
        mBooks->CounterReported(units);
    }
    void OnTraceCaption(int32_t id) override { mBooks->Caption(id); }
    // The books work the outcome out from what the player saw and compare.
    void OnTraceLevelRecorded(const LevelEndInput& input, const LevelEndOutcome& outcome) override {
        Note("level end recorded: won " + std::to_string(input.mWon) + ", units " + std::to_string(input.mBonusUnits) +
             ", clock " + std::to_string(input.mClock));
        playerbooks::PlayerBooks::Seen seen;
        const Layout_t* layout = L();
        seen.clock = mBoard->mClock;
        seen.tiles = layout->mTileCount;
        seen.layers = layout->mLayerCount;
        seen.gameType = mBoard->GetGameType();
        // The number the running counter shows, when one runs.
        seen.runningCount = mBoard->mBonusTimeEffect ? mBoard->mBonusTimeEffect->GetCount() : -1;
        mBooks->LevelRecorded(input, outcome, seen);
        mBooks->Compare(gRewardConnector, GetUserInfo()->GetCurrentProgress(), "when the level's end was recorded");
    }
    void OnTraceFirstDeal() override {
        Note("first deal");
        mBooks->Score().LevelDealt(L()->mClock, pairrules::See(*L()));
        CheckFirstDeal(*L());
    }
    void OnTraceShuffled() override {
        Note("shuffle dealt");
        mBooks->Score().Dealt(L()->mClock, pairrules::See(*L()));
        CheckClearable(*L());
    }
    void OnTraceLevelCleared() override {
        mBooks->Asked(playerbooks::End::kCleared);
        Layout_t* layout = L();
        if (!GetUserInfo()->GetCurrentProgress().mLevelInProgress)
            Fault("the level completed after its clock ran out or it was lost");
        else if (mBoard->GetState() != kBoardPlaying || layout->mTileCount == 0 || !layout->IsCleared())
            Fault("the level completed in state " + std::to_string(mBoard->GetState()) + " with " +
                  std::to_string(layout->mRemainingTiles) + " of " + std::to_string(layout->mTileCount) + " tiles left");
    }

    // The level end shows what the level ended with and what was recorded: won exactly
    // when it ended completed (or out of time), no stars when lost, the score and stars the
    // books worked out (a lost level shows the least score), and the profile keeps that
    // score, time and rating for the level.
    void OnTraceLevelEnded(const LevelCompleteInfo& info) override {
        ++mLevelEnds;
        const bool won = mBoard->GetState() == kBoardComplete;
        const LevelCompleteInfo& books = mBooks->ExpectedOutcome();
        Note("level ended: won " + std::to_string(info.mWon) + ", score " + std::to_string(info.mScore) + ", stars " +
             std::to_string(info.mStars) + "; the books " + std::to_string(books.mScore) + ", " +
             std::to_string(books.mStars) + " stars");
        if (info.mWon != won)
            Fault(std::string("the level ended in state ") + std::to_string(mBoard->GetState()) + " but was rated as " +
                  (info.mWon ? "won" : "lost") + " with " + std::to_string(info.mStars) + " stars");
        if (!won && info.mStars != 0) Fault("a lost level earned " + std::to_string(info.mStars) + " stars");
        if (info.mScore != books.mScore || info.mStars != books.mStars)
            Fault("the level end shows the score " + std::to_string(info.mScore) + " with " + std::to_string(info.mStars) +
                  " stars, the books say " + std::to_string(books.mScore) + " with " + std::to_string(books.mStars));
        const LevelResult* kept = GetUserInfo()->GetLevelResult(
            GetGlobalLevelIndex(mBoard->GetStageIndex(), mBoard->GetLevelIndex(), gStageCatalog.mStages));
        if (!kept)
            Fault("the profile keeps no result for the level");
        else if (kept->mTime != info.mTime || kept->mBestScore < info.mScore || kept->mBestStars < info.mStars)
            Fault("the profile keeps time " + std::to_string(kept->mTime) + ", best " + std::to_string(kept->mBestScore) +
                  " with " + std::to_string(kept->mBestStars) + " stars for a level shown with time " +
                  std::to_string(info.mTime) + ", score " + std::to_string(info.mScore) + ", " +
                  std::to_string(info.mStars) + " stars");
    }

    void TakeDeal() {
        Layout_t* layout = L();
        mDealt.assign(static_cast<size_t>(layout->mTileCount), 0);
        mDealtOn.assign(static_cast<size_t>(layout->mTileCount), false);
        mSwapDealt = false;
        for (int32_t t = 0; t < layout->mTileCount; ++t) {
            mSwapDealt = mSwapDealt || (layout->IsOnBoard(t) && layout->KindOf(t) == kTileSwap);
            mDealt[static_cast<size_t>(t)] = layout->First(t).mFace;
            mDealtOn[static_cast<size_t>(t)] = layout->IsOnBoard(t);
        }
    }

    // --- frames and the popups they bring ---

    // One frame of the window stack, as the frame loop runs it: the host gives the board
    // its frame, the popups (the no-moves notice, a help page, a tip, the pause cover) run
    // theirs.
    void Frame() {
        ++mFrames;
        GetWindowManager()->Update(kFrame);
        if (mMenuFrames > 0 && --mMenuFrames == 0) CloseMenu();
        if (mPauseFrames > 0 && --mPauseFrames == 0) Focus(true);
        Answer();
    }

    // The game window loses the focus and gets it back, as the frame loop answers it: the
    // whole window stack stands under the pause cover.
    void Focus(bool gained) {
        TMyWindowManager* manager = GetWindowManager();
        if (!gained) {
            if (manager->FindWindow(kPauseWindowId)) return;
            Note("focus lost");
            manager->SetPaused(true);
            manager->ShowPopup(new TPauseWindow());
            mPauseFrames = 1 + Pick(20);
        } else if (manager->FindWindow(kPauseWindowId)) {
            Note("focus back");
            manager->SetPaused(false);
            delete manager->CloseWindow(kPauseWindowId);
            mPauseFrames = 0;
        }
    }

    // A popup of the window manager's that the board or the screens opened and that the
    // player closes with its own button: the no-moves notice (now and then ticking "do
    // not show again" first), a help page, a tip bubble. Null when none is up.
    TMyWindow* OwnPopup() {
        TMyWindowManager* manager = GetWindowManager();
        TMyWindow* top = manager->GetTopPopup();
        if (!top || top->mId == kPauseWindowId) return nullptr;
        return top;
    }
    // The popup up, else a tip bubble (a window of the stack that pauses nothing).
    void AnswerOwnPopup() {
        TMyWindow* popup = OwnPopup();
        if (!popup) popup = GetWindowManager()->FindWindow(kTipWindowId);
        if (!popup) return;
        auto* fly = dynamic_cast<TFlyWindow*>(popup);
        if (fly && fly->GetState() != TFlyWindow::kShown) return;  // flying in or out
        const char* names[] = {"checkbox", "ok", "help_close", "help_next", "help_prev"};
        const char* name = names[Pick(5)];
        if (TMyWindow* button = popup->FindChildByName(name)) {
            Note(std::string("popup ") + std::to_string(popup->mId) + ": " + name);
            ClickOn(button);
        }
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
                for (int i = Pick(4); i > 0; --i) BoardFrame(kFrame);
                mBoard->OnFlyWindowClosed(nullptr, kLevelNameWindowId, 0);
                mBoard->OnFlyWindowHide(nullptr, kLevelNameWindowId);
                // The level is dealt as its name closes (before its tiles appear, when a
                // shuffle may come already): undoing everything goes back to this.
                TakeDeal();
            } else if (mWindows.mLevelComplete) {
                // The level-complete popup: replay, next level or main menu.
                mWindows.mLevelComplete = false;
                mBoard->OnFlyWindowShow(nullptr, kLevelCompleteWindowId);
                for (int i = Pick(4); i > 0; --i) BoardFrame(kFrame);
                // Next is clicked only while its button takes clicks.
                const int results[] = {1, 2, 3};
                const int result = results[Pick(mWindows.mNextEnabled ? 3 : 2)];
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
            NewTileset();
        } else if (mMenuChoice < 5) {
            result = 5;
        } else if (mMenuChoice < 6) {
            result = 9;
        } else if (mMenuChoice < 7) {
            result = 3;
        }
        const int level = mBoard->GetLevelIndex();
        Note("menu closed with " + std::to_string(result) + (mMenuChoice < 3 ? " after a new tileset" : ""));
        mBoard->OnFlyWindowClosed(nullptr, kGameMenuWindowId, result);
        mBoard->OnFlyWindowHide(nullptr, kGameMenuWindowId);
        if (result == 5 && mBoard->GetLevelIndex() != level)
            Fault("the menu's replay started level " + std::to_string(mBoard->GetLevelIndex()) + " instead of " +
                  std::to_string(level));
    }

    // The menu's tile-set choice as the game menu makes it: the next tile set of the game
    // type's rule, and then a shuffle or new pictures for the tiles as the rule says. A
    // game type whose rule offers no choice takes the menu's shuffle.
    void NewTileset() {
        const GameTypeTilesets* rule = FindGameTypeTilesets(mBoard->GetMenuGameType());
        if (!rule || !rule->mCanChange || rule->mTilesetNames.size() < 2) {
            mBoard->ShuffleForNewTileset();
            return;
        }
        const Tileset* current = GetCurrentTileset();
        size_t at = 0;
        for (size_t i = 0; i < rule->mTilesetNames.size(); ++i)
            if (current && FindTileset(rule->mTilesetNames[i]) == current) at = i;
        const std::string& next = rule->mTilesetNames[(at + 1) % rule->mTilesetNames.size()];
        Note("tile set " + next);
        SelectTilesetByName(next);
        if (rule->mNeedReshuffle)
            mBoard->ShuffleForNewTileset();
        else
            mBoard->RetextureForNewTileset();
    }

    // --- the player's hands: input events as the frame loop hands them to the window manager ---

    static void Send(int type, int x, int y, int param) {
        InputEvent e;
        e.type = type;
        e.param = param;
        e.x = x;
        e.y = y;
        GetWindowManager()->HandleEvent(e);
    }
    void ClickOn(TMyWindow* window) {
        int x = 0, y = 0;
        window->GetAbsolutePosition(x, y);
        ClickAt(x + window->GetWidth() / 2, y + window->GetHeight() / 2);
    }
    void Press(TMyButton* button) {
        if (!button || !button->mVisible || mMenuFrames > 0) return;
        Note("press button " + std::to_string(button->mId) +
             (button == mBoard->mHintButton ? " (hint)" : button == mBoard->mShuffleButton ? " (shuffle)" : "") +
             (button->mDisabled ? " (disabled)" : ""));
        ClickOn(button);
    }
    void ClickAt(int x, int y, int buttons = 1) {
        Note("click " + std::to_string(x) + "," + std::to_string(y) + (buttons == 2 ? " right" : ""));
        // The board as it stands when the click goes in: what a pair it takes is held to.
        mSeen = pairrules::See(*L());
        mClicking = true;
        Send(kEventMove, x, y, 0);
        if (buttons == 2) {
            Send(kEventRightButton, x, y, 1);
            Send(kEventRightButton, x, y, 0);
        } else {
            const BonusWatch watch = WatchBonus();
            Send(kEventLeftDown, x, y, 1);
            Send(kEventLeftUp, x, y, 1);
            CheckBonusReach(watch);
        }
        mClicking = false;
    }

    // A pair (or a single tile) was taken: the rule of the level's game type must let it go
    // on the board the click saw.
    void CheckPairByRule(int32_t a, int32_t b) {
        const std::string taken = a >= 0 && b >= 0 ? "tiles " + std::to_string(a) + " and " + std::to_string(b) +
                                                         " were taken as a pair"
                                                   : "tile " + std::to_string(std::max(a, b)) + " was taken alone";
        if (!mClicking) return Fault(taken + " with no click");
        ++mPairsChecked;
        const std::string breach = pairrules::Rules(mSeen, GetCurrentTileset()).Breach(mBoard->GetGameType(), a, b);
        if (!breach.empty()) Fault(taken + ": " + breach);
    }

    // --- the change's and the remover's reach, as the faces show it ---

    // The tile-set group of a face: 1 flowers, 2 seasons, 0 none (special faces none).
    static int32_t GroupOf(int32_t face) {
        const Tileset* tileset = GetCurrentTileset();
        const TileInfo* info = tileset && face >= 1 && face - 1 < kFirstSpecialEntry ? tileset->GetEntry(face - 1) : nullptr;
        return info && (info->mGroup == 1 || info->mGroup == 2) ? info->mGroup : 0;
    }
    // Faces alike as the player is told: equal, or both flowers, or both seasons.
    static bool Alike(int32_t a, int32_t b) { return a == b || (GroupOf(a) != 0 && GroupOf(a) == GroupOf(b)); }
    // The faces of the goal tiles on the board.
    static std::vector<int32_t> GoalFaces(const Layout_t& layout) {
        std::vector<int32_t> faces;
        for (int32_t t = 0; t < layout.mTileCount; ++t)
            if (layout.IsOnBoard(t) && layout.KindOf(t) == kTileGoal) faces.push_back(layout.First(t).mFace);
        return faces;
    }

    struct BonusWatch {
        int32_t mode = kBonusNone, bonusTile = -1, firstPick = -1;
        std::vector<int32_t> faces;
        std::vector<bool> on;
    };
    // A click that may apply an armed change (with its first pick made) or remover.
    BonusWatch WatchBonus() {
        BonusWatch w;
        Layout_t* layout = L();
        if (mGame.type == kGameLogicalPairs || mBoard->GetState() != kBoardPlaying || layout->mBonusTile < 0) return w;
        if (!(layout->mBonusMode == kBonusChange && layout->mSelected >= 0) && layout->mBonusMode != kBonusRemover) return w;
        w.mode = layout->mBonusMode;
        w.bonusTile = layout->mBonusTile;
        w.firstPick = layout->mSelected;
        for (int32_t t = 0; t < layout->mTileCount; ++t) {
            w.faces.push_back(layout->First(t).mFace);
            w.on.push_back(layout->IsOnBoard(t));
        }
        return w;
    }
    // After a change: every tile the second pick's face reached (the tiles whose face
    // changed, and any of that class already showing the first pick's face) shows the first
    // pick's face, and so does every other tile alike them but the first pick; no other tile
    // changed. After a remover: its targets are every ordinary tile alike the picked one.
    void CheckBonusReach(const BonusWatch& w) {
        Layout_t* layout = L();
        if (w.mode == kBonusNone || layout->IsOnBoard(w.bonusTile) || w.faces.size() != static_cast<size_t>(layout->mTileCount))
            return;
        const int32_t n = layout->mTileCount;
        if (w.mode == kBonusChange) {
            const int32_t a = w.faces[static_cast<size_t>(w.firstPick)];
            int32_t b = -1;
            for (int32_t t = 0; t < n; ++t)
                if (w.on[static_cast<size_t>(t)] && layout->First(t).mFace != w.faces[static_cast<size_t>(t)]) {
                    if (layout->First(t).mFace != a) return Fault("a change gave tile " + std::to_string(t) + " face " +
                                                                  std::to_string(layout->First(t).mFace) +
                                                                  ", not the first pick's " + std::to_string(a));
                    if (b < 0) b = w.faces[static_cast<size_t>(t)];
                }
            if (b < 0) return;  // nothing showed a change (the second pick's class had the first pick's face)
            ++mChangesChecked;
            if (GroupOf(b) != 0) ++mGroupChangesChecked;
            for (int32_t t = 0; t < n; ++t) {
                if (!w.on[static_cast<size_t>(t)] || t == w.firstPick) continue;
                const int32_t before = w.faces[static_cast<size_t>(t)], after = layout->First(t).mFace;
                const bool reached = Alike(before, b);
                if (reached && after != a)
                    return Fault("a change of face " + std::to_string(b) + " to " + std::to_string(a) + " left tile " +
                                 std::to_string(t) + " of face " + std::to_string(before) + " alike it unchanged");
                if (!reached && after != before)
                    return Fault("a change of face " + std::to_string(b) + " reached tile " + std::to_string(t) +
                                 " of face " + std::to_string(before));
            }
            if (layout->First(w.firstPick).mFace != a) Fault("a change changed its first pick");
            return;
        }
        const std::vector<int32_t>& targets = layout->mRemoverTargets;
        if (targets.empty()) return;
        const int32_t picked = w.faces[static_cast<size_t>(targets.front())];
        ++mRemoversChecked;
        for (int32_t t = 0; t < n; ++t)
            if (w.on[static_cast<size_t>(t)] && layout->KindOf(t) == kTileGoal && Alike(w.faces[static_cast<size_t>(t)], picked)) {
                ++mRemoversBesideGoals;
                break;
            }
        for (int32_t t = 0; t < n; ++t) {
            const bool ordinaryOn = w.on[static_cast<size_t>(t)] && layout->KindOf(t) == kTileOrdinary;
            const bool listed = std::find(targets.begin(), targets.end(), t) != targets.end();
            if (listed != (ordinaryOn && Alike(w.faces[static_cast<size_t>(t)], picked)))
                return Fault("a remover of face " + std::to_string(picked) + (listed ? " took" : " left") + " tile " +
                             std::to_string(t) + " of face " + std::to_string(w.faces[static_cast<size_t>(t)]));
        }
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
        if (Pick(mBoard->IsLevelDecided() ? 4 : 120) == 0) return EndByKey();
        // An armed change or remover mostly goes on to its picks, a flower or season half the
        // time: the bonus must reach the whole group. Where goal tiles show a face ordinary
        // tiles show too (a tile set without a goal face gives them face 1), a tile of that
        // face half the time: the remover must leave the goal tiles.
        if ((layout->mBonusMode == kBonusChange || layout->mBonusMode == kBonusRemover) && Pick(3) != 0) {
            std::vector<int32_t> grouped, ordinary, likeGoals;
            const std::vector<int32_t> goals = GoalFaces(*layout);
            for (int32_t t = 0; t < layout->mTileCount; ++t) {
                if (!layout->IsOnBoard(t) || layout->KindOf(t) != kTileOrdinary) continue;
                const int32_t face = layout->First(t).mFace;
                ordinary.push_back(t);
                if (GroupOf(face) != 0) grouped.push_back(t);
                if (std::any_of(goals.begin(), goals.end(), [face](int32_t goal) { return Alike(face, goal); }))
                    likeGoals.push_back(t);
            }
            const std::vector<int32_t>& from = !likeGoals.empty() && Pick(2) == 0 ? likeGoals
                                               : !grouped.empty() && Pick(2) == 0 ? grouped
                                                                                  : ordinary;
            if (!from.empty()) return ClickTile(from[static_cast<size_t>(Pick(static_cast<int>(from.size())))]);
        }
        const int roll = Pick(100);
        if (roll < (finisher ? 45 : 22)) {
            if (layout->mMoves.empty()) return;
            const LayoutMove move = layout->mMoves[static_cast<size_t>(Pick(static_cast<int>(layout->mMoves.size())))];
            ClickTile(move[0]);
            if (move.size() > 1 && move[1] >= 0) ClickTile(move[1]);
        } else if (roll < 46) {
            if (layout->mTileCount > 0) ClickTile(Pick(layout->mTileCount));
        } else if (roll < 50) {
            // A double click: the same tile twice at once, on a free tile mostly.
            std::vector<int32_t> free;
            for (int32_t t = 0; t < layout->mTileCount; ++t)
                if (layout->IsOnBoard(t) && layout->IsTileFree(t)) free.push_back(t);
            const int32_t tile = !free.empty() && Pick(4) != 0 ? free[static_cast<size_t>(Pick(static_cast<int>(free.size())))]
                                                               : Pick(std::max(1, layout->mTileCount));
            Note("double click");
            ClickTile(tile);
            ClickTile(tile);
        } else if (roll < 60) {
            std::vector<int32_t> specials;
            for (int32_t t = 0; t < layout->mTileCount; ++t)
                if (layout->IsOnBoard(t) && layout->KindOf(t) != kTileOrdinary) specials.push_back(t);
            if (!specials.empty()) ClickTile(specials[static_cast<size_t>(Pick(static_cast<int>(specials.size())))]);
        } else if (roll < 62) {
            ClickAt(Pick(1360), Pick(768));
        } else if (roll < 63) {
            if (OwnPopup() || GetWindowManager()->FindWindow(kTipWindowId))
                AnswerOwnPopup();
            else if (Pick(4) == 0)
                Focus(false);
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
                if (GetUserInfo()->GetMahjongSettings().mUseTimer) {
                    // Timed play: the clock is let run down to its last moments.
                    Note("the clock is nearly out");
                    mBoard->mGameTimer.mValue = std::min(mBoard->mGameTimer.mValue, 0.05f * static_cast<float>(1 + Pick(20)));
                } else {
                    Note("time runs out");
                    mBooks->Asked(playerbooks::End::kTimeUp);
                    mBoard->ForceTimeUp();
                    mBooks->Asked(playerbooks::End::kNone);
                }
            }
        } else {
            if (mMenuFrames == 0 && mBoard->GetState() == kBoardPlaying && !mBoard->mLevelDone) {
                Note("the level is lost");
                mBooks->Asked(playerbooks::End::kLost);
                mBoard->ForceLoss();
                mBooks->Asked(playerbooks::End::kNone);
            }
        }
    }

    // A developer key as the keyboard sends it (the backquote first, when they are off), or
    // the board's Finish: an end of the level, or the free hint. Pressed in play now and
    // then, and more often once the level is decided, when none of them may end it again.
    void EndByKey() {
        const struct {
            int32_t key;  // 0: Finish
            playerbooks::End end;
            const char* name;
        } ways[] = {{SDLK_DELETE, playerbooks::End::kCompleted, "Delete"},
                    {0, playerbooks::End::kCompleted, "Finish"},
                    {SDLK_PAGEDOWN, playerbooks::End::kTimeUp, "Page Down"},
                    {SDLK_END, playerbooks::End::kLost, "End"},
                    {SDLK_h, playerbooks::End::kNone, "H"}};
        const auto& way = ways[Pick(5)];
        Note(std::string("key ") + way.name + (mBoard->IsLevelDecided() ? " on a decided level" : ""));
        mBooks->Asked(way.end);
        if (way.key == 0) {
            mBoard->Finish();
        } else {
            if (!mDeveloperKeys) {
                // The backquote switches them on (hints are free from then on), when it
                // reaches the board: keys go to the popup up, else to the top window.
                const bool reaches = KeysReachTheBoard();
                Send(kEventKeyUp, 0, 0, SDLK_BACKQUOTE);
                if (reaches) {
                    mDeveloperKeys = true;
                    mBooks->DeveloperKeys(true);
                }
            }
            Send(kEventKeyUp, 0, 0, way.key);
        }
        mBooks->Asked(playerbooks::End::kNone);
    }

    bool KeysReachTheBoard() const {
        const TMyWindowManager* manager = GetWindowManager();
        return !manager->GetTopPopup() && !manager->Stack().empty() && manager->Stack().back() == mHost;
    }

    // A run of frames with actions at random frames among them.
    void Burst(bool finisher) {
        const int frames = 1 + Pick(90);
        const int chance = 5 + Pick(60);
        for (int f = 0; f < frames; ++f) {
            if (OwnPopup() && Pick(30) == 0) AnswerOwnPopup();
            if (Pick(100) < chance) Act(finisher);
            Frame();
        }
    }

    bool Settled() {
        Layout_t* layout = L();
        return mBoard->GetState() == kBoardPlaying && !mBoard->mLevelDone && mMenuFrames == 0 && !OwnPopup() &&
               GetUserInfo()->GetCurrentProgress().mLevelInProgress &&
               mBoard->mPauseCount == 0 && mBoard->mBoardEffects.IsEmpty() && !layout->mBonusInFlight &&
               layout->mShuffleMode == 0 && !mBoard->mUndoPending && !mBoard->mShufflePending;
    }
    // Frames without action until the board is at rest in play (level ends and starts
    // are answered on the way).
    bool Settle() {
        Focus(true);
        for (int f = 0; f < 4000; ++f) {
            if (Settled()) return true;
            if (OwnPopup() && f % 10 == 9) AnswerOwnPopup();
            Frame();
        }
        TMyWindow* popup = GetWindowManager()->GetTopPopup();
        Fault("the board did not come to rest (state " + std::to_string(mBoard->GetState()) + ", paused " +
              std::to_string(mBoard->mPauseCount) + ", popup " + (popup ? std::to_string(popup->mId) : "none") +
              ", in play " + std::to_string(GetUserInfo()->GetCurrentProgress().mLevelInProgress) + ", done " +
              std::to_string(mBoard->mLevelDone) + ", effects " + std::to_string(!mBoard->mBoardEffects.IsEmpty()) + ")");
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
        mBooks->Compare(gRewardConnector, GetUserInfo()->GetCurrentProgress(), "at rest");
        mBooks->CompareLevelScore(GetUserInfo()->GetCurrentProgress().mLevelScore, gRewardConnector.mLevelScore);
        if (mGame.type == kGameCollectors) {
            std::vector<int32_t> shown;
            for (const TileQuarter& slot : layout->mExtraSlots) shown.push_back(slot.mFace);
            mBooks->CompareCollectors(shown);
        }
    }

    // The tiles left are read off the occupancy grid: a tile stands there when all four
    // cells of its place are taken, every taken cell belongs to exactly one such tile, and
    // their number (and that of the playable kinds among them) is what the layout counts
    // as left, the same tiles it says are on the board.
    void CheckCounts(Layout_t& layout) {
        auto cell = [](const TileQuarter& q) { return static_cast<size_t>((q.mLayer * kLayoutRows + q.mRow) * kLayoutCols + q.mCol); };
        auto inside = [](const TileQuarter& q) {
            return q.mLayer >= 0 && q.mLayer < kLayoutLayers && q.mRow >= 0 && q.mRow < kLayoutRows && q.mCol >= 0 &&
                   q.mCol < kLayoutCols;
        };
        std::vector<int32_t> owners(kLayoutLayers * kLayoutRows * kLayoutCols, 0);
        int32_t standing = 0, playable = 0;
        for (int32_t t = 0; t < layout.mTileCount; ++t) {
            bool all = true;
            for (const TileQuarter& q : layout.mTileSlots[t].q)
                all = all && inside(q) && layout.mGrid[q.mLayer][q.mRow][q.mCol] != -1;
            if (all != layout.IsOnBoard(t))
                return Fault("tile " + std::to_string(t) + (all ? " stands on the grid but is not on the board"
                                                                 : " is on the board but not on the grid"));
            if (!all) continue;
            ++standing;
            const int32_t kind = layout.mTileSlots[t].q[0].mTileKind;
            if (kind == kTileOrdinary || kind == kTileGoal || kind == kTileGoalToBe) ++playable;
            for (const TileQuarter& q : layout.mTileSlots[t].q) ++owners[cell(q)];
        }
        for (int32_t l = 0; l < kLayoutLayers; ++l)
            for (int32_t r = 0; r < kLayoutRows; ++r)
                for (int32_t c = 0; c < kLayoutCols; ++c) {
                    const int32_t n = owners[static_cast<size_t>((l * kLayoutRows + r) * kLayoutCols + c)];
                    if ((layout.mGrid[l][r][c] != -1 && n != 1) || (layout.mGrid[l][r][c] == -1 && n != 0))
                        return Fault("grid cell " + std::to_string(l) + "," + std::to_string(r) + "," + std::to_string(c) +
                                     " is under " + std::to_string(n) + " tiles standing there");
                }
        if (standing != layout.mRemainingTiles || playable != layout.mRemainingPlayable)
            Fault("tiles counted " + std::to_string(layout.mRemainingTiles) + "/" +
                  std::to_string(layout.mRemainingPlayable) + ", on the grid " + std::to_string(standing) + "/" +
                  std::to_string(playable));
    }

    // Every tile on the board shows a picture, the one the tile set in use has for its face;
    // a special tile may show the one the tile set has for its kind instead (the last entry
    // of that type, or the first when none has it), as it is given when read or when the
    // tile set changes, whatever face it took from the tile set it was read with.
    void CheckPictures(Layout_t& layout) {
        const Tileset* tileset = GetCurrentTileset();
        for (int32_t t = 0; t < layout.mTileCount; ++t) {
            if (!layout.IsOnBoard(t)) continue;
            const TileQuarter& first = layout.First(t);
            if (!first.mTileImage || !first.mTileImage->IsVisible())
                return Fault("tile " + std::to_string(t) + " is on the board without its picture");
            const int32_t kind = layout.KindOf(t);
            const TileInfo* want = tileset && first.mFace >= 1 ? tileset->GetEntry(first.mFace - 1) : nullptr;
            const TileInfo* byKind = tileset && kind != kTileOrdinary ? tileset->GetEntry(EntryOfKind(tileset, kind)) : nullptr;
            if (first.mTileInfo != want && (!byKind || first.mTileInfo != byKind))
                return Fault("tile " + std::to_string(t) + " of kind " + std::to_string(kind) + " with face " +
                             std::to_string(first.mFace) + " does not show its picture of the tile set in use");
        }
    }
    static int32_t EntryOfKind(const Tileset* tileset, int32_t kind) {
        for (int32_t i = tileset ? tileset->GetEntryCount() - 1 : -1; i >= 0; --i)
            if (tileset->GetEntry(i)->mType == kind) return i;
        return 0;
    }

    // The faces on the board still pair up: equal faces (or one matching group) an even
    // number of times; in logical pairs as many of each odd face as of the one above it; in
    // solitaire the cards each suit's foundation waits for, each once.
    void CheckFaces(Layout_t& layout) {
        if (mGame.type == kGameCollectors) return CheckCollectedFaces(layout);
        const Tileset* tileset = GetCurrentTileset();
        auto* cards = dynamic_cast<LayoutSolitare2_t*>(&layout);
        std::map<int32_t, int32_t> classes, logical, cardsOn;
        for (int32_t t = 0; t < layout.mTileCount; ++t) {
            if (!layout.IsOnBoard(t)) continue;
            const int32_t kind = layout.KindOf(t);
            if (kind != kTileOrdinary && kind != kTileGoal) continue;
            const int32_t face = layout.First(t).mFace;
            if (cards && cards->SuitOf(face) != 0) {
                ++cardsOn[face];
            } else if (mGame.type == kGameLogicalPairs && kind == kTileOrdinary) {
                ++logical[face];
            } else {
                const TileInfo* info =
                    tileset && face >= 1 && face - 1 < kFirstSpecialEntry ? tileset->GetEntry(face - 1) : nullptr;
                const int32_t group = info ? info->mGroup : 0;
                const int32_t key = group == 1 || group == 2 ? -group : face;
                // On the great wall every pair joins the two sides: a class is counted up
                // on one side and down on the other. The wall itself (side 0) is not played.
                // A swap tile may carry a face across to the other side (a shuffle deals
                // the sides even again): with one dealt, the faces need only pair up.
                if (mGame.type == kGameGreatWall && !mSwapDealt) {
                    const int32_t side = layout.First(t).mSection;
                    if (side == 1 || side == 2) classes[key] += side == 1 ? 1 : -1;
                } else {
                    ++classes[key];
                }
            }
        }
        for (const auto& [key, count] : classes) {
            if (mGame.type == kGameGreatWall && !mSwapDealt && count != 0)
                return Fault("face " + std::to_string(key) + " is left " + std::to_string(count) +
                             " times more on side 1 than on side 2 of the wall");
            if (count % 2 != 0) return Fault("face " + std::to_string(key) + " is left " + std::to_string(count) + " times");
        }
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

    // Collectors take one tile at a time, so faces need not pair up; every ordinary tile
    // left still shows an ordinary face of the tile set (none of the special faces from
    // entry 44 on), and every collector that shows a face shows that face's picture.
    void CheckCollectedFaces(Layout_t& layout) {
        const Tileset* tileset = GetCurrentTileset();
        for (int32_t t = 0; t < layout.mTileCount; ++t) {
            if (!layout.IsOnBoard(t) || layout.KindOf(t) != kTileOrdinary) continue;
            const int32_t face = layout.First(t).mFace;
            if (face < 1 || face > kFirstSpecialEntry)
                return Fault("ordinary tile " + std::to_string(t) + " shows face " + std::to_string(face));
        }
        for (size_t slot = 0; slot < layout.mExtraSlots.size(); ++slot) {
            const TileQuarter& collector = layout.mExtraSlots[slot];
            if (collector.mFace < 1) continue;
            if (collector.mTileInfo != (tileset ? tileset->GetEntry(collector.mFace - 1) : nullptr))
                return Fault("collector " + std::to_string(slot) + " shows face " + std::to_string(collector.mFace) +
                             " without that face's picture");
        }
    }

    // A level's first deal can be cleared, every tile of it, whatever the layout and the
    // rule: nothing has been taken yet that could excuse it.
    void CheckFirstDeal(Layout_t& layout) {
        if (mGame.type == kGameCollectors) return;  // the exact search plays pairs, not collectors
        ++mFirstDealsChecked;
        const Solved solved = SolveExactly(layout, 20.0);
        if (solved == Solved::kStuck)
            Fault("the level's first deal cannot be cleared: no order of its pairs takes every tile");
        else if (solved == Solved::kGaveUp)
            Fault("the exact search could not tell within its time whether a level's first deal can be cleared");
    }

    // A shuffle deals a board that can be cleared, unless the deal's own search proved that
    // no deal of the tiles left could be: the rule leaves some tile without a partner, or
    // its full search found no order at all. A search that stopped at its bound proves
    // nothing.
    void CheckClearable(Layout_t& layout) {
        if (mGame.type == kGameCollectors) return;  // the exact search plays pairs, not collectors
        // A layout with goal tiles is won when they go, whatever ordinary tiles stay; the
        // exact search asks for every ordinary tile.
        for (int32_t t = 0; t < layout.mTileCount; ++t)
            if (layout.KindOf(t) == kTileGoal) return;
        // A search that runs out of time decides nothing: it is reported, not passed.
        const Solved solved = SolveExactly(layout, 20.0);
        if (solved == Solved::kStuck && !ProvedBeyondShuffle(layout))
            Fault(std::string("a shuffle dealt a board that cannot be cleared, and its deal's search ") +
                  (layout.mLastDealPlan.mOutcome == PlanOutcome::kPlanned ? "found a plan" : "gave up") +
                  " where only a proof that no deal could clear the tiles left excuses it");
        else if (solved == Solved::kGaveUp)
            Fault("the exact search could not tell within its time whether a shuffle's deal can be cleared");
    }
    static bool ProvedBeyondShuffle(Layout_t& layout) {
        if (layout.mLastDealPlan.mOutcome == PlanOutcome::kImpossible) return true;
        const DealPlanner planner(layout);
        return planner.mFaced.size() == 1 || !planner.StepsCanTakeEveryTile(layout.DealSingles());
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
    TSettings* mSaveThrough = nullptr;
    RecordingWindows mWindows;
    std::unique_ptr<TBoardMahjong> mBoard;
    std::unique_ptr<playerbooks::PlayerBooks> mBooks;
    BoardHost* mHost = nullptr;
    std::vector<int32_t> mDealt;
    std::vector<bool> mDealtOn;
    bool mSwapDealt = false;
    int mMenuFrames = 0, mMenuChoice = 0, mPauseFrames = 0;
    bool mDeveloperKeys = false;  // switched on by the backquote the player pressed
    long mActions = 0;
    long mFrames = 0;
    long mLevelEnds = 0;
    long mChangesChecked = 0, mGroupChangesChecked = 0, mRemoversChecked = 0, mRemoversBesideGoals = 0, mFirstDealsChecked = 0;
    long mPairsChecked = 0;
    pairrules::SeenBoard mSeen;
    bool mClicking = false;
    const bool mTracing = std::getenv("KM_RANDOM_PLAYER_TRACE") != nullptr;
    std::vector<std::string> mSteps;
    std::vector<std::string> mFaults;
};

// The shipped stage list's tile-set rule of a game type: its "tilesets" element as it stands.
std::string ShippedTilesetRule(int type) {
    const std::string stages = testsupport::ReadFile(testsupport::SourceDir() + "/assets/stages.xml");
    const std::string key = "gametype=\"" + std::to_string(type) + "\"";
    for (size_t at = stages.find("<tilesets "); at != std::string::npos; at = stages.find("<tilesets ", at + 1)) {
        const size_t end = stages.find("/>", at);
        if (end == std::string::npos) break;
        const std::string element = stages.substr(at, end + 2 - at);
        if (element.find(key) != std::string::npos) return element;
    }
    return "";
}

// The game type's levels in a work folder of their own: the shipped tilesets and layouts,
// the layout with special tiles, and a stage list of them under the shipped tile-set rule;
// the shipped HUD descriptions and the windows the board and the screens open over play
// (the no-moves notice, help pages, tip bubbles, the pause cover) with their buttons'
// pictures, so that they take clicks where a player's land.
class RandomPlayerTest : public ::testing::TestWithParam<GameType> {
protected:
    void SetUp() override {
        testsupport::UseGameIdentity();
        DestroyLog();
        const std::string assets = testsupport::SourceDir() + "/assets/";
        for (const char* name : {"classic.xml", "jade.xml", "cards.xml", "halves.xml"})
            work.Write(std::string("assets/tilesets/") + name, testsupport::ReadFile(assets + "tilesets/" + name));
        // And one the game does not ship: the classic tile set without a goal face, whose goal
        // tiles show face 1, a face the deal gives ordinary tiles as well, and with its first
        // ten faces flowers, so that goal tiles match one ordinary tile in three or so.
        std::string noGoal = testsupport::ReadFile(assets + "tilesets/classic.xml");
        const size_t goal = noGoal.find(" type=\"6\"");
        ASSERT_NE(goal, std::string::npos);
        noGoal.erase(goal, 9);
        for (int face = 1; face <= 10; ++face) {
            const std::string sprite = std::string("classic/f") + (face < 10 ? "0" : "") + std::to_string(face) + "\"";
            const size_t at = noGoal.find(sprite);
            ASSERT_NE(at, std::string::npos) << sprite;
            noGoal.insert(at + sprite.size(), " group=\"1\"");
        }
        work.Write("assets/tilesets/nogoal.xml", noGoal);
        std::string catalog = testsupport::ReadFile(assets + "tilesets/tilesets.xml");
        catalog.insert(catalog.rfind("</tilesets>"), "<tileset name=\"nogoal\" path=\"tilesets/nogoal.xml\"/>\n");
        work.Write("assets/tilesets/tilesets.xml", catalog);
        for (const char* name : {"ui/onepara.xml", "ui/help.xml", "ui/tip.xml", "ui/pause.xml", "ui/levelcomplete.xml", "help.txt"})
            work.Write(std::string("assets/") + name, testsupport::ReadFile(assets + name));
        const std::string built = testsupport::BuildDir() + "/assets/";
        for (const char* name :
             {"textures/gui/buttons/button.png", "textures/gui/buttons/smallbutton.png", "textures/gui/buttons/checkbox.png",
              "textures/gui/gamescreen/hint.png", "textures/gui/gamescreen/shuffle.png", "textures/gui/gamescreen/menu.png",
              "textures/gui/gamescreen/undo.png", "textures/gui/gamescreen/arrow.png"}) {
            const std::string picture = testsupport::ReadFile(built + name);
            ASSERT_FALSE(picture.empty()) << built + name;
            work.Write(std::string("assets/") + name, picture);
        }
        // The level-complete popup's stars, gold and gray, so that the canvas tells which are lit.
        for (int i = 1; i <= 3; ++i) {
            const std::string folder = work.Path() + "/assets/textures/gui/levelcomplete/";
            ASSERT_TRUE(testsupport::WriteSolidImage(folder + "star" + std::to_string(i) + ".png", 24, 24, kGoldStar));
            ASSERT_TRUE(testsupport::WriteSolidImage(folder + "graystar" + std::to_string(i) + ".png", 24, 24, kGrayStar));
        }
        {
            testsupport::XmlElement hud(testsupport::ReadFile(assets + "ui/interface.xml").c_str());
            gUIInfoHolder.Load(hud.get());
        }
        const GameType& game = GetParam();
        std::string levels;
        for (const std::string& file : game.layouts) {
            work.Write("assets/layouts/" + file, LayoutText(file));
            const std::string tileset = LevelTileset(file);
            levels += "<level filename=\"" + file + "\" laytype=\"" + std::to_string(game.type) + "\"" +
                      (tileset.empty() ? "" : " tileset=\"" + tileset + "\"") + "/>";
        }
        // The shipped rewards, granted against the statistics (their pictures are not needed).
        DeleteRewards();
        TiXmlDocument rewards;
        ASSERT_TRUE(rewards.LoadFile(assets + "rewards.xml"));
        ReadRewardList(rewards.RootElement());
        ASSERT_FALSE(gRewardList.empty());
        gTilesetCatalog.Clear();
        LoadTilesets("tilesets/tilesets.xml");
        if (!game.withSpecials.empty()) {
            const GameTypeRow* row = FindGameType(game.type);
            ASSERT_NE(row, nullptr) << game.name;
            std::unique_ptr<Layout_t> rules(row->mMakeRules());
            ASSERT_TRUE(rules->LoadXml("layouts/" + game.withSpecials)) << game.withSpecials;
            const std::string specials = WithSpecialTiles(LayoutText(game.withSpecials), *rules);
            ASSERT_FALSE(specials.empty()) << game.withSpecials << ": no six top tiles that pair under the rule";
            work.Write("assets/layouts/specials.xml", specials);
            levels += "<level filename=\"specials.xml\" laytype=\"" + std::to_string(game.type) + "\"/>";
        }
        mLevels = static_cast<int>(game.layouts.size()) + (game.withSpecials.empty() ? 0 : 1);
        gStageCatalog.Clear();
        const std::string rule = ShippedTilesetRule(game.type);
        ASSERT_FALSE(rule.empty()) << game.name;
        const std::string stages = "<stages folder=\"layouts/\"><stage>" + levels + "</stage>" + rule + "</stages>";
        testsupport::XmlElement element(stages.c_str());
        ParseStagesElement(element.get());
        ASSERT_EQ(gStageCatalog.LevelCount(0), mLevels);
        // The row names the tile set the game type is shipped with.
        const GameTypeTilesets* tilesets = FindGameTypeTilesets(game.type);
        ASSERT_TRUE(tilesets && !tilesets->mTilesetNames.empty());
        ASSERT_EQ(tilesets->mTilesetNames.front(), game.tileset) << game.name;
    }
    void TearDown() override {
        DeleteRewards();
        gStageCatalog.Clear();
        gTilesetCatalog.Clear();
        gUIInfoHolder.Clear();
    }

    // The text of a layout file the levels play: the shipped one.
    virtual std::string LayoutText(const std::string& file) {
        return testsupport::ReadFile(testsupport::SourceDir() + "/assets/layouts/" + file);
    }
    // The tile set a level names for itself: none, the game type's rule chooses.
    virtual std::string LevelTileset(const std::string&) { return ""; }

    // Plays the seeds; every fault found is reported with its seed. Returns the pairs
    // taken, each held to the rule.
    long PlaySeeds(const std::vector<uint32_t>& seeds) {
        long levelEnds = 0, changes = 0, groupChanges = 0, removers = 0, firstDeals = 0, pairs = 0, timeBonuses = 0,
             collectors = 0;
        mRemoversBesideGoals = 0;
        for (uint32_t seed : seeds) {
            RandomPlayer player(GetParam(), mLevels, seed, canvas);
            for (const std::string& fault : player.Play()) ADD_FAILURE() << fault;
            levelEnds += player.LevelEnds();
            changes += player.ChangesChecked();
            groupChanges += player.GroupChangesChecked();
            removers += player.RemoversChecked();
            mRemoversBesideGoals += player.RemoversBesideGoals();
            firstDeals += player.FirstDealsChecked();
            pairs += player.PairsChecked();
            timeBonuses += player.TimeBonuses();
            collectors += player.CollectorsCompleted();
        }
        std::printf("%s: %ld pairs and single tiles taken, each held to the rule of the game type\n", GetParam().name,
                    pairs);
        std::printf("%s: %ld changes (%ld over a flower or season group) and %ld removers checked (%ld beside goal "
                    "tiles of their face)\n",
                    GetParam().name, changes, groupChanges, removers, mRemoversBesideGoals);
        std::printf("%s: %ld first deals cleared by the exact search\n", GetParam().name, firstDeals);
        std::printf("%s: %ld time bonuses and %ld completed collectors in the books of the level score\n",
                    GetParam().name, timeBonuses, collectors);
        // tools/random-player.sh reads this line's count: it ends the line.
        std::printf("%s: %zu seeds, %ld level ends shown as recorded\n", GetParam().name, seeds.size(), levelEnds);
        return pairs;
    }

    testsupport::ScopedWorkDir work;
    testsupport::SoftwareCanvas canvas;  // pictures become textures: buttons take clicks where opaque
    int mLevels = 0;
    long mRemoversBesideGoals = 0;  // in the seeds PlaySeeds played last
};

// The test list names each game type's code: tools/random-player.sh finds the test of each
// row of the game-type table by it.
void PrintTo(const GameType& game, std::ostream* out) { *out << game.name << ", game type " << game.type; }

uint32_t EnvNumber(const char* name, uint32_t fallback) {
    const char* text = std::getenv(name);
    return text && std::atoi(text) > 0 ? static_cast<uint32_t>(std::atoi(text)) : fallback;
}

// The seeds a run plays: from KM_RANDOM_PLAYER_FIRST, as many as KM_RANDOM_PLAYER_SEEDS asks
// for, else the count given.
std::vector<uint32_t> SeedsToPlay(uint32_t countHere) {
    const uint32_t first = EnvNumber("KM_RANDOM_PLAYER_FIRST", 1);
    const uint32_t count = EnvNumber("KM_RANDOM_PLAYER_SEEDS", countHere);
    std::vector<uint32_t> seeds;
    for (uint32_t s = first; s < first + count; ++s) seeds.push_back(s);
    return seeds;
}

}  // namespace

TEST_P(RandomPlayerTest, NothingPlayedBreaksTheBoard) {
    EXPECT_GT(PlaySeeds(SeedsToPlay(GetParam().seedsHere)), 0) << "no pair was taken to hold to the rule";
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
    // A replay while a bonus-time counter ran, then Delete before the tiles appeared: the
    // new level was rated with the old level's credits.
    {"usual", 5}, {"rivers", 5},
    // The last level completed, replayed and run out of time: its popup still offered no
    // next level.
    {"solitaire", 7}, {"solitaire", 24},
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

namespace {

// The profile as each save of the game writes it, each different one once.
class SavedProfiles : public TSettings {
public:
    void Save() override { Keep(); }
    bool SaveProfile() override {
        Keep();
        return true;
    }
    std::vector<std::string> mProfiles;
    size_t mSaves = 0;

private:
    void Keep() {
        ++mSaves;
        const std::string bytes = profileflips::SavedBytes(*GetUserInfo());
        if (std::find(mProfiles.begin(), mProfiles.end(), bytes) == mProfiles.end()) mProfiles.push_back(bytes);
    }
};

class RandomPlayerSaves : public RandomPlayerTest {};

}  // namespace

// Every profile the game saves while the random player plays (at each level's start and end)
// loads as it was saved after any one flipped bit of it: whatever the player did, the values
// saved are ones the profile's checks take. Each flip is read in memory as a start reads it
// (the mend by the checksum, then every field and its checks); a few of each profile are
// loaded from files as well, the mended file and its copy written (ProfileFlips.h). A few
// seeds of each game type play here; KM_RANDOM_PLAYER_SAVE_SEEDS asks for another count
// (from KM_RANDOM_PLAYER_FIRST). tools/test.sh runs these under CTest alone, not again in
// test_board's whole run.
TEST_P(RandomPlayerSaves, LoadAsSavedAfterAnyOneFlippedBit) {
    const uint32_t first = EnvNumber("KM_RANDOM_PLAYER_FIRST", 1);
    const uint32_t count = EnvNumber("KM_RANDOM_PLAYER_SAVE_SEEDS", 3);
    SavedProfiles saves;
    for (uint32_t seed = first; seed < first + count; ++seed) {
        RandomPlayer player(GetParam(), mLevels, seed, canvas);
        player.SaveThrough(&saves);
        for (const std::string& fault : player.Play()) ADD_FAILURE() << fault;
    }
    ASSERT_FALSE(saves.mProfiles.empty());
    size_t flips = 0, asSaved = 0;
    for (const std::string& profile : saves.mProfiles) {
        const profileflips::FlipCount flipped = profileflips::LoadEveryOneBitFlip(profile);
        flips += flipped.flips;
        asSaved += flipped.loadedAsSaved;
        EXPECT_EQ(flipped.flips, profile.size() * 8) << flipped.firstMiss;
        EXPECT_EQ(flipped.loadedAsSaved, flipped.flips)
            << "a profile of " << profile.size() << " bytes, first: " << flipped.firstMiss;
    }
    std::printf("%s: %u seeds, %zu profiles of %zu saves, %zu of %zu one-bit flips load as saved\n", GetParam().name,
                count, saves.mProfiles.size(), saves.mSaves, asSaved, flips);
}

INSTANTIATE_TEST_SUITE_P(EveryGameType, RandomPlayerTest, ::testing::ValuesIn(GameTypes()), GameTypeName);
INSTANTIATE_TEST_SUITE_P(EveryGameType, RandomPlayerSaves, ::testing::ValuesIn(GameTypes()), GameTypeName);
INSTANTIATE_TEST_SUITE_P(GameTypes, SeedsThatFoundFaults, ::testing::ValuesIn(GameTypesWithKeptSeeds()), GameTypeName);

namespace {

// A level of two tiles, one on the other: no deal can clear it, and the faces dealt still
// pair up, so that no other check of the player's finds anything.
class AnUnclearableFirstDeal : public RandomPlayerTest {
protected:
    std::string LayoutText(const std::string&) override {
        return "<layout><info name=\"Tower\" items=\"2\" layers=\"2\" rows=\"20\" cols=\"40\"/>"
               "<coll i=\"0;8;18;1;0\"/><coll i=\"1;8;18;1;0\"/></layout>";
    }
};

}  // namespace

// A level whose first deal cannot be cleared is a fault of its own, found before anything is
// taken: a shuffle of it would be excused, as the deal's search proves that no deal of those
// tiles could be cleared.
TEST_P(AnUnclearableFirstDeal, IsAFault) {
    RandomPlayer player(GetParam(), mLevels, 1, canvas);
    const std::vector<std::string> faults = player.Play();
    ASSERT_FALSE(faults.empty());
    EXPECT_NE(faults.front().find("first deal cannot be cleared"), std::string::npos) << faults.front();
}

INSTANTIATE_TEST_SUITE_P(Tower, AnUnclearableFirstDeal,
                         ::testing::Values(GameType{0, "usual", {"tower.xml"}, "", "classic", 1}), GameTypeName);

namespace {

// A rule that pairs a tile only with one across the layout's middle (column 20 of 40), told
// to the deal through its hooks as a new game type would tell it.
class AcrossTheMiddle : public Layout_t {
public:
    bool FacesMatch(int32_t a, int32_t b, bool facesGiven) const override {
        if (!facesGiven && (a < 0 || b < 0 || a >= kLayoutSlots || b >= kLayoutSlots || Left(a) == Left(b))) return false;
        return Layout_t::FacesMatch(a, b, facesGiven);
    }
    bool CanDealPair(int32_t a, int32_t b) const override { return Left(a) != Left(b); }
    int32_t MaxDealPairs(const std::vector<int32_t>& faced, int32_t) const override {
        const auto left = std::count_if(faced.begin(), faced.end(), [this](int32_t t) { return Left(t); });
        return static_cast<int32_t>(std::min<size_t>(static_cast<size_t>(left), faced.size() - static_cast<size_t>(left)));
    }
    bool Left(int32_t tile) const { return First(tile).mCol < 20; }
};

}  // namespace

// The special tiles put in for the random player are picked in pairs the rule lets pair:
// under a rule that pairs only across the middle, three on each side, and every first deal
// of what is left can be cleared.
TEST(RandomPlayerSpecialTiles, ArePickedInPairsTheRuleLetsPair) {
    testsupport::ScopedWorkDir work;
    work.Write("assets/layouts/pyramid.xml", testsupport::ReadFile(testsupport::SourceDir() + "/assets/layouts/usual1.xml"));
    AcrossTheMiddle rules;
    ASSERT_TRUE(rules.LoadXml("layouts/pyramid.xml"));
    const std::string specials = WithSpecialTiles(testsupport::ReadFile(work.Path() + "/assets/layouts/pyramid.xml"), rules);
    ASSERT_FALSE(specials.empty());
    work.Write("assets/layouts/specials.xml", specials);
    AcrossTheMiddle layout;
    ASSERT_TRUE(layout.LoadXml("layouts/specials.xml"));
    int32_t sides[2] = {0, 0}, special = 0;
    for (int32_t t = 0; t < layout.mTileCount; ++t) {
        if (layout.KindOf(t) == kTileOrdinary) continue;
        ++special;
        ++sides[layout.Left(t) ? 0 : 1];
    }
    EXPECT_EQ(special, 6);
    EXPECT_EQ(sides[0], 3);
    EXPECT_EQ(sides[1], 3);
    for (uint32_t seed = 1; seed <= 5; ++seed) {
        ASSERT_TRUE(layout.LoadXml("layouts/specials.xml"));
        SRand(seed);
        layout.Deal(true);
        EXPECT_EQ(SolveExactly(layout, 10.0), Solved::kClearable) << "seed " << seed;
    }
}

namespace {

// Small boards of each game type, written here and never shipped, in shapes the shipped
// layouts do not take: a tile two layers up over the gap between two, a tower, the great
// wall's own tile between two tiles the deal pairs, a tile of layer 1 on the only line
// between two four-rivers tiles, goal tiles among logical pairs, goal tiles beside special
// tiles under a tile set without a goal face, solitaire's cards in a row of stacks, the
// rainbow's colours under tiles and in a tower. The random player plays them
// as it plays the shipped ones, each pair held to its own rules (PairRules.h), each first
// deal to the exact search.
Entry Tile(int layer, int row, int col, int kind = kTileOrdinary, int section = 0) {
    return {layer, row, col, kind, section};
}
// A four-rivers tile at field place (x, y).
Entry Place(int x, int y, int layer = 0) { return Tile(layer, 2 * y, 2 * x); }

std::vector<Entry> Steps() {
    std::vector<Entry> tiles;
    for (int col = 8; col <= 18; col += 2) tiles.push_back(Tile(0, 6, col));
    for (int col = 8; col <= 18; col += 2) tiles.push_back(Tile(0, 10, col));
    for (const Entry& e : {Tile(1, 6, 11), Tile(1, 6, 15), Tile(1, 10, 13), Tile(2, 6, 13)}) tiles.push_back(e);
    return tiles;
}

std::vector<Entry> Tower() {
    std::vector<Entry> tiles;
    for (int layer = 0; layer < 4; ++layer) tiles.push_back(Tile(layer, 4, 18));
    for (int col = 14; col <= 20; col += 2) tiles.push_back(Tile(0, 12, col));
    return tiles;
}

const std::map<std::string, std::vector<Entry>>& MadeUpBoards() {
    static const std::map<std::string, std::vector<Entry>> boards = [] {
        std::map<std::string, std::vector<Entry>> b;
        b["steps.xml"] = Steps();
        b["tower.xml"] = Tower();
        // Two goal tiles side by side under a tile, among pairs.
        b["goals.xml"] = {Tile(0, 10, 14, kTileGoal), Tile(0, 10, 16, kTileGoal), Tile(1, 10, 15)};
        for (int col = 10; col <= 22; col += 2) b["goals.xml"].push_back(Tile(0, 4, col));
        // Goal tiles beside special tiles (played under a tile set without a goal face, so
        // that goal tiles show a face ordinary tiles are dealt too): two goal tiles under a
        // tower between two pairs of a row, four removers, a change, a swap and a timer apart.
        b["goalspecials.xml"] = {Tile(0, 8, 12, kTileGoal), Tile(0, 8, 14, kTileGoal), Tile(1, 8, 13), Tile(2, 8, 13),
                                 Tile(0, 8, 2, kTileRemover), Tile(0, 8, 24, kTileRemover), Tile(0, 2, 28, kTileRemover),
                                 Tile(0, 14, 28, kTileRemover), Tile(0, 14, 24, kTileChange), Tile(0, 2, 24, kTileSwap),
                                 Tile(0, 8, 28, kTileTimer)};
        for (int col : {8, 10, 16, 18}) b["goalspecials.xml"].push_back(Tile(0, 8, col));
        for (int row : {2, 14})
            for (int col = 6; col <= 20; col += 2) b["goalspecials.xml"].push_back(Tile(0, row, col));
        // Four rivers: tiles 0 and 1 walled in but for the place between them, where a tile
        // of layer 1 lies; a ring round an empty middle.
        b["bridge.xml"] = {Place(3, 5), Place(5, 5), Place(4, 5, 1), Place(2, 5), Place(3, 4),
                           Place(3, 6), Place(6, 5), Place(5, 4), Place(5, 6), Place(8, 8)};
        for (int x = 6; x <= 9; ++x)
            for (int y : {3, 6}) b["ring.xml"].push_back(Place(x, y));
        for (int x : {5, 10})
            for (int y : {4, 5}) b["ring.xml"].push_back(Place(x, y));
        // The great wall: side 1, the wall, side 2, side 1 on a row and a lone tile of side
        // 2, and the same with the sides swapped; a column of the wall with a tile over it.
        for (int row : {4, 16}) {
            const int near = row == 4 ? 1 : 2, far = 3 - near;
            for (const Entry& e : {Tile(0, row, 10, kTileOrdinary, near), Tile(0, row, 12, kTileWall, 0),
                                   Tile(0, row, 14, kTileOrdinary, far), Tile(0, row, 16, kTileOrdinary, near),
                                   Tile(0, 10, row == 4 ? 12 : 16, kTileOrdinary, far)})
                b["wallrows.xml"].push_back(e);
        }
        for (int row : {4, 6, 8})
            for (const Entry& e : {Tile(0, row, 18, kTileOrdinary, 1), Tile(0, row, 20, kTileWall, 0),
                                   Tile(0, row, 22, kTileOrdinary, 2)})
                b["wallcolumn.xml"].push_back(e);
        b["wallcolumn.xml"].push_back(Tile(1, 6, 20, kTileOrdinary, 1));
        b["wallcolumn.xml"].push_back(Tile(0, 12, 20, kTileOrdinary, 2));
        // Solitaire: 52 cards and a pair, on two layers, and in a row of thirteen stacks.
        for (int row : {4, 8, 12, 16})
            for (int col = 4; col <= 22; col += 2) b["cardtable.xml"].push_back(Tile(0, row, col));
        for (int row : {4, 12})
            for (int col = 5; col <= 17; col += 2) b["cardtable.xml"].push_back(Tile(1, row, col));
        for (int col = 2; col <= 26; col += 2)
            for (int layer = 0; layer < 4; ++layer) b["cardstacks.xml"].push_back(Tile(layer, 8, col));
        for (int col : {12, 14}) b["cardstacks.xml"].push_back(Tile(0, 14, col));
        // The rainbow: the seven colours on a row, the last four under tiles; and in a tower,
        // the first colour on top.
        for (int colour = 0; colour < kRainbowColours; ++colour)
            b["colours.xml"].push_back(Tile(0, 14, 28 - 4 * colour, kTileRainbowFirst + colour));
        for (int col : {4, 8, 12, 16}) b["colours.xml"].push_back(Tile(1, 14, col));
        for (int col = 10; col <= 16; col += 2) b["colours.xml"].push_back(Tile(0, 6, col));
        for (int colour = 0; colour < kRainbowColours; ++colour)
            b["colourtower.xml"].push_back(Tile(kRainbowColours - 1 - colour, 8, 20, kTileRainbowFirst + colour));
        for (int col = 8; col <= 14; col += 2) b["colourtower.xml"].push_back(Tile(0, 14, col));
        return b;
    }();
    return boards;
}

// Each game type's made-up boards, under its shipped tile-set rule.
std::vector<GameType> MadeUpGameTypes() {
    const std::map<int, std::vector<std::string>> boards = {
        {kGameUsual, {"steps.xml", "tower.xml"}},         {kGameLogicalPairs, {"steps.xml", "goals.xml"}},
        {kGameFourRivers, {"bridge.xml", "ring.xml"}},    {kGameCollectors, {"steps.xml", "tower.xml"}},
        {kGameSolitaire, {"cardtable.xml", "cardstacks.xml"}}, {kGameGreatWall, {"wallrows.xml", "wallcolumn.xml"}},
        {kGameRainbow, {"colours.xml", "colourtower.xml", "goalspecials.xml"}},
    };
    std::vector<GameType> types;
    for (GameType game : GameTypes()) {
        const auto it = boards.find(game.type);
        if (it == boards.end()) continue;
        game.layouts = it->second;
        game.withSpecials = "";
        game.seedsHere = 12;
        types.push_back(game);
    }
    return types;
}

class MadeUpLayouts : public RandomPlayerTest {
protected:
    std::string LayoutText(const std::string& file) override {
        const auto it = MadeUpBoards().find(file);
        if (it == MadeUpBoards().end()) return "";
        int layers = 0;
        for (const Entry& e : it->second) layers = std::max(layers, e.layer + 1);
        return LayoutXml(it->second, layers);
    }
    std::string LevelTileset(const std::string& file) override { return file == "goalspecials.xml" ? "nogoal" : ""; }
};

}  // namespace

// Every game type has boards of its own here.
TEST(RandomPlayerMadeUpLayouts, CoverEveryRowOfTheGameTypeTable) {
    for (const GameTypeRow& row : AllGameTypes()) {
        const std::vector<GameType> types = MadeUpGameTypes();
        EXPECT_TRUE(std::any_of(types.begin(), types.end(), [&](const GameType& g) { return g.type == row.mCode; }))
            << "game type " << row.mCode << " (" << row.mNameTerm << ") has no made-up boards";
    }
}

TEST_P(MadeUpLayouts, NothingPlayedBreaksTheBoard) {
    EXPECT_GT(PlaySeeds(SeedsToPlay(GetParam().seedsHere)), 0) << "no pair was taken to hold to the rule";
    // Where goal tiles lie beside removers, a remover met goal tiles of the face it took.
    const auto& layouts = GetParam().layouts;
    if (std::find(layouts.begin(), layouts.end(), "goalspecials.xml") != layouts.end()) {
        EXPECT_GT(mRemoversBesideGoals, 0) << "no remover was used beside goal tiles of its face";
    }
}

INSTANTIATE_TEST_SUITE_P(MadeUp, MadeUpLayouts, ::testing::ValuesIn(MadeUpGameTypes()), GameTypeName);
