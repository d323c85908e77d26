// The board's reactions to play: points per pair, the time bonus of quick pairs, the
// bonus-time counter, the special tiles played out through the board; and the board's
// guards on what it is asked to play. What the effects draw is BoardDrawTest's.
#include <map>
#include <memory>
#include <set>
#include <typeinfo>

#include "../mahjong/LayoutFixture.h"
#include "SoftwareCanvas.h"
#include "XmlFixture.h"
#include "board/BoardMahjong.h"
#include "board/BoardWindows.h"
#include "board/EffectBonusTime.h"
#include "board/FlightEffects.h"
#include "board/RechargeButton.h"
#include "mahjong/LayoutCollectors.h"
#include "mahjong/MahjongSettings.h"
#include "mahjong/StageCatalog.h"
#include "progress/Rewards.h"
#include "progress/UserInfo.h"
#include "screens/ScreenBoardWindows.h"
#include "ui/SimpleTextImage.h"
#include "ui/WindowManager.h"

using namespace layouttest;

namespace {

// Three free pairs in a row of lone tiles, then a column of special tiles.
const std::vector<Entry> kRow = {
    {0, 0, 0, 0}, {0, 0, 4, 0}, {0, 0, 8, 0},  {0, 0, 12, 0}, {0, 0, 16, 0}, {0, 0, 20, 0},
    {0, 6, 0, kTileSwap}, {0, 6, 4, kTileChange}, {0, 6, 8, kTileRemover}, {0, 6, 12, kTileTimer},
};

UserProgress& Progress() { return GetUserInfo()->GetCurrentProgress(); }
TBaseMahjongSettings& Preset() { return GetUserInfo()->GetMahjongSettings(); }

}  // namespace

class BoardTest : public LayoutTest {
protected:
    void SetUp() override {
        LayoutTest::SetUp();
        board = std::make_unique<TBoardMahjong>();
        layout = board->GetLayoutForGameType(0);
        Load(*layout, kRow, 1);
        layout->mLayoutListener = board.get();
        board->mState = kBoardPlaying;
        Progress().mLevelScore = 0;
        Progress().mLevelInProgress = true;
        Preset().mShowBonusTime = false;
        Preset().mUseTimer = false;
        gRewardConnector.ResetAll();
    }
    void TearDown() override {
        DestroyWindowManager();
        board.reset();
        LayoutTest::TearDown();
    }
    // A left click on the tile's centre through the board's pointer operations.
    void ClickTile(int tile) {
        float x, y;
        Centre(*layout, tile, x, y);
        board->OnMouseMove(MouseInfo{static_cast<int>(x), static_cast<int>(y), 0});
        board->OnMouseUp(MouseInfo{static_cast<int>(x), static_cast<int>(y), 1});
    }
    void TakePair(int a, int b) {
        ClickTile(a);
        ClickTile(b);
    }
    // Frames until the board's own effects have played out.
    void Settle() {
        for (int i = 0; i < 200 && !board->mBoardEffects.IsEmpty(); ++i) board->Update(0.016f);
    }

    std::unique_ptr<TBoardMahjong> board;
    Layout_t* layout = nullptr;
};

TEST(BoardTables, PointsHelpPagesBackgroundsAndNames) {
    const struct {
        int group, points;
    } points[] = {{0, 5}, {1, 10}, {2, 10}, {3, 5}, {777, 200}, {-1, 5}};
    for (const auto& c : points) EXPECT_EQ(PointsForGroup(c.group), c.points) << c.group;

    const struct {
        int type, page, slot;
        const char* name;
    } types[] = {{0, 1, 0, "GameUsual"},        {4, 2, 1, "GameLogicalPair"}, {6, 7, 6, "Game4Rivers"},
                 {9, 6, 3, "GameBottomColls"},  {10, 4, 4, "GameSolitare"},   {11, 3, 2, "GameGreatWall"},
                 {14, 5, 5, "GameRainbow"},     {1, 1, 0, "GameUsual"},       {13, 1, 0, "GameUsual"},
                 {21, 1, 0, "GameUsual"},       {29, 1, 0, "GameUsual"},      {-3, 1, 0, "GameUsual"}};
    for (const auto& c : types) {
        EXPECT_EQ(HelpPageForGameType(c.type), c.page) << c.type;
        EXPECT_EQ(BackgroundSlotForGameType(c.type), c.slot) << c.type;
        EXPECT_STREQ(GetGameTypeName(c.type), c.name) << c.type;
    }
}

// Every row of the game-type table plays on a layout object of its own rule class, and the
// board's tables read the row; a code without a row plays as the usual game.
TEST_F(BoardTest, EveryGameTypePlaysOnItsOwnRuleClassAndRow) {
    std::set<const Layout_t*> layouts;
    for (const GameTypeRow& row : AllGameTypes()) {
        SCOPED_TRACE(row.mCode);
        Layout_t* own = board->GetLayoutForGameType(row.mCode);
        ASSERT_NE(own, nullptr);
        const std::unique_ptr<Layout_t> rules(row.mMakeRules());
        const Layout_t& ownRules = *own;
        const Layout_t& madeRules = *rules;
        EXPECT_EQ(typeid(ownRules), typeid(madeRules));
        EXPECT_TRUE(layouts.insert(own).second) << "shares its layout object";
        EXPECT_STREQ(GetGameTypeName(row.mCode), row.mNameTerm);
        EXPECT_EQ(HelpPageForGameType(row.mCode), row.mHelpPage);
        EXPECT_EQ(BackgroundSlotForGameType(row.mCode), row.mBackgroundSlot);
    }
    EXPECT_EQ(layouts.size(), GameTypeCount());
    for (int code : {1, 13, 21, 29, -3}) EXPECT_EQ(board->GetLayoutForGameType(code), board->GetLayoutForGameType(0));
}

TEST(BoardTables, BackgroundIsTheNextNameOfTheSlotAndNoneWithoutNames) {
    const std::vector<std::string> four = {"b0", "b1", "b2", "b3"};
    EXPECT_EQ(PickBackgroundName(0, four), "b1");
    EXPECT_EQ(PickBackgroundName(11, four), "b3");
    EXPECT_EQ(PickBackgroundName(9, four), "b0");   // slot 3: (3 + 1) mod 4
    EXPECT_EQ(PickBackgroundName(6, four), "b3");   // slot 6: 7 mod 4
    EXPECT_EQ(PickBackgroundName(14, {"only"}), "only");
    // A stage list without backgrounds: no picture, and no division by zero.
    for (int type : {0, 4, 6, 9, 10, 11, 14}) EXPECT_EQ(PickBackgroundName(type, {}), "") << type;
}

TEST_F(BoardTest, PairScoresByTheGroupOfItsFaceAndCountsTheTiles) {
    const struct {
        int faceA, faceB, score;
    } cases[] = {{1, 1, 10}, {28, 29, 20}, {36, 39, 20}};
    for (const auto& c : cases) {
        SetUp();
        Faces(*layout, {c.faceA, c.faceB, 2, 3, 4, 5});
        TakePair(0, 1);
        EXPECT_FALSE(layout->IsOnBoard(0)) << c.faceA;
        EXPECT_EQ(Progress().mLevelScore, c.score) << c.faceA;
        EXPECT_EQ(gRewardConnector.mLevelScore, c.score) << c.faceA;
        EXPECT_EQ(gRewardConnector.mRemovedColls, 2) << c.faceA;
        TearDown();
    }
}

TEST_F(BoardTest, TilesTakenByAKindChainScoreNothing) {
    Faces(*layout, {1, 1, 2, 2, 3, 3});
    layout->mCurrentStep = {{0, 1, kUndoFace}, {1, 1, kUndoFace}, {6, 0, kUndoKindChain}, {7, 0, kUndoKindChain}};
    board->OnPairRemoved(&layout->First(1), layout);
    EXPECT_EQ(Progress().mLevelScore, 10);
    EXPECT_EQ(gRewardConnector.mRemovedColls, 2);
}

TEST_F(BoardTest, UndoLowersTheRemovedTilesButNeverBelowZero) {
    Faces(*layout, {1, 1, 2, 2, 3, 3});
    TakePair(0, 1);
    ASSERT_EQ(gRewardConnector.mRemovedColls, 2);
    layout->Undo();
    EXPECT_EQ(gRewardConnector.mRemovedColls, 0);
    board->OnUndo(UndoRecord{0, 1, kUndoFace});
    EXPECT_EQ(gRewardConnector.mRemovedColls, 0);
}

TEST_F(BoardTest, LevelScoreNeverFallsBelowZero) {
    Progress().mLevelScore = 20;
    AddScore(-30, false);
    EXPECT_EQ(Progress().mLevelScore, 0);
    EXPECT_EQ(gRewardConnector.mLevelScore, 0);
    AddScore(-50, false);
    EXPECT_EQ(Progress().mLevelScore, 0);
}

TEST_F(BoardTest, ThreeQuickPairsStartTheTimeBonus) {
    // Seconds between the pairs, and whether the third pair starts the bonus.
    const struct {
        float gap1, gap2;
        bool bonus;
    } cases[] = {{0.0f, 0.0f, true}, {1.0f, 2.4f, true}, {0.0f, 2.6f, false}, {3.0f, 0.0f, false}};
    for (const auto& c : cases) {
        SetUp();
        Faces(*layout, {1, 1, 2, 2, 3, 3});
        TakePair(0, 1);
        layout->Update(c.gap1);
        TakePair(2, 3);
        layout->Update(c.gap2);
        const size_t captionsBefore = board->mMessageEffects.GetCount();
        TakePair(4, 5);
        EXPECT_EQ(Progress().mLevelScore, c.bonus ? 130 : 30) << c.gap1 << " " << c.gap2;
        // Two rising scores, and the caption when the bonus starts.
        EXPECT_EQ(board->mMessageEffects.GetCount(), captionsBefore + (c.bonus ? 3u : 2u)) << c.gap1 << " " << c.gap2;
        TearDown();
    }
}

TEST_F(BoardTest, TwoPairsStartTheBonusTimeCounterOnlyWhenThePresetShowsIt) {
    for (bool show : {false, true}) {
        SetUp();
        Preset().mShowBonusTime = show;
        Faces(*layout, {1, 1, 2, 2, 3, 3});
        TakePair(0, 1);
        EXPECT_EQ(board->mBonusTimeEffect, nullptr);
        TakePair(2, 3);
        EXPECT_EQ(board->mBonusTimeEffect != nullptr, show);
        if (show) {
            // A pair while the counter runs raises its count instead of starting a run.
            TakePair(4, 5);
            EXPECT_EQ(board->mBonusTimeEffect->GetCount(), 3);
            EXPECT_EQ(board->mPairRun, 2);
        }
        TearDown();
    }
}

TEST_F(BoardTest, FinishedCounterAddsTimeOnlyInTimedPlay) {
    const struct {
        bool timed;
        int units;
        float timerAfter;
        int unitsAfter;
    } cases[] = {{false, 3, 60.0f, 0}, {true, 3, 75.0f, 3}, {true, 0, 60.0f, 0}};
    for (const auto& c : cases) {
        SetUp();
        Preset().mUseTimer = c.timed;
        board->mGameTimer.mValue = 60.0f;
        board->mPairRun = 4;
        board->OnBonusTime(c.units);
        EXPECT_FLOAT_EQ(board->mGameTimer.mValue, c.timerAfter);
        EXPECT_EQ(board->mBonusTimeUnits, c.unitsAfter);
        EXPECT_EQ(board->mPairRun, 0);
        TearDown();
    }
}

TEST_F(BoardTest, SwapPlaysOutThroughTheBoard) {
    Faces(*layout, {1, 2, 3, 3, 4, 4});
    ClickTile(6);
    EXPECT_EQ(layout->mBonusMode, kBonusSwap);
    TakePair(0, 1);
    Settle();
    EXPECT_EQ(layout->First(0).mFace, 2);
    EXPECT_EQ(layout->First(1).mFace, 1);
    EXPECT_EQ(layout->mBonusMode, kBonusNone);
    EXPECT_FALSE(layout->IsOnBoard(6));
    EXPECT_TRUE(layout->First(0).mTileImage->IsVisible());
}

TEST_F(BoardTest, RemoverTakesEveryTileOfThePickedFaceAsOneUndoStep) {
    Faces(*layout, {1, 2, 1, 3, 1, 1});
    ClickTile(8);
    EXPECT_EQ(layout->mBonusMode, kBonusRemover);
    const size_t steps = layout->mUndoSteps.size();
    ClickTile(0);
    Settle();
    for (int tile : {0, 2, 4, 5}) EXPECT_FALSE(layout->IsOnBoard(tile)) << tile;
    EXPECT_TRUE(layout->IsOnBoard(1));
    EXPECT_EQ(layout->mBonusMode, kBonusNone);
    EXPECT_EQ(layout->mUndoSteps.size(), steps + 1);
    layout->Undo();
    for (int tile : {0, 2, 4, 5, 8}) EXPECT_TRUE(layout->IsOnBoard(tile)) << tile;
}

// The remover takes every ordinary tile of the picked face, free or blocked: the middle
// tile of a row of three is blocked on both sides and goes all the same.
TEST_F(BoardTest, RemoverTakesBlockedTilesOfThePickedFaceToo) {
    Load(*layout, {{0, 0, 0, 0}, {0, 0, 2, 0}, {0, 0, 4, 0}, {0, 0, 10, 0}, {0, 4, 0, kTileRemover}}, 1);
    Faces(*layout, {1, 1, 2, 2});
    ASSERT_FALSE(layout->IsTileFree(1));
    ClickTile(4);
    ASSERT_EQ(layout->mBonusMode, kBonusRemover);
    ClickTile(0);
    Settle();
    EXPECT_FALSE(layout->IsOnBoard(0));
    EXPECT_FALSE(layout->IsOnBoard(1));
    EXPECT_TRUE(layout->IsOnBoard(2));
    EXPECT_TRUE(layout->IsOnBoard(3));
}

// The hint costs 30 points and the shuffle 50, each time it is used; the button used is
// disabled for its recharge time from the player's preset and then enabled again, and the
// other aid's button is untouched. Buttons pressed through the window manager, as a
// player's click reaches them.
TEST_F(BoardTest, EachAidCostsItsPointsAndRechargesForThePresetsTime) {
    Faces(*layout, {1, 1, 2, 2, 3, 3});
    // The buttons' shipped pictures, made into textures: a click lands where they are opaque.
    testsupport::SoftwareCanvas canvas;
    ASSERT_TRUE(canvas.Ok());
    for (const char* name : {"hint.png", "shuffle.png"}) {
        const std::string picture = testsupport::ReadFile(testsupport::BuildDir() + "/assets/textures/gui/gamescreen/" + name);
        ASSERT_FALSE(picture.empty()) << name;
        work.Write(std::string("assets/textures/gui/gamescreen/") + name, picture);
    }
    TMyWindow* host = new TMyWindow();
    host->mId = kBoardHostWindowId;
    host->SetRect(0, 0, 1360, 768);
    GetWindowManager()->PushWindow(host, true, 0);
    Preset().mHintRecharge = 3;
    Preset().mShuffleRecharge = 7;
    board->CreateButtons();
    ASSERT_NE(board->mHintButton, nullptr);
    ASSERT_NE(board->mShuffleButton, nullptr);
    board->SetAidButtonsCharged();
    const struct {
        const char* aid;
        TRegenerateButtonGT2* button;
        TRegenerateButtonGT2* other;
        int cost;
        float recharge;
    } cases[] = {
        {"hint", board->mHintButton, board->mShuffleButton, 30, 3.0f},
        {"shuffle", board->mShuffleButton, board->mHintButton, 50, 7.0f},
    };
    auto press = [](TMyButton* button) {
        const int x = button->GetX() + button->GetWidth() / 2, y = button->GetY() + button->GetHeight() / 2;
        for (int type : {kEventMove, kEventLeftDown, kEventLeftUp}) {
            InputEvent e;
            e.type = type;
            e.param = type == kEventMove ? 0 : 1;
            e.x = x;
            e.y = y;
            GetWindowManager()->HandleEvent(e);
        }
    };
    auto frames = [&](float seconds) {
        for (float t = 0.0f; t < seconds; t += 0.05f) {
            board->Update(0.05f);
            GetWindowManager()->Update(0.05f);
        }
    };
    for (const auto& c : cases) {
        for (int use = 0; use < 2; ++use) {
            Progress().mLevelScore = 500;
            ASSERT_FALSE(c.button->mDisabled) << c.aid << " use " << use;
            press(c.button);
            EXPECT_EQ(Progress().mLevelScore, 500 - c.cost) << c.aid << " use " << use;
            EXPECT_EQ(gRewardConnector.mLevelScore, 500 - c.cost) << c.aid << " use " << use;
            EXPECT_TRUE(c.button->mDisabled) << c.aid << " use " << use;
            EXPECT_FALSE(c.other->mDisabled) << c.aid << " use " << use;
            // A press while it recharges does nothing.
            press(c.button);
            EXPECT_EQ(Progress().mLevelScore, 500 - c.cost) << c.aid << " use " << use;
            frames(c.recharge - 0.3f);
            EXPECT_TRUE(c.button->mDisabled) << c.aid << " use " << use << ": charged before its time";
            frames(0.6f);
            EXPECT_FALSE(c.button->mDisabled) << c.aid << " use " << use << ": not charged after its time";
            for (int i = 0; i < 200 && layout->mShuffleMode != 0; ++i) board->Update(0.016f);
        }
    }
    board.reset();
    testsupport::DestroyWindowManagerAndTestWindows();
}

// An undo pressed while a swap or a remover is still flying waits for it and then takes
// the whole bonus back; undoing everything after that gives back the board as dealt.
TEST_F(BoardTest, UndoWhileABonusFliesWaitsAndTakesTheWholeBonusBack) {
    const struct {
        const char* what;
        int bonusTile;
        std::vector<int> picks;
    } cases[] = {{"swap", 6, {0, 1}}, {"remover", 8, {0}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        Faces(*layout, {1, 2, 1, 3, 1, 1});
        std::vector<int> dealt;
        for (int i = 0; i < layout->mTileCount; ++i) dealt.push_back(layout->First(i).mFace);
        TakePair(4, 5);
        ClickTile(c.bonusTile);
        for (int tile : c.picks) ClickTile(tile);
        ASSERT_TRUE(layout->mBonusInFlight);
        board->UndoMove();
        EXPECT_FALSE(layout->IsOnBoard(4));  // nothing is undone while the bonus flies
        EXPECT_FALSE(layout->IsOnBoard(c.bonusTile));
        Settle();
        EXPECT_FALSE(board->mUndoPending);
        EXPECT_TRUE(layout->IsOnBoard(c.bonusTile));  // the bonus was taken back as a whole
        EXPECT_FALSE(layout->IsOnBoard(4));
        EXPECT_EQ(layout->mBonusMode, kBonusNone);
        while (!layout->mUndoSteps.empty()) board->UndoMove();
        for (int i = 0; i < layout->mTileCount; ++i) {
            EXPECT_TRUE(layout->IsOnBoard(i)) << i;
            EXPECT_EQ(layout->First(i).mFace, dealt[static_cast<size_t>(i)]) << i;
        }
        TearDown();
    }
}

// A swap or remover that has started flying runs to its end as one undo step: a right
// click does not give it up, and tiles clicked meanwhile are not taken into its step.
TEST_F(BoardTest, AFlyingBonusRunsToItsEndWhateverIsClickedMeanwhile) {
    const struct {
        const char* what;
        int bonusTile;
        std::vector<int> picks;
    } cases[] = {{"swap", 6, {0, 1}}, {"remover", 8, {0}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        Faces(*layout, {1, 2, 3, 3, 1, 2});
        std::vector<int> dealt;
        for (int i = 0; i < layout->mTileCount; ++i) dealt.push_back(layout->First(i).mFace);
        const size_t steps = layout->mUndoSteps.size();
        ClickTile(c.bonusTile);
        for (int tile : c.picks) ClickTile(tile);
        ASSERT_TRUE(layout->mBonusInFlight);
        board->OnMouseUp(MouseInfo{10, 10, 2});
        TakePair(2, 3);
        EXPECT_TRUE(layout->IsOnBoard(2));
        EXPECT_TRUE(layout->IsOnBoard(3));
        Settle();
        EXPECT_FALSE(layout->mBonusInFlight);
        EXPECT_EQ(layout->mBonusMode, kBonusNone);
        ASSERT_EQ(layout->mUndoSteps.size(), steps + 1);
        board->UndoMove();
        for (int i = 0; i < layout->mTileCount; ++i) {
            EXPECT_TRUE(layout->IsOnBoard(i)) << i;
            EXPECT_EQ(layout->First(i).mFace, dealt[static_cast<size_t>(i)]) << i;
            if (layout->First(i).mTileImage) {
                EXPECT_TRUE(layout->First(i).mTileImage->IsVisible()) << i;
            }
        }
        TearDown();
    }
}

// A remover's bolt whose tile has gone already takes nothing and records nothing.
TEST_F(BoardTest, RemoverBoltSkipsATargetAlreadyGone) {
    Faces(*layout, {1, 2, 3, 3, 1, 2});
    ClickTile(8);
    ClickTile(0);
    ASSERT_EQ(layout->mRemoverTargets, (std::vector<int32_t>{0, 4}));
    layout->RemoveTile(4, kUndoFace, false, true);
    Settle();
    ASSERT_FALSE(layout->mUndoSteps.empty());
    std::vector<int32_t> recorded;
    for (const UndoRecord& record : layout->mUndoSteps.back()) recorded.push_back(record.mTile);
    EXPECT_EQ(recorded, (std::vector<int32_t>{8, 0}));
}

// A shuffle pressed while remover bolts fly waits for them: the bolts take the tiles of
// the face they were sent for, and the shuffle deals what is left in whole pairs.
TEST_F(BoardTest, ShufflePressedWhileABonusFliesWaitsForIt) {
    for (uint32_t seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE(seed);
        SetUp();
        SRand(seed);
        Faces(*layout, {1, 2, 3, 3, 1, 2});
        ClickTile(8);
        ClickTile(0);
        ASSERT_TRUE(layout->mBonusInFlight);
        board->Shuffle();
        EXPECT_EQ(layout->mShuffleMode, 0);
        for (int i = 0; i < 400 && (!board->mBoardEffects.IsEmpty() || board->mShufflePending ||
                                    layout->mShuffleMode != 0);
             ++i)
            board->Update(0.016f);
        EXPECT_FALSE(board->mNoShuffleUsed);
        EXPECT_EQ(layout->mShuffleMode, 0);
        // The remover's step (the shuffle's deal came after it) took tiles of face 1 only.
        ASSERT_GE(layout->mUndoSteps.size(), 2u);
        const UndoStep& removed = layout->mUndoSteps[layout->mUndoSteps.size() - 2];
        ASSERT_EQ(removed.front().mTile, 8);
        for (const UndoRecord& record : removed)
            if (record.mTile != 8) {
                EXPECT_EQ(record.mFace, 1) << "tile " << record.mTile;
            }
        std::map<int, int> faces;
        for (int i = 0; i < 6; ++i)
            if (layout->IsOnBoard(i)) ++faces[layout->First(i).mFace];
        for (const auto& [face, count] : faces) EXPECT_EQ(count % 2, 0) << "face " << face;
        TearDown();
    }
}

// The ordinary tiles on the board pair up face by face (the fixture's faces have no group).
::testing::AssertionResult FacesPairUp(const Layout_t& layout) {
    std::map<int, int> faces;
    for (int i = 0; i < layout.mTileCount; ++i)
        if (layout.IsOnBoard(i) && layout.KindOf(i) == kTileOrdinary) ++faces[layout.First(i).mFace];
    for (const auto& [face, count] : faces)
        if (count % 2 != 0) return ::testing::AssertionFailure() << "face " << face << " left " << count << " times";
    return ::testing::AssertionSuccess();
}

// A shuffle's new deal waits for a swap or remover used while it runs: the remover's bolts
// take the tiles of the face they were sent for, the swap's step comes before the deal's,
// and every undo on the way back to the first deal leaves faces that pair up.
TEST_F(BoardTest, ABonusUsedDuringAShuffleLandsBeforeTheNewDeal) {
    const struct {
        const char* what;
        int bonusTile;
        std::vector<int> picks;
    } cases[] = {{"swap", 6, {0, 2}}, {"remover", 8, {0}}};
    for (const auto& c : cases)
        for (uint32_t seed = 1; seed <= 6; ++seed) {
            SCOPED_TRACE(std::string(c.what) + " seed " + std::to_string(seed));
            SetUp();
            SRand(seed);
            Faces(*layout, {1, 1, 2, 2, 3, 3});
            board->Shuffle();
            for (int i = 0; i < 50; ++i) board->Update(0.016f);  // 0.8 s: the deal comes at 1.0 s
            ClickTile(c.bonusTile);
            for (int tile : c.picks) ClickTile(tile);
            ASSERT_TRUE(layout->mBonusInFlight);
            for (int i = 0; i < 400 && (!board->mBoardEffects.IsEmpty() || layout->mShuffleMode != 0); ++i)
                board->Update(0.016f);
            ASSERT_EQ(layout->mShuffleMode, 0);
            EXPECT_TRUE(FacesPairUp(*layout));
            while (!layout->mUndoSteps.empty()) {
                board->UndoMove();
                EXPECT_TRUE(FacesPairUp(*layout)) << layout->mUndoSteps.size() << " steps left";
            }
            for (int i = 0; i < 6; ++i) EXPECT_EQ(layout->First(i).mFace, (i / 2) + 1) << i;
            EXPECT_TRUE(layout->IsOnBoard(c.bonusTile));
            TearDown();
        }
}

// A shuffle's deal is an undo step: undo gives back the faces from before it, and then
// takes back a swap or change from before the shuffle exactly, back to the first deal.
TEST_F(BoardTest, UndoTakesBackAShuffleAndThenTheStepsBeforeIt) {
    const struct {
        const char* what;
        int bonusTile;
        std::vector<int> picks;
    } cases[] = {{"swap", 6, {0, 2}}, {"change", 7, {0, 2}}};
    for (const auto& c : cases)
        for (uint32_t seed = 1; seed <= 6; ++seed) {
            SCOPED_TRACE(std::string(c.what) + " seed " + std::to_string(seed));
            SetUp();
            SRand(seed);
            Faces(*layout, {1, 1, 2, 2, 3, 3});
            ClickTile(c.bonusTile);
            for (int tile : c.picks) ClickTile(tile);
            Settle();
            std::vector<int> before;
            for (int i = 0; i < 6; ++i) before.push_back(layout->First(i).mFace);
            const int removedColls = gRewardConnector.mRemovedColls;
            board->Shuffle();
            for (int i = 0; i < 200 && layout->mShuffleMode != 0; ++i) board->Update(0.016f);
            ASSERT_TRUE(FacesPairUp(*layout));
            board->UndoMove();
            for (int i = 0; i < 6; ++i) EXPECT_EQ(layout->First(i).mFace, before[static_cast<size_t>(i)]) << i;
            EXPECT_EQ(gRewardConnector.mRemovedColls, removedColls);  // a shuffle took no tile
            board->UndoMove();
            EXPECT_TRUE(layout->IsOnBoard(c.bonusTile));
            for (int i = 0; i < 6; ++i) EXPECT_EQ(layout->First(i).mFace, (i / 2) + 1) << i;
            TearDown();
        }
}

// Once a level's end is decided (its layout cleared, its clock run out, or lost) the board
// takes no tile and no point, and no second end: a pair, the hint, the shuffle and undo
// change nothing while the caption stands, a later time up or loss is not taken, and the
// level end shows the level score the board ends with, rated by the state it ends in.
TEST_F(BoardTest, OnceTheLevelIsDecidedNothingIsTakenAndItsEndShowsWhatWasRecorded) {
    enum End { kCleared, kTimeUp, kLost };
    for (const End end : {kCleared, kTimeUp, kLost}) {
        SCOPED_TRACE(end == kCleared ? "cleared" : end == kTimeUp ? "time up" : "lost");
        TearDown();
        SetUp();
        Faces(*layout, {1, 1, 2, 2, 3, 3});
        for (int tile : {6, 7, 8, 9}) layout->RemoveTile(tile, kUndoFace, false, true);
        layout->ComputeMoves();
        TakePair(0, 1);
        if (end == kCleared) {
            TakePair(2, 3);
            TakePair(4, 5);
        }
        Settle();
        if (end == kTimeUp) board->ForceTimeUp();
        if (end == kLost) board->ForceLoss();
        ASSERT_TRUE(board->IsLevelDecided());
        const int32_t score = Progress().mLevelScore;
        ASSERT_GT(score, 0);
        const size_t steps = layout->mUndoSteps.size();

        if (end != kCleared) {
            TakePair(2, 3);
            EXPECT_TRUE(layout->IsOnBoard(2) && layout->IsOnBoard(3)) << "a pair was taken";
        }
        EXPECT_FALSE(board->GiveHint());
        board->Shuffle();
        board->UndoMove();
        for (int i = 0; i < 5; ++i) board->Update(0.016f);
        EXPECT_EQ(layout->mUndoSteps.size(), steps) << "a move was undone";
        EXPECT_EQ(layout->mShuffleMode, 0) << "a shuffle started";
        EXPECT_EQ(Progress().mLevelScore, score);
        // A second end is not taken: the first decides the caption and the state.
        if (end == kLost)
            board->ForceTimeUp();
        else
            board->ForceLoss();

        for (int i = 0; i < 400 && board->GetState() == kBoardPlaying; ++i) board->Update(0.016f);
        Settle();
        board->Update(0.016f);
        const bool won = end != kLost;
        EXPECT_EQ(board->GetState(), won ? kBoardComplete : kBoardLost);
        EXPECT_EQ(board->mLevelDone, end == kCleared);
        EXPECT_EQ(gRewardConnector.mLevelsCompletedThisRun, end == kCleared ? 1 : 0);
        const LevelCompleteInfo& shown = board->GetLevelOutcome();
        EXPECT_EQ(shown.mWon, won);
        EXPECT_EQ(shown.mScore, won ? std::max(Progress().mLevelScore, 100) : 100);
        EXPECT_EQ(Progress().mLevelScore, score);
        if (!won) {
            EXPECT_EQ(shown.mStars, 0);
        }
    }
}

// The remover's bolts set off 20 pixels above the remover tile's picture.
TEST_F(BoardTest, RemoverBoltsSetOffAboveTheRemoverTile) {
    Faces(*layout, {1, 2, 3, 3, 1, 2});
    const float x = layout->First(8).mImageX, y = layout->First(8).mImageY;
    ClickTile(8);
    ClickTile(0);
    board->Update(0.016f);
    EffectRemover* remover = nullptr;
    for (size_t i = 0; i < board->mBoardEffects.GetCount() && !remover; ++i)
        remover = dynamic_cast<EffectRemover*>(board->mBoardEffects.GetAt(i));
    ASSERT_NE(remover, nullptr);
    ASSERT_EQ(remover->mArcs.size(), 2u);  // tiles 0 and 4 show the picked face
    for (const auto& arc : remover->mArcs) {
        EXPECT_EQ(arc->mPoints.front().x, static_cast<int32_t>(x));
        EXPECT_EQ(arc->mPoints.front().y, static_cast<int32_t>(y - 20.0f));
    }
    ASSERT_FALSE(remover->mParticles.empty());
    // One update into a flight of 1.25 s: a few pixels from where it set off.
    for (const Particle* bolt : remover->mParticles) {
        EXPECT_NEAR(bolt->mPosX, x, 6.0f);
        EXPECT_NEAR(bolt->mPosY, y - 20.0f, 6.0f);
    }
}

// The collectors' hold runs on the board's own frames: a slot last collected from closes
// five seconds of frames later, not sooner; a completed collector adds 10 points.
TEST_F(BoardTest, CollectorsHoldFiveSecondsOfBoardFramesAndScoreTheirCompletion) {
    board->mGameType = 9;
    auto& collectors = dynamic_cast<LayoutBottomColls_t&>(*board->GetLayoutForGameType(9));
    ASSERT_EQ(board->GetCurrentLayout(), &collectors);
    layout = &collectors;
    Load(collectors, {{0, 0, 0, 0}, {0, 0, 4, 0}, {0, 0, 8, 0}, {0, 0, 12, 0}}, 1);
    collectors.mLayoutListener = board.get();
    Faces(collectors, {5, 5, 5, 6});
    collectors.RefreshExtras();
    collectors.RefillCollectors();  // three slots show the three free 5s, one the 6
    ClickTile(0);
    EXPECT_EQ(Progress().mLevelScore, 5);  // one tile of a face without group
    ClickTile(1);  // a second collection with a 5 still free completes the three slots
    EXPECT_EQ(Progress().mLevelScore, 5 + 5 + 3 * 10);
    ASSERT_EQ(collectors.Collector(0).mCollected, 2);

    for (int i = 0; i < 40; ++i) board->Update(0.1f);
    EXPECT_EQ(collectors.Collector(0).mCollected, 2) << "closed before its five seconds";
    EXPECT_EQ(collectors.Collector(1).mFace, 5);
    for (int i = 0; i < 12; ++i) board->Update(0.1f);
    // All three closed; the free 5 opened the first slot again.
    EXPECT_EQ(collectors.Collector(0).mFace, 5);
    EXPECT_EQ(collectors.Collector(0).mCollected, 0);
    EXPECT_EQ(collectors.Collector(1).mFace, -1);
    EXPECT_EQ(collectors.Collector(2).mFace, -1);
}

TEST_F(BoardTest, CountdownShowsMinutesAndTwoDigitSeconds) {
    TSimpleTextImage label;
    board->mTimerValueLabel = &label;
    const struct {
        float seconds;
        const char16_t* text;
    } cases[] = {{125.7f, u"2 : 05"}, {600.0f, u"10 : 00"}, {9.0f, u"0 : 09"}, {0.5f, u"0 : 00"},
                 {59.0f, u"0 : 59"},  {60.0f, u"1 : 00"},   {3600.0f, u"0 : 00"}, {-3.0f, u"0 : 00"}};
    for (const auto& c : cases) {
        board->mGameTimer.mValue = c.seconds;
        board->RefreshTimerText();
        EXPECT_EQ(label.mText, c.text) << c.seconds;
    }
    board->mTimerValueLabel = nullptr;
}

TEST_F(BoardTest, ChangeGivesThePickedFaceToTheOthers) {
    Faces(*layout, {1, 2, 2, 3, 3, 4});
    ClickTile(7);
    EXPECT_EQ(layout->mBonusMode, kBonusChange);
    TakePair(0, 1);
    Settle();
    EXPECT_EQ(layout->First(1).mFace, 1);
    EXPECT_EQ(layout->First(2).mFace, 1);
    EXPECT_EQ(layout->mBonusMode, kBonusNone);
}

TEST_F(BoardTest, RightClickGivesAnArmedBonusUp) {
    Faces(*layout, {1, 2, 2, 3, 3, 4});
    ClickTile(7);
    ASSERT_EQ(layout->mBonusMode, kBonusChange);
    board->OnMouseUp(MouseInfo{10, 10, 2});
    EXPECT_EQ(layout->mBonusMode, kBonusNone);
    EXPECT_EQ(board->mArmedBonusEffect, nullptr);
}

TEST_F(BoardTest, ClicksOutsidePlayDoNothing) {
    Faces(*layout, {1, 1, 2, 2, 3, 3});
    for (int state : {kBoardStarting, kBoardIdle, kBoardComplete, kBoardLost}) {
        board->mState = state;
        TakePair(0, 1);
        EXPECT_TRUE(layout->IsOnBoard(0)) << state;
    }
}

TEST_F(BoardTest, ClearedLayoutCompletesTheLevelOnce) {
    Faces(*layout, {1, 1, 2, 2, 3, 3});
    for (int tile : {6, 7, 8, 9}) layout->RemoveTile(tile, kUndoFace, false, true);
    layout->ComputeMoves();
    TakePair(0, 1);
    TakePair(2, 3);
    TakePair(4, 5);
    Settle();
    EXPECT_TRUE(board->mLevelDone);
    EXPECT_TRUE(board->mClockStopped);
    EXPECT_FALSE(Progress().mLevelInProgress);
    const int completed = gRewardConnector.mLevelsCompletedThisRun;
    EXPECT_EQ(completed, 1);
    board->CheckMoves(layout);
    board->OnLevelComplete(layout);
    EXPECT_EQ(gRewardConnector.mLevelsCompletedThisRun, completed);
}

// The board is asked to play only levels that exist and that are mahjong levels.
class BoardStartTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        InstallBoardWindows();
        gStageCatalog.Clear();
        testsupport::XmlElement stages(
            "<stages folder=\"layouts/\"><stage>"
            "<level filename=\"board.xml\" laytype=\"0\"/><level type=\"xo\" filename=\"x.xml\"/>"
            "</stage></stages>");
        ParseStagesElement(stages.get());
    }
    void TearDown() override {
        SetBoardWindows(nullptr);
        gStageCatalog.Clear();
        BoardTest::TearDown();
    }
};

TEST_F(BoardStartTest, LevelsOutsideTheCatalogueOrOfAnotherKindStartNothing) {
    ASSERT_EQ(gStageCatalog.LevelCount(0), 2);
    ASSERT_EQ(gStageCatalog.mStages[0]->mLevels[1]->mKind, kLevelXo);
    const struct {
        int stage, level;
        const char* line;
    } cases[] = {{0, 2, "board: no level 2 of stage 0"},
                 {1, 0, "board: no level 0 of stage 1"},
                 {-2, 0, "board: no level 0 of stage -2"},
                 {0, -5, "board: no level -5 of stage 0"},
                 {0, 1, "board: level 1 of stage 0 is not a mahjong level"}};
    for (const auto& c : cases) {
        EXPECT_FALSE(board->StartLevel(c.stage, c.level)) << c.line;
        EXPECT_EQ(board->GetState(), kBoardIdle) << c.line;
        EXPECT_EQ(GetWindowManager()->FindWindow(kLevelNameWindowId), nullptr) << c.line;
        EXPECT_NE(Log().find(c.line), std::string::npos) << c.line;
    }
    EXPECT_TRUE(board->StartLevel(0, 0));
    EXPECT_EQ(board->GetState(), kBoardStarting);
    EXPECT_NE(GetWindowManager()->FindWindow(kLevelNameWindowId), nullptr);
}

// Replaying from the game menu while a change's flashes still run: the flashes are let go
// with the old level and tell nobody that the (now empty) layout is cleared.
TEST_F(BoardStartTest, ReplayWhileAChangeFlashesDoesNotCompleteTheLevel) {
    Faces(*layout, {1, 2, 2, 3, 3, 4});
    Progress().mStage = 0;
    Progress().mLevel = 0;
    ClickTile(7);
    TakePair(0, 1);
    ASSERT_FALSE(board->mBoardEffects.IsEmpty());
    board->OnFlyWindowClosed(nullptr, kGameMenuWindowId, 5);
    EXPECT_EQ(board->GetState(), kBoardStarting);
    EXPECT_FALSE(board->mLevelDone);
    EXPECT_EQ(gRewardConnector.mLevelsCompletedThisRun, 0);
    EXPECT_EQ(board->mMessageEffects.GetCount(), 0u);
}

// Replaying from the game menu while a shuffle runs: the shuffle goes with the old tiles
// and its end does not tell the board that the emptied layout is cleared.
TEST_F(BoardStartTest, ReplayWhileAShuffleRunsDoesNotCompleteTheLevel) {
    Faces(*layout, {1, 1, 2, 2, 3, 3});
    Progress().mStage = 0;
    Progress().mLevel = 0;
    board->Shuffle();
    board->Update(0.016f);
    ASSERT_EQ(layout->mShuffleMode, 1);
    board->OnFlyWindowClosed(nullptr, kGameMenuWindowId, 5);
    for (int i = 0; i < 200; ++i) board->Update(0.016f);
    EXPECT_FALSE(board->mLevelDone);
    EXPECT_EQ(gRewardConnector.mLevelsCompletedThisRun, 0);
    EXPECT_EQ(board->GetState(), kBoardStarting);
}

// Replaying while a swap flies: its two tiles' pictures, hidden for the flight, show in
// the level that follows.
TEST_F(BoardStartTest, PicturesASwapHidShowInTheNextLevel) {
    work.Write("assets/layouts/board.xml", LayoutXml({{0, 0, 0, 0}, {0, 0, 4, 0}}, 1));
    Faces(*layout, {1, 2, 3, 3, 4, 4});
    Progress().mStage = 0;
    Progress().mLevel = 0;
    ClickTile(6);
    TakePair(0, 1);
    ASSERT_TRUE(layout->mBonusInFlight);
    ASSERT_FALSE(layout->First(0).mTileImage->IsVisible());
    board->OnFlyWindowClosed(nullptr, kGameMenuWindowId, 5);
    board->OnFlyWindowClosed(nullptr, kLevelNameWindowId, 0);
    ASSERT_EQ(layout->mTileCount, 2);
    for (int tile : {0, 1}) EXPECT_TRUE(layout->First(tile).mTileImage->IsVisible()) << tile;
}

TEST_F(BoardStartTest, AStageListWithoutBackgroundsStartsLevelsWithoutOne) {
    ASSERT_TRUE(gStageCatalog.mBacks.empty());
    EXPECT_TRUE(board->StartLevel(0, 0));
    EXPECT_EQ(board->mBackgroundName, "");
}

TEST_F(BoardStartTest, LevelPlayBeginsWhenTheLevelNameCloses) {
    work.Write("assets/layouts/board.xml", LayoutXml({{0, 0, 0, 0}, {0, 0, 4, 0}}, 1));
    ASSERT_TRUE(board->StartLevel(0, 0));
    EXPECT_EQ(layout->mTileCount, 0);  // nothing dealt behind the popup
    EXPECT_EQ(board->mPauseCount, 1);
    // The popup reports closing, then the window manager hides it.
    board->OnFlyWindowClosed(nullptr, kLevelNameWindowId, 0);
    board->OnFlyWindowHide(nullptr, kLevelNameWindowId);
    EXPECT_EQ(layout->mTileCount, 2);
    for (int i = 0; i < 100 && board->GetState() != kBoardPlaying; ++i) board->Update(0.016f);
    EXPECT_EQ(board->GetState(), kBoardPlaying);
    EXPECT_TRUE(Progress().mLevelInProgress);
    EXPECT_EQ(layout->mMoves.size(), 1u);
}

// Without the screens' windows installed the board opens none of them.
TEST_F(BoardStartTest, WithoutItsWindowsTheBoardOpensNone) {
    SetBoardWindows(nullptr);
    work.Write("assets/layouts/board.xml", LayoutXml({{0, 0, 0, 0}, {0, 0, 4, 0}}, 1));
    ASSERT_TRUE(board->StartLevel(0, 0));
    board->OpenGameMenu();
    board->OpenHelpPageOnce(1);
    EXPECT_EQ(GetWindowManager()->FindWindow(kLevelNameWindowId), nullptr);
    EXPECT_EQ(GetWindowManager()->FindWindow(kGameMenuWindowId), nullptr);
    EXPECT_EQ(GetWindowManager()->FindWindow(kHelpWindowId), nullptr);
}

// A game type's help page opens the first time one of its levels plays, and only then,
// whatever its number: it records that on a flag of its own, so the tips and the other
// pages open after it as before (a page past the tips' record once took the hint tip's
// flag, or never opened).
TEST_F(BoardStartTest, EveryHelpPageOpensOnceOnAFlagOfItsOwn) {
    const int lastPage = kFirstPageOfHelpRecord + kHelpRecordPages - 1;
    for (int page = 1; page <= lastPage; ++page) {
        SCOPED_TRACE("help page " + std::to_string(page));
        Progress() = UserProgress();
        board->OpenHelpPageOnce(page);
        ASSERT_NE(GetWindowManager()->FindWindow(kHelpWindowId), nullptr);
        DestroyWindowManager();
        board->OpenHelpPageOnce(page);
        EXPECT_EQ(GetWindowManager()->FindWindow(kHelpWindowId), nullptr);
        for (int tip : kTipIds) EXPECT_FALSE(Progress().mTipShown[tip]) << "tip " << tip;
        for (int other = 1; other <= lastPage; ++other)
            EXPECT_TRUE(other == page || !*Progress().HelpPageShown(other)) << "help page " << other;
    }
    // Pages without a flag open nothing.
    for (int page : {0, -1, lastPage + 1}) {
        board->OpenHelpPageOnce(page);
        EXPECT_EQ(GetWindowManager()->FindWindow(kHelpWindowId), nullptr) << page;
    }
}

// Without them it still deals and plays a level to its end, with no level-complete popup.
TEST_F(BoardStartTest, WithoutItsWindowsALevelStillPlaysToItsEnd) {
    SetBoardWindows(nullptr);
    work.Write("assets/layouts/board.xml", LayoutXml({{0, 0, 0, 0}, {0, 0, 4, 0}}, 1));
    ASSERT_TRUE(board->StartLevel(0, 0));
    board->BeginLevelPlay();
    EXPECT_EQ(layout->mTileCount, 2);
    board->ForceLoss();
    for (int i = 0; i < 600 && board->GetState() != kBoardLost; ++i) board->Update(0.016f);
    EXPECT_EQ(board->GetState(), kBoardLost);
    board->RunLevelEnd();
    EXPECT_EQ(board->mLevelCompleteWindow, nullptr);
}

// A level that does not exist sends the board back to the map; without one it says so.
TEST_F(BoardStartTest, WithoutAMapScreenAMissingLevelIsLogged) {
    SetBoardWindows(nullptr);
    EXPECT_FALSE(board->StartLevel(0, 5));
    EXPECT_NE(Log().find("board: no map screen to go back to"), std::string::npos);
}

TEST_F(BoardStartTest, ARefusedLayoutLeavesTheBoardIdle) {
    ASSERT_TRUE(board->StartLevel(0, 0));  // "layouts/board.xml" does not exist
    board->OnFlyWindowClosed(nullptr, kLevelNameWindowId, 0);
    EXPECT_EQ(board->GetState(), kBoardIdle);
    EXPECT_NE(Log().find("board: layout layouts/board.xml refused"), std::string::npos);
}

// The no-moves notice tells a board a shuffle can still help from one where only undo can
// (no deal of the tiles left clears them).
TEST_F(BoardTest, NoMovesNoticeSaysWhenOnlyUndoHelps) {
    work.Write("assets/ui/onepara.xml", testsupport::ReadFile(testsupport::SourceDir() + "/assets/ui/onepara.xml"));
    const struct {
        const char* what;
        std::vector<Entry> tiles;
        int layers;
        std::vector<int> faces;
        const char* text;
    } cases[] = {
        {"two tiles one on the other", {{0, 4, 4, 0}, {1, 4, 4, 0}}, 2, {1, 1}, "NoMovesUndoText"},
        {"two free tiles of different faces", {{0, 4, 4, 0}, {0, 4, 10, 0}}, 1, {1, 2}, "NoMovesText"},
        {"a column of three beside a lone tile",
         {{0, 4, 4, 0}, {1, 4, 4, 0}, {2, 4, 4, 0}, {0, 4, 10, 0}}, 3, {1, 2, 3, 4}, "NoMovesUndoText"},
    };
    for (const auto& c : cases) {
        Load(*layout, c.tiles, c.layers);
        Faces(*layout, c.faces);
        ASSERT_TRUE(layout->HasNoMoves()) << c.what;
        board->CheckMoves(layout);
        TMyWindowManager* manager = GetWindowManager();
        TMyWindow* notice = manager->FindWindow(kNoMovesWindowId);
        ASSERT_NE(notice, nullptr) << c.what;
        auto* text = dynamic_cast<TSimpleTextImage*>(notice->FindChildByName("mess"));
        ASSERT_NE(text, nullptr) << c.what;
        EXPECT_EQ(text->mTermKey, c.text) << c.what;
        delete manager->Remove(notice);
    }
}
