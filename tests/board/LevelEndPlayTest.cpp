// A level's end as the player meets it, played through the board: what the level-complete
// popup claims (stars, statistics, a reward granted) after hints, shuffles, undos and
// replays; the rated time with the bonus-time counters' credits at the stars' edges; and a
// second end of a level already decided, by a developer key or Finish, which changes
// nothing the first recorded.
#include <SDL.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../mahjong/LayoutFixture.h"
#include "XmlFixture.h"
#include "board/BoardMahjong.h"
#include "board/BoardWindows.h"
#include "board/EffectBonusTime.h"
#include "mahjong/MahjongSettings.h"
#include "mahjong/StageCatalog.h"
#include "progress/Rewards.h"
#include "progress/UserInfo.h"
#include "screens/LevelCompleteWindow.h"
#include "screens/ScreenBoardWindows.h"
#include "ui/Button.h"
#include "ui/SimpleTextImage.h"
#include "ui/WindowManager.h"

using namespace layouttest;

namespace {

UserProgress& Progress() { return GetUserInfo()->GetCurrentProgress(); }
TBaseMahjongSettings& Preset() { return GetUserInfo()->GetMahjongSettings(); }

// The screens' level-complete popup, kept for the test to read; the board's other windows
// are not opened (the test closes the level name itself).
class PopupWindows : public BoardWindows {
public:
    TMyWindow* MakeLevelNameWindow(TFlyWindowListener*, int32_t, int32_t, const std::string&) override { return nullptr; }
    TMyWindow* MakeGameMenu(TFlyWindowListener*, GameMenuBoard*) override { return nullptr; }
    TMyWindow* MakeHelpPage(TFlyWindowListener*, int32_t) override { return nullptr; }
    void ShowTip(int32_t, int32_t, int32_t, bool, bool) override {}
    void CloseTip(bool) override {}
    TMyWindow* MakeLevelCompleteWindow(const LevelCompleteInfo& info, TFlyWindowListener* listener, bool next,
                                       bool reward) override {
        ++mPopups;
        mPopup = static_cast<TLevelCompleteWindow*>(mScreens->MakeLevelCompleteWindow(info, listener, next, reward));
        return mPopup;
    }
    bool GoToMap() override { return true; }
    bool GoToMainMenu() override { return true; }
    BoardWindows* mScreens = nullptr;
    TLevelCompleteWindow* mPopup = nullptr;
    int mPopups = 0;
};

// What a popup says, as its labels and stars show it.
struct Claims {
    bool won = false;
    int stars = 0;
    std::u16string withoutHint, withoutShuffle, removed;
    bool rewardShown = false;
    bool nextEnabled = false;
};

// The inputs of each outcome the board records.
struct RecordedInputs : BoardTraceListener {
    void OnTraceLevelRecorded(const LevelEndInput& input, const LevelEndOutcome&) override { inputs.push_back(input); }
    std::vector<LevelEndInput> inputs;
};

// Eight lone tiles: four pairs, every one free from the start.
const std::vector<Entry> kEight = {{0, 0, 0, 0},  {0, 0, 4, 0},  {0, 0, 8, 0},  {0, 0, 12, 0},
                                   {0, 0, 16, 0}, {0, 0, 20, 0}, {0, 0, 24, 0}, {0, 0, 28, 0}};

class LevelEndPlayTest : public LayoutTest {
public:
    void SetUp() override {
        LayoutTest::SetUp();
        work.Write("assets/ui/levelcomplete.xml",
                   testsupport::ReadFile(testsupport::SourceDir() + "/assets/ui/levelcomplete.xml"));
        work.Write("assets/layouts/board.xml", LayoutXml(kEight, 1));
        gStageCatalog.Clear();
        std::string levels;
        for (int i = 0; i < 8; ++i) levels += "<level filename=\"board.xml\" laytype=\"0\"/>";
        testsupport::XmlElement stages(("<stages folder=\"layouts/\"><stage>" + levels + "</stage></stages>").c_str());
        ParseStagesElement(stages.get());
        GetUserInfo()->Reset();
        Progress().SetEveryTipAndHelpPageShown(true);
        TBaseMahjongSettings preset;
        preset.mPairTimes = {PairTime{10.0f, 0}};  // four pairs: 40 s, 30 % is 12 s, 60 % is 24 s
        preset.mHintRecharge = preset.mShuffleRecharge = 1;
        GetUserInfo()->SetMahjongSettings(preset);
        gRewardConnector.ResetAll();
        InstallBoardWindows();
        windows.mScreens = GetBoardWindows();
        SetBoardWindows(&windows);
        board = std::make_unique<TBoardMahjong>();
        layout = board->GetLayoutForGameType(0);
    }
    void TearDown() override {
        board.reset();
        SetBoardWindows(nullptr);
        DestroyWindowManager();
        for (TReward* reward : gRewardList) delete reward;
        gRewardList.clear();
        gStageCatalog.Clear();
        LayoutTest::TearDown();
    }

    // The shipped reward of that type alone.
    static void ShipReward(const std::string& type) {
        TiXmlDocument rewards;
        ASSERT_TRUE(rewards.LoadFile(testsupport::SourceDir() + "/assets/rewards.xml"));
        TiXmlElement list("rewards");
        for (TiXmlElement* e = rewards.RootElement()->FirstChildElement("reward"); e; e = e->NextSiblingElement("reward"))
            if (e->Attribute("type") && type == e->Attribute("type")) list.InsertEndChild(*e);
        ReadRewardList(&list);
        ASSERT_EQ(gRewardList.size(), 1u);
    }

    // The level picked on the map starts and its tiles are in play.
    void Begin(int level) {
        Progress().mStage = 0;
        Progress().mLevel = level;
        ASSERT_TRUE(board->StartLevel(-1, -1));
        board->OnFlyWindowClosed(nullptr, kLevelNameWindowId, 0);
        for (int i = 0; i < 400 && board->GetState() != kBoardPlaying; ++i) board->Update(0.016f);
        ASSERT_EQ(board->GetState(), kBoardPlaying);
        ASSERT_EQ(layout->mTileCount, 8);
        // The clock stands: a test sets the time played where it wants it.
        board->mClockRate = 0.0f;
    }
    // One offered move taken through the board's pointer.
    void TakeAPair() {
        ASSERT_FALSE(layout->mMoves.empty());
        const LayoutMove move = layout->mMoves.front();
        for (int32_t tile : move) {
            const TileQuarter& q = layout->First(tile);
            const int32_t* cell = gCellPositions[q.mLayer][q.mRow][q.mCol];
            board->OnMouseMove(MouseInfo{cell[0] + 29, cell[1] + 34, 0});
            board->OnMouseUp(MouseInfo{cell[0] + 29, cell[1] + 34, 1});
        }
        ASSERT_FALSE(layout->IsOnBoard(move[0]));
    }
    void Key(int32_t key) {
        if (!board->mDeveloperKeys) board->OnKeyUp(KeyInfo{SDLK_BACKQUOTE, 0});
        board->OnKeyUp(KeyInfo{key, 0});
    }
    // Frames until the level-complete popup is made; what it claims.
    Claims RunToPopup() {
        const int before = windows.mPopups;
        for (int i = 0; i < 2000 && windows.mPopups == before; ++i) board->Update(0.016f);
        Claims c;
        EXPECT_EQ(windows.mPopups, before + 1) << "no level-complete popup";
        if (windows.mPopups == before) return c;
        TLevelCompleteWindow* popup = windows.mPopup;
        c.won = popup->mInfo.mWon;
        c.stars = popup->mInfo.mStars;
        auto text = [popup](const char* name) {
            auto* label = dynamic_cast<TSimpleTextImage*>(popup->FindChildByName(name));
            return label ? label->mText : u"?";
        };
        c.withoutHint = text("usedhintlblvle");
        c.withoutShuffle = text("usedshufflelblvle");
        c.removed = text("removedcollslblvle");
        const TMyWindow* reward = popup->FindChildByName("rewardgranted");
        c.rewardShown = reward && reward->mVisible;
        c.nextEnabled = popup->mNextLevelButton && !popup->mNextLevelButton->mDisabled;
        return c;
    }
    // The popup answered (1 replay, 3 next) and taken away.
    void Close(int result) {
        board->OnFlyWindowClosed(windows.mPopup, kLevelCompleteWindowId, result);
        delete GetWindowManager()->CloseWindow(kLevelCompleteWindowId);
        windows.mPopup = nullptr;
    }

    PopupWindows windows;
    std::unique_ptr<TBoardMahjong> board;
    Layout_t* layout = nullptr;
};

}  // namespace

// A hint starts the count of levels without one again from none: the level with the hint
// is not counted, the popup's line says so, and the reward for five levels without a hint
// comes at the fifth such level, not the fourth.
TEST_F(LevelEndPlayTest, LevelsWithoutAHintCountFromTheLastHint) {
    ShipReward("hint");
    ASSERT_EQ(gRewardList[0]->mValue, 5);
    Begin(0);
    ASSERT_TRUE(board->GiveHint());
    board->ForceLoss();
    Claims c = RunToPopup();
    EXPECT_EQ(c.withoutHint, u"0") << "a level played with a hint is counted as one without";
    EXPECT_FALSE(c.rewardShown);
    Close(1);
    for (int level = 1; level <= 5; ++level) {
        SCOPED_TRACE("level without a hint " + std::to_string(level));
        Begin(0);
        board->ForceLoss();
        c = RunToPopup();
        EXPECT_EQ(c.withoutHint, std::u16string(1, static_cast<char16_t>(u'0' + level)));
        EXPECT_EQ(c.rewardShown, level == 5);
        EXPECT_EQ(gRewardList[0]->mGot, level == 5);
        Close(1);
    }
}

// The stars rate the time played less 4 s for every unit the bonus-time counters credited in
// timed play, the counter still running when the level ends included: a credit of one unit
// more or less moves each of these levels across the 30 % edge (12 s of 40 s).
TEST_F(LevelEndPlayTest, TheRatedTimeTakesEveryCreditOfTheCountersAtTheEnd) {
    enum End { kCleared, kTimeUp };
    const struct {
        const char* what;
        bool timed;
        bool waitAfterTwo;  // the first counter ends (and credits) before the last pairs
        End end;
        float clock;
        int stars;
    } cases[] = {
        {"cleared, a counter of four running", true, false, kCleared, 28.9f, 3},  // 28 - 16 = 12 s
        {"cleared, a counter of four running, a second later", true, false, kCleared, 29.0f, 2},  // 13 s
        {"cleared, two counters of two", true, true, kCleared, 28.9f, 3},
        {"cleared, two counters of two, a second later", true, true, kCleared, 29.0f, 2},
        {"cleared untimed: no credit", false, false, kCleared, 28.9f, 1},  // 28 s: 70 %
        {"out of time, a counter of three running", true, false, kTimeUp, 24.9f, 3},  // 24 - 12 = 12 s
        {"out of time, a counter of three running, a second later", true, false, kTimeUp, 25.0f, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Preset().mShowBonusTime = true;
        Preset().mUseTimer = c.timed;
        Begin(0);
        board->mGameTimer.mValue = 1000.0f;
        TakeAPair();
        TakeAPair();  // the counter starts at two
        ASSERT_NE(board->mBonusTimeEffect, nullptr);
        if (c.waitAfterTwo) {
            for (int i = 0; i < 1000 && board->mBonusTimeEffect; ++i) board->Update(0.016f);
            ASSERT_EQ(board->mBonusTimeEffect, nullptr);
            TakeAPair();
            board->mClock = c.clock;
            TakeAPair();  // a second counter of two
        } else {
            TakeAPair();  // three
            board->mClock = c.clock;
            if (c.end == kCleared)
                TakeAPair();  // four, and the board is clear
            else
                Key(SDLK_PAGEDOWN);
        }
        for (int i = 0; i < 200 && !board->IsLevelDecided(); ++i) board->Update(0.016f);
        ASSERT_TRUE(board->IsLevelDecided());
        const Claims claims = RunToPopup();
        EXPECT_TRUE(claims.won);
        EXPECT_EQ(claims.stars, c.stars);
        EXPECT_EQ(GetUserInfo()->GetLevelResult(0)->mBestStars, c.stars);
        Close(1);
        GetUserInfo()->GetLevelResult(0)->mBestStars = 0;
    }
}

// Once a level's end is decided, a second end by any path (the developer keys Delete, Page
// Down and End, or Finish), before the caption has played or while the popup is up, changes
// nothing: one popup with the first end's outcome, the same statistics, score and results,
// and the profile advanced once at most.
TEST_F(LevelEndPlayTest, ASecondEndOfADecidedLevelByAnyPathChangesNothing) {
    struct Path {
        const char* name;
        std::function<void(LevelEndPlayTest&)> run;
    };
    const Path paths[] = {
        {"the board cleared",
         [](LevelEndPlayTest& t) {
             while (!t.layout->mMoves.empty()) t.TakeAPair();
             // The level completes once the removed tiles' effects have played.
             for (int i = 0; i < 200 && !t.board->IsLevelDecided(); ++i) t.board->Update(0.016f);
         }},
        {"Delete", [](LevelEndPlayTest& t) { t.Key(SDLK_DELETE); }},
        {"Finish", [](LevelEndPlayTest& t) { t.board->Finish(); }},
        {"Page Down", [](LevelEndPlayTest& t) { t.Key(SDLK_PAGEDOWN); }},
        {"End", [](LevelEndPlayTest& t) { t.Key(SDLK_END); }},
    };
    struct Books {
        TRewardConnector stats;
        int32_t score = 0, stage = 0, level = 0;
        std::vector<LevelResult> results;
    };
    auto books = [] {
        Books b;
        b.stats = gRewardConnector;
        b.score = Progress().mScore;
        b.stage = Progress().mStage;
        b.level = Progress().mLevel;
        b.results = Progress().mLevelResults;
        return b;
    };
    auto same = [](const Books& a, const Books& b) {
        const TRewardConnector &x = a.stats, &y = b.stats;
        EXPECT_EQ(x.mTotalScore, y.mTotalScore);
        EXPECT_EQ(x.mLevelsWithoutShuffle, y.mLevelsWithoutShuffle);
        EXPECT_EQ(x.mLevelsWithoutHint, y.mLevelsWithoutHint);
        EXPECT_EQ(x.mRemovedColls, y.mRemovedColls);
        EXPECT_EQ(x.mLevelsCompletedThisRun, y.mLevelsCompletedThisRun);
        EXPECT_EQ(x.mLevelsCompleted, y.mLevelsCompleted);
        EXPECT_EQ(x.m3StarLevels, y.m3StarLevels);
        EXPECT_EQ(a.score, b.score);
        EXPECT_EQ(a.stage, b.stage);
        EXPECT_EQ(a.level, b.level);
        ASSERT_EQ(a.results.size(), b.results.size());
        for (size_t i = 0; i < a.results.size(); ++i) {
            EXPECT_EQ(a.results[i].mBestScore, b.results[i].mBestScore) << "level " << i;
            EXPECT_EQ(a.results[i].mBestStars, b.results[i].mBestStars) << "level " << i;
            EXPECT_EQ(a.results[i].mTime, b.results[i].mTime) << "level " << i;
        }
    };
    for (const Path& first : paths)
        for (const Path& second : paths) {
            if (std::string(second.name) == "the board cleared") continue;
            for (bool whilePopupIsUp : {false, true}) {
                SCOPED_TRACE(std::string(first.name) + ", then " + second.name +
                             (whilePopupIsUp ? " while the popup is up" : " while the caption stands"));
                gRewardConnector.ResetAll();
                GetUserInfo()->Reset();
                Progress().SetEveryTipAndHelpPageShown(true);
                Begin(1);
                TakeAPair();
                board->mClock = 5.0f;
                first.run(*this);
                ASSERT_TRUE(board->IsLevelDecided());
                const Books decided = books();
                Claims claims;
                if (whilePopupIsUp) {
                    claims = RunToPopup();
                    second.run(*this);
                    for (int i = 0; i < 200; ++i) board->Update(0.016f);
                } else {
                    second.run(*this);
                    claims = RunToPopup();
                }
                EXPECT_EQ(windows.mPopups, 1) << "popups opened for one level";
                const bool won = std::string(first.name) != "End";
                EXPECT_EQ(claims.won, won);
                EXPECT_EQ(board->GetState(), won ? kBoardComplete : kBoardLost);
                EXPECT_EQ(board->mLevelDone, std::string(first.name) == "the board cleared" ||
                                                 std::string(first.name) == "Delete" ||
                                                 std::string(first.name) == "Finish");
                same(books(), decided);
                Close(1);
                windows.mPopups = 0;
            }
        }
}

// What the popup counts across the aids, undo and replays, after three levels without a
// hint: a hint starts that run again from none, a replayed level starts without a hint or
// shuffle used, a tile-set change's free deal is no shuffle of the player's, undo
// takes back the tiles its step removed, and an undone shuffle removed none.
TEST_F(LevelEndPlayTest, ThePopupsCountsFollowTheAidsUndoAndReplays) {
    const struct {
        const char* what;
        std::function<void(LevelEndPlayTest&)> play;
        const char16_t *withoutHint, *withoutShuffle, *removed;
    } cases[] = {
        {"a pair", [](LevelEndPlayTest& t) { t.TakeAPair(); }, u"4", u"1", u"2"},
        {"two pairs, one undone",
         [](LevelEndPlayTest& t) {
             t.TakeAPair();
             t.TakeAPair();
             t.board->UndoMove();
         },
         u"4", u"1", u"2"},
        {"a pair, a shuffle and its undo",
         [](LevelEndPlayTest& t) {
             t.TakeAPair();
             t.board->Shuffle();
             for (int i = 0; i < 200 && t.layout->mShuffleMode != 0; ++i) t.board->Update(0.016f);
             t.board->UndoMove();
         },
         u"4", u"0", u"2"},
        {"a tile-set change's deal in play, charged as a shuffle",
         [](LevelEndPlayTest& t) { t.board->ShuffleForNewTileset(); }, u"4", u"0", u"0"},
        {"a hint and a shuffle, then a replay from the game menu",
         [](LevelEndPlayTest& t) {
             t.TakeAPair();
             ASSERT_TRUE(t.board->GiveHint());
             t.board->Shuffle();
             for (int i = 0; i < 200 && t.layout->mShuffleMode != 0; ++i) t.board->Update(0.016f);
             t.board->OnFlyWindowClosed(nullptr, kGameMenuWindowId, 5);
             t.board->OnFlyWindowClosed(nullptr, kLevelNameWindowId, 0);
             for (int i = 0; i < 400 && t.board->GetState() != kBoardPlaying; ++i) t.board->Update(0.016f);
             ASSERT_EQ(t.board->GetState(), kBoardPlaying);
             ASSERT_EQ(t.layout->mRemainingTiles, 8);
         },
         u"1", u"1", u"2"},
        {"a hint", [](LevelEndPlayTest& t) { ASSERT_TRUE(t.board->GiveHint()); }, u"0", u"1", u"0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        gRewardConnector.ResetAll();
        // Three levels without a hint played before: a hint starts the run again from none.
        gRewardConnector.mLevelsWithoutHint = 3;
        Begin(0);
        c.play(*this);
        for (int i = 0; i < 100; ++i) board->Update(0.016f);
        board->ForceLoss();
        const Claims claims = RunToPopup();
        EXPECT_EQ(claims.withoutHint, c.withoutHint);
        EXPECT_EQ(claims.withoutShuffle, c.withoutShuffle);
        EXPECT_EQ(claims.removed, c.removed);
        Close(1);
    }
}

// The popup offers the next level unless this level's own completion was the last of all:
// a replay of that level that runs out of time or is lost offers it again.
TEST_F(LevelEndPlayTest, ThePopupsNextLevelFollowsThisLevelsOwnEnd) {
    for (int level = 0; level < 7; ++level) GetUserInfo()->GetLevelResult(level)->mBestScore = 100;
    const struct {
        const char* what;
        int32_t key;
        bool next;
    } ends[] = {{"the last level completed", SDLK_DELETE, false},
                {"replayed and out of time", SDLK_PAGEDOWN, true},
                {"replayed and lost", SDLK_END, true},
                {"replayed and completed again", SDLK_DELETE, false}};
    for (const auto& end : ends) {
        SCOPED_TRACE(end.what);
        Begin(7);
        TakeAPair();
        Key(end.key);
        const Claims c = RunToPopup();
        EXPECT_EQ(c.nextEnabled, end.next);
        Close(1);
    }
}

// Replayed while a bonus-time counter ran: its pairs are credited as it goes, but not to the
// level that starts, even when that level is ended before its tiles appear.
TEST_F(LevelEndPlayTest, ALevelEndedBeforeItsTilesAppearHasNoCreditOfTheLevelBefore) {
    RecordedInputs recorded;
    board->SetTraceListener(&recorded);
    Preset().mShowBonusTime = true;
    Preset().mUseTimer = true;
    Begin(0);
    board->mGameTimer.mValue = 1000.0f;
    TakeAPair();
    TakeAPair();
    ASSERT_NE(board->mBonusTimeEffect, nullptr);
    board->OnFlyWindowClosed(nullptr, kGameMenuWindowId, 5);  // replay from the game menu
    ASSERT_EQ(board->GetState(), kBoardStarting);
    Key(SDLK_DELETE);
    ASSERT_EQ(recorded.inputs.size(), 1u);
    EXPECT_EQ(recorded.inputs[0].mBonusUnits, 0);
    board->SetTraceListener(nullptr);
}
